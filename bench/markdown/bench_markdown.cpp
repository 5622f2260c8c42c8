// How long the Markdown page holds the window, driven as a user does: a
// document put on the clipboard and pasted into the page's editor with
// Ctrl+V, one keystroke typed after it, and jumps of the preview's scroll bar.
// A 1 ms heartbeat timer records the longest gap between two turns of the
// event loop (the longest time the window could not answer) until the
// preview has settled. The paste's own key handling (the editor's) is timed
// apart from what follows (conversion on a worker, pieces laid out in turns).
// Run: QT_QPA_PLATFORM=offscreen build/bench/markdown/bench_markdown
#include "bench/common/BenchTexts.h"
#include "ui/kit/Kit.h"
#include "ui/text_views/MarkdownBrowser.h"
#include "ui/text_views/MarkdownPreviewView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace dexaro;
using namespace dexaro::bench;

namespace {

QString mixedDocument(qsizetype units)
{
    return repeatTo(QStringLiteral("## Section\n\nSome **bold** and *italic* text with `code`, a "
                                   "[link](https://example.com) and www.example.com.\n\n"
                                   "- item one\n- [x] item two\n\n```js\nconst a = 1;\n```\n\n"
                                   "| a | b |\n|---|:-:|\n| 1 | 2 |\n\n> quote with `#ff0000`\n\n"),
                    units);
}

// Builds one table of 3,000 rows with no blank line in between, so the whole text is a single
// block. The first arg() fills both places of %1 and the second fills %2: row 2 becomes "| 2 | row
// number 2 | some longer text in the last cell 14 |".
QString bigTable()
{
    QString table = QStringLiteral("| id | name | note |\n|---|---|---:|\n");
    for (int i = 0; i < 3000; ++i)
        table += QStringLiteral("| %1 | row number %1 | some longer text in the last cell %2 |\n")
                     .arg(i)
                     .arg(i * 7);
    return table;
}

// Runs the event loop until `done`, returning the longest gap between ticks.
struct Stalls
{
    double longestMs = 0;
    // Taken from elapsed(), so it holds whole milliseconds.
    double totalMs = 0;
};

// Checks `done` before the first turn, so a condition that already holds gives a longest gap of
// zero. A wait cut off by the timeout returns just like a finished one; a totalMs at or beyond
// timeoutMs is the sign of it.
template <typename Done> Stalls waitWhileMeasuring(Done done, int timeoutMs = 600000)
{
    Stalls stalls;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer heartbeat;
    heartbeat.setInterval(1);
    // A long handler keeps the timer from firing, so the next tick sees the whole hold: a layout
    // step of 40 ms shows up as a gap of at least 40 ms.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stalls.longestMs = std::max(stalls.longestMs, (now - last) / 1e6);
        last = now;
    });
    heartbeat.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Measures again after each pass, since a hold may end the pass before the heartbeat gets
        // its turn, and `done` may then stop the loop. Both places move `last`, so one hold is not
        // counted twice.
        const qint64 now = clock.nsecsElapsed();
        stalls.longestMs = std::max(stalls.longestMs, (now - last) / 1e6);
        last = now;
    }
    stalls.totalMs = clock.elapsed();
    return stalls;
}

