// Times the tree viewer on a document of about one million nodes, as the
// window feels it: for each step, the total time and the longest stretch the
// event loop was held (measured by a 1 ms probe timer). Opening, expand all,
// toggling inside the opened tree, collapse all, searching, going through
// matches, scrolling and closing.
//   bench_json_tree [OBJECTS]   (default 125000 objects of 8 nodes each)
#include "core/json/JsonTools.h"
#include "ui/json_viewer/JsonTree.h"
#include "ui/json_viewer/JsonTreeList.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/json_viewer/JsonViewerView.h"
#include "ui/kit/Kit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

using namespace dexaro;

namespace {

QString document(int objects)
{
    QString text;
    text.reserve(objects * 90);
    text += QLatin1Char('[');
    for (int i = 0; i < objects; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text +=
            QStringLiteral(R"({"id":%1,"name":"user %1","tags":["a","b"],"address":{"city":"Oslo"}})").arg(i);
    }
    text += QLatin1Char(']');
    return text;
}

// Runs `step`, then the event loop until `done` holds, and prints the total
// time and the longest gap between ticks of a 1 ms timer.
void measure(
    const char *what, const std::function<void()> &step,
    const std::function<bool()> &done = [] { return true; })
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(1);
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    step();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    last = clock.nsecsElapsed();
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    std::printf("%-44s total %8.1f ms   longest hold %6.1f ms\n", what, double(clock.nsecsElapsed()) / 1e6,
                double(longest) / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int objects = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 125000;

    // Trees open inside the page's window, which is already on screen.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    // Fonts, styles and icons load with the first tree shown, whatever its size.
    measure("first tree shown in the session, '[1]'", [&] {
        auto *tiny = new JsonTree(JsonTools::parse(QStringLiteral("[1]")));
        layout->addWidget(tiny);
        QApplication::processEvents();
        delete tiny;
    });

    const QString text = document(objects);
    std::unique_ptr<TreeStart> start;
    measure("parse and prepare (on a worker in the app)",
            [&] { start = std::make_unique<TreeStart>(JsonTools::parse(text)); });
    JsonValuePtr parsed = start->document();

    JsonTree *tree = nullptr;
    measure("open the tree", [&] {
        tree = new JsonTree(*start);
        layout->addWidget(tree);
    });
    JsonTreeState *state = tree->state();
    QScrollBar *bar = tree->list()->verticalScrollBar();

    measure(
        "expand all", [&] { state->expandAll(); }, [&] { return !state->isUpdatingRows(); });
    std::printf("%-44s %zu\n", "visible rows", state->rows().size());
    measure("scroll to the middle", [&] { bar->setValue(bar->maximum() / 2); });
    measure("scroll by a page and paint", [&] {
        bar->setValue(bar->value() + bar->pageStep());
        tree->list()->viewport()->repaint();
    });
    TreeNode *middle = state->rows()[state->rows().size() / 2];
    while (middle && !middle->isContainer())
        middle = middle->parent;
    measure("collapse a node in the opened tree", [&] { state->toggle(middle); });
    measure("open it again", [&] { state->toggle(middle); });
    state->select(middle);
    measure("arrow down", [&] { state->moveDown(); });
    measure("collapse the root of the opened tree", [&] { state->toggle(state->root()); });
    measure(
        "open the root again", [&] { state->toggle(state->root()); },
        [&] { return !state->isUpdatingRows(); });

    auto searchFor = [&](const QString &query) {
        tree->searchField()->setText(query);
        return [tree] { return !tree->searchPending(); };
    };
    measure(
        "search 'user 1' (capped at 10,000, 200 ms delay)", [&] { searchFor(QStringLiteral("user 1")); },
        [&] { return !tree->searchPending(); });
    std::printf("%-44s %lld\n", "matches", qlonglong(state->matches().size()));
    measure("next match", [&] { state->goToMatch(state->currentMatch() + 1); });
    measure("last match", [&] { state->goToMatch(-1); });
    measure(
        "search with no match (200 ms delay)", [&] { searchFor(QStringLiteral("zzzz")); },
        [&] { return !tree->searchPending(); });
    measure("collapse all", [&] { state->collapseAll(); });
    measure(
        "search 'Oslo' from collapsed (200 ms delay)", [&] { searchFor(QStringLiteral("Oslo")); },
        [&] { return !tree->searchPending(); });
    measure(
        "expand all again", [&] { state->expandAll(); }, [&] { return !state->isUpdatingRows(); });
    measure("close the tree", [&] { delete tree; });
    measure("free the document", [&] {
        start.reset();
        parsed.reset();
    });

    // The whole page: the text arrives in the Text tab as a paste does, is
    // parsed on a worker, and the tree opens when the result is in.
    JsonViewerView page;
    page.resize(1200, 800);
    page.show();
    QApplication::processEvents();
    measure(
        "paste into the viewer page until the tree shows", [&] { page.input()->setText(text); },
        [&] { return page.tree() && page.mode() == JsonViewerView::Mode::tree; });
    return 0;
}
