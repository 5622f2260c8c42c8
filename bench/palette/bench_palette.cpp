// How long the command palette takes per keystroke with 1,000 entries,
// driven as a user does: the palette is open over a window and the query is
// typed key by key into its field; each key is timed until the list has been
// repainted (the filter, the model reset and the paint of the visible rows).
// Run: QT_QPA_PLATFORM=offscreen build/bench/palette/bench_palette
#include "app/shell/CommandPalette.h"
#include "app/shell/PaletteCommand.h"
#include "app/tools/Tool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace dexaro;

namespace {

QList<PaletteCommand> thousandCommands()
{
    static const char *verbs[] = {"Format",       "Minify",      "Copy output", "Clear",
                                  "Download",     "Load sample", "Swap sides",  "Expand all",
                                  "Collapse all", "Generate",    "Decode",      "Encode"};
    QList<PaletteCommand> commands;
    int n = 0;
    while (commands.size() < 1000) {
        for (Tool tool : tools::all()) {
            if (commands.size() >= 1000)
                break;
            const QString title = n < tools::all().size()
                                      ? tools::title(tool)
                                      : tools::title(tool) + QStringLiteral(": ") +
                                            QString::fromLatin1(verbs[n % std::size(verbs)]) +
                                            QStringLiteral(" %1").arg(n);
            commands.append({QStringLiteral("c%1").arg(n),
                             title,
                             tools::description(tool),
                             tools::keywords(tool),
                             tools::icon(tool),
                             {}});
            ++n;
        }
    }
    return commands;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 800);
    window.show();
    CommandPalette palette(&window);
    palette.open(thousandCommands(), {});
    QCoreApplication::processEvents();

    for (const char *query : {"jsonformatter", "minify 9", "base64 decode", "xyz"}) {
        palette.field()->clear();
        QCoreApplication::processEvents();
        double worst = 0;
        double total = 0;
        int keys = 0;
        for (const char *c = query; *c; ++c) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(palette.field(), *c);
            palette.list()->viewport()->repaint();
            QCoreApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            worst = std::max(worst, ms);
            total += ms;
            ++keys;
        }
        std::printf("%-16s %2d keys  mean %6.2f ms  worst %6.2f ms  (%d rows left)\n", query, keys,
                    total / keys, worst, palette.list()->model()->rowCount());
    }
    // The ranking alone, without the view.
    const QList<PaletteCommand> commands = thousandCommands();
    for (const char *query : {"j", "json", "jsonformatter", "xyz"}) {
        QElapsedTimer timer;
        timer.start();
        constexpr int rounds = 20;
        qsizetype hits = 0;
        for (int i = 0; i < rounds; ++i)
            hits += palette::rank(commands, QString::fromLatin1(query), {}).size();
        std::printf("rank %-14s %6.2f ms per query (%lld hits)\n", query, timer.nsecsElapsed() / 1e6 / rounds,
                    (long long)hits / rounds);
    }
    return 0;
}
