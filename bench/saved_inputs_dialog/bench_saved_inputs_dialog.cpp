// The load dialog with thousands of saved inputs of one tool, driven as a
// user drives it: open it (until its first frame is painted), then type a
// search one key at a time (each key goes through the search box's own key
// handling, and the list repaints before the next key), then erase it.
// Run under the offscreen platform or a real display (xvfb-run).

#include "app/fields/ToolFields.h"
#include "app/saved_inputs/SavedInputs.h"
#include "ui/saved_inputs_view/LoadInputDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>

using namespace dexaro;

namespace {

double ms(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

void fill(SavedInputs &saved, int count)
{
    const QStringList words{"query", "report", "users", "orders", "sample", "daily", "json", "export"};
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(words.at(i % words.size()), words.at((i / 8) % words.size()))
                                 .arg(i);
        QFuture<void> done =
            saved.save(Tool::sql, name,
                       {{QStringLiteral("input"),
                         QStringLiteral("select * from t where id = %1 and name like 'x%'").arg(i)}});
        while (!done.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

int keyOf(QChar c)
{
    if (c.isDigit())
        return Qt::Key_0 + (c.unicode() - u'0');
    if (c.isLetter())
        return Qt::Key_A + (c.toLower().unicode() - u'a');
    return Qt::Key_Space;
}

// Sends one key through the widget's event handling and paints the result.
qint64 typeKey(QWidget *target, QWidget *window, int key, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    window->repaint();
    return timer.nsecsElapsed();
}

void report(const char *what, QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-28s median %.2f ms, worst %.2f ms (%lld keys)\n", what, ms(times.at(times.size() / 2)),
                ms(times.last()), static_cast<long long>(times.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    {
        // The first window of a process pays for the display connection and
        // the fonts; open one before measuring.
        SavedInputs none;
        LoadInputDialog warmUp(Tool::sql, nullptr, &none);
        warmUp.show();
        warmUp.repaint();
    }
    for (int count : {300, 3000}) {
        SavedInputs saved;
        fill(saved, count);
        QWidget page;
        auto *input = new QPlainTextEdit(&page);
        ToolFields fields;
        fields.claim(&page, {{QStringLiteral("input"), SavableField::of(input)}});

        QElapsedTimer open;
        open.start();
        auto *dialog = new LoadInputDialog(Tool::sql, &fields, &saved);
        dialog->show();
        dialog->repaint();
        const qint64 opened = open.nsecsElapsed();
        std::printf("%d saved inputs: open and first paint %.1f ms\n", count, ms(opened));

        QList<qint64> typing, erasing;
        for (const QChar c : QStringLiteral("report users 12"))
            typing << typeKey(dialog->searchEdit(), dialog, keyOf(c), QString(c));
        for (int i = 0; i < 15; ++i)
            erasing << typeKey(dialog->searchEdit(), dialog, Qt::Key_Backspace, QString());
        report("typing a search", typing);
        report("erasing it again", erasing);
        if (dialog->searchEdit()->text() != QString())
            std::printf("  SEARCH NOT CLEARED: \"%s\"\n", qPrintable(dialog->searchEdit()->text()));
        delete dialog;
    }
    return 0;
}