// The preview alone, given the text directly: what of the holds above is the
// preview's own.
void measurePreviewAlone(const QString &document)
{
    QWidget window;
    window.resize(640, 720);
    auto *browser = new MarkdownBrowser(&window);
    browser->resize(640, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the window was not shown; the figures include its first exposure");
    QElapsedTimer clock;
    // Started once the wait for exposure is over, to keep the first show of the window out of the
    // figures.
    clock.start();
    browser->setMarkdown(document);
    const double callMs = clock.nsecsElapsed() / 1e6;
    const Stalls settle = waitWhileMeasuring([&] { return browser->isSettled(); });
    QScrollBar *bar = browser->verticalScrollBar();
    double longestJump = 0;
    // The maximum is read anew for each jump, because laying out more of the text can move the
    // end. Time spent inside setValue() and holds in the turns after it compete for the same worst
    // figure.
    for (int i = 0; i < 5; ++i) {
        clock.restart();
        bar->setValue(bar->maximum());
        longestJump = std::max(longestJump, clock.nsecsElapsed() / 1e6);
        longestJump =
            std::max(longestJump, waitWhileMeasuring([&] { return browser->isSettled(); }).longestMs);
    }
    clock.restart();
    // One more character makes the text differ from the one already set, so this times an update
    // of a filled preview, at the scroll position the jumps left.
    browser->setMarkdown(document + QLatin1Char('x'));
    const double againMs = clock.nsecsElapsed() / 1e6;
    const Stalls again = waitWhileMeasuring([&] { return browser->isSettled(); });
    std::printf("%-28s preview alone: set %5.1f ms, longest hold %6.1f ms; scrolling %6.1f ms; changed text "
                "%5.1f ms then %6.1f ms\n",
                "", callMs, settle.longestMs, longestJump, againMs, again.longestMs);
}

// Runs its steps on one page in a fixed order: paste, scroll, then one key. The key step counts on
// the pasted text still being there, because it waits for exactly one unit more.
void measure(const char *name, const QString &document)
{
    QWidget window;
    window.resize(1280, 720);
    auto *view = new MarkdownPreviewView(&window);
    view->resize(1280, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the window was not shown; the figures include its first exposure");
    MarkdownBrowser *browser = view->browser();
    CodeField *field = view->inputPane()->editor();

    // Empties the page and lets that change run its turn before the clock starts, so clearing is
    // not charged to the paste.
    view->controller()->setText(QString());
    QCoreApplication::processEvents();
    QApplication::clipboard()->setText(document);
    field->setFocus();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    const double pasteMs = clock.nsecsElapsed() / 1e6;
    // isSettled() alone could still be true for the empty text, before the pasted one has reached
    // the preview; the size shows that it has arrived. The sizes must agree exactly, or the wait
    // runs to its ten-minute timeout. Comparing sizes also costs far less per turn than comparing
    // millions of units.
    const Stalls afterPaste = waitWhileMeasuring(
        [&] { return browser->markdown().size() == document.size() && browser->isSettled(); });
    std::printf(
        "%-28s %9lld units: paste key %7.1f ms; then longest hold %6.1f ms, preview settled after %7.0f ms\n",
        name, qlonglong(document.size()), pasteMs, afterPaste.longestMs, afterPaste.totalMs);

    QScrollBar *bar = browser->verticalScrollBar();
    double longestJump = 0;
    for (int i = 0; i < 5; ++i) {
        clock.restart();
        bar->setValue(bar->maximum());
        const double jumpMs = clock.nsecsElapsed() / 1e6;
        const Stalls settle = waitWhileMeasuring([&] { return browser->isSettled(); });
        longestJump = std::max({longestJump, jumpMs, settle.longestMs});
    }
    std::printf("%-28s scroll to the end x5: longest hold %6.1f ms (%lld of %s laid out)\n", "", longestJump,
                qlonglong(bar->maximum()), "px");

    // If the pane shows its viewer after the paste, the button is clicked first, and the events
    // this causes run before the clock restarts, so the switch is not part of the keystroke.
    if (view->inputPane()->showsViewer())
        view->inputPane()->editAnywayButton()->click();
    QCoreApplication::processEvents();
    field->setFocus();
    clock.restart();
    QTest::keyClick(field, Qt::Key_X);
    const double keyMs = clock.nsecsElapsed() / 1e6;
    const Stalls afterKey = waitWhileMeasuring(
        [&] { return browser->markdown().size() == document.size() + 1 && browser->isSettled(); });
    std::printf("%-28s one keystroke: key %7.1f ms; then longest hold %6.1f ms, settled after %7.0f ms\n", "",
                keyMs, afterKey.longestMs, afterKey.totalMs);
    measurePreviewAlone(document);
}

} // namespace

int main(int argc, char **argv)
{
    // Sends the standard paths to test directories, so a run does not touch the user's own
    // settings; set before anything can ask for a path.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList only = app.arguments().mid(1);
    // Names must match in full and several may be given, as in "small table"; without any, each
    // case runs. Documents are built inside the conditions, so a skipped case costs nothing.
    auto wanted = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    if (wanted("small"))
        measure("small (sample x 4)", MarkdownPreviewView::sample.repeated(4));
    if (wanted("table"))
        measure("table of 3,000 rows", bigTable());
    // A single paragraph without spaces or line breaks, where nearly all stars stand between
    // letters and can therefore both open and close emphasis, which gives the inline parser many
    // pairs to consider.
    if (wanted("stars"))
        measure("100 KB of *a*x*b*", repeatTo(QStringLiteral("*a*x*b*"), 100000));
    if (wanted("5mb"))
        measure("5 MB document", mixedDocument(5'000'000));
    if (wanted("10mb"))
        measure("10 MB document", mixedDocument(10'000'000));
    return 0;
}
