// Text Compare, driven as a user drives it: two 10 MB texts (200,000 lines)
// pasted through the clipboard into the page's two editors (Ctrl+V), timed
// from the second paste until the first screen of differences is painted.
// GNU diff runs on the same texts, written to files, as the reference.
//
// Cases: 1 % of the lines changed, and two texts with nothing in common.
// A 1 ms heartbeat gives the longest stretch the window was held.
#include "core/text_diff/TextDiff.h"
#include "ui/kit/Kit.h"
#include "ui/text_compare/DiffView.h"
#include "ui/text_compare/TextCompareView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

using namespace dexaro;

namespace {

// For each case main builds one pair of texts and gives it to three contenders in turn: the diff
// program through files, TextComparison called directly, and a fresh page driven by key presses.
// The page runs are printed as ratios to the diff program's best times, so that one has to be
// measured first. Waiting on the page goes through runUntil, which turns the event loop and polls
// a condition, and PaintWatch tells that condition when the result has been drawn. The argument
// "compute" skips all this and repeats the direct comparison alone.
constexpr int lineCount = 200000;

// line() picks with bounded(16), so this list must keep at least 16 entries, and any beyond that
// would not be used.
const char *const words[] = {"alpha", "beta",  "gamma", "delta",  "value", "return", "const", "auto",
                             "if",    "while", "else",  "struct", "int",   "string", "count", "index"};

// About 50 units a line: code-like lines, a few of them blank or repeated.
QString line(QRandomGenerator &random, int number, const QString &prefix)
{
    if (random.bounded(20) == 0)
        return QString();
    // Reached by the 95 % of lines that are not blank, so about 3.8 % of all lines are this brace.
    if (random.bounded(25) == 0)
        return QStringLiteral("    }");
    QString text = prefix + QStringLiteral("    ");
    // Stops at 38 to 44 units, as the longest word adds 7 with its space. The ending adds 11, so
    // these lines are 49 to 55 units long.
    while (text.size() < 38)
        text += QLatin1String(words[random.bounded(16)]) + QLatin1Char(' ');
    // The zero-padded number keeps lines of one text apart even when their words happen to be the
    // same.
    return text + QStringLiteral("= %1;").arg(number, 8, 10, QLatin1Char('0'));
}

struct Pair
{
    QString left;
    QString right;
};

Pair makeTexts(bool nothingInCommon)
{
    // The fixed seed makes the left text the same in both cases and in each run of the program.
    QRandomGenerator random(1);
    QStringList left;
    QStringList right;
    for (int i = 0; i < lineCount; ++i)
        left << line(random, i, QString());
    if (nothingInCommon) {
        // The prefix sets these lines apart from the left ones. Blank and brace lines are returned
        // by line() before the prefix is used, so those can still be equal.
        for (int i = 0; i < lineCount; ++i)
            right << line(random, i, QStringLiteral("// "));
    } else {
        right = left;
        // 2,000 draws for 200,000 lines. An index can come up twice, so slightly fewer lines may
        // differ.
        for (int changed = 0; changed < lineCount / 100; ++changed) {
            const int at = int(random.bounded(lineCount));
            right[at] = line(random, at + 1000000, QStringLiteral("  "));
        }
    }
    // join puts breaks only between lines, so the last line gets its own, and both files end in a
    // newline.
    return {left.join(QLatin1Char('\n')) + QLatin1Char('\n'),
            right.join(QLatin1Char('\n')) + QLatin1Char('\n')};
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The file is flushed and closed when it goes out of scope on return, so the diff process
    // finds the whole text.
    file.write(text.toUtf8());
    return path;
}

// Adds user and system time: 1 s and 250,000 µs give 1,250 ms. The counters only grow, so callers
// take the difference of two readings.
double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0;
};

Timing gnuDiff(const QString &left, const QString &right)
{
    const QString diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
    Timing best{1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        // Discarding the output keeps reading it through a pipe out of the measured time.
        process.setStandardOutputFile(QProcess::nullDevice());
        // This counter includes a child only once it has ended and been waited for, so the second
        // reading must come after waitForFinished.
        const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
        QElapsedTimer clock;
        clock.start();
        process.start(diff, {left, right});
        // -1 turns off the default limit of 30 seconds.
        process.waitForFinished(-1);
        // The two minimums are kept separately and may come from different runs.
        best.wallMs = std::min(best.wallMs, clock.nsecsElapsed() / 1e6);
        best.cpuMs = std::min(best.cpuMs, cpuMs(RUSAGE_CHILDREN) - cpuBefore);
    }
    return best;
}

// Runs the event loop until `done`, noting the longest gap of a 1 ms timer.
double runUntil(const std::function<bool()> &done, double *longestHoldMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    // Asks for millisecond accuracy; the default coarse type may fire a few percent off.
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    heartbeat.start();
    // Gives up after two minutes, so returning does not prove that done() was met. done() is
    // polled once per pass, which lets the caller's condition also note times and act on them.
    while (!done() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The last stretch may have held the loop without another beat before done() turned true, so
    // the gap still open is counted too.
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    *longestHoldMs = longest / 1e6;
    return now / 1e6;
}

// Notes the first paint of a widget after it was armed.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    // Paints that arrive before the caller sets this are ignored, such as those of the page while
    // it still shows the old state.
    bool armed = false;
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter sees the event before the widget does, so the flag is set just before the
        // drawing. The condition is polled only after the event has been handled, when the drawing
        // is done.
        if (armed && event->type() == QEvent::Paint)
            painted = true;
        // Returning true would swallow the event and the widget would not be drawn.
        return false;
    }
};

CodeField *editorOf(InputPane *pane)
{
    return pane->findChild<CodeField *>();
}

struct PageTiming
{
    double totalMs = 0;
    double cpuMs = 0;          // every thread of this process, the editors' own work included
    double diffAndPaintMs = 0; // from the start of the comparison on the worker to the painted screen
    double holdMs = 0;
    QString summary;
};

// Builds a new page for each call, so no run starts with the texts or results of the one before.
PageTiming throughThePage(const Pair &texts)
{
    TextCompareView page;
    page.resize(1280, 800);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        qWarning("the page was not shown");
    // The code below relies on the left pane coming first in this list and the right one second.
    const QList<InputPane *> panes = page.findChildren<InputPane *>();
    double hold = 0;

    // The left text first, and let everything settle.
    QApplication::clipboard()->setText(texts.left);
    CodeField *leftEditor = editorOf(panes[0]);
    leftEditor->setFocus();
    QTest::keyClick(leftEditor, Qt::Key_V, Qt::ControlModifier);
    // Lets the work started by the first paste end, so it does not run into the timed part. The
    // hold measured here is overwritten by nobody and reported nowhere; only the second paste's
    // counts.
    runUntil([&] { return !page.live()->result().busy; }, &hold);
    QApplication::clipboard()->setText(texts.right);
    // Handles the events of the clipboard change before the clock starts.
    QApplication::processEvents();

    // Then the right one: timed until the differences are on screen.
    PaintWatch watch(page.diffView()->viewport());
    CodeField *rightEditor = editorOf(panes[1]);
    rightEditor->setFocus();
    QElapsedTimer clock;
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    clock.start();
    QTest::keyClick(rightEditor, Qt::Key_V, Qt::ControlModifier);
    PageTiming timing;
    qint64 computeStarted = -1;
    runUntil(
        [&] {
            const auto &result = page.live()->result();
            // Busy with no timer pending means the typing pause is over and the comparison has
            // begun. The state is looked at once per pass, so the start may be noted slightly
            // late.
            if (computeStarted < 0 && result.busy && !page.live()->hasPendingTimer())
                computeStarted = clock.nsecsElapsed();
            // Arms once a finished result is there, then asks for a repaint, so a paint follows
            // even if the view has already drawn the result by itself.
            if (!watch.armed && !result.busy && result.value) {
                watch.armed = true;
                page.diffView()->viewport()->update();
            }
            return watch.painted;
        },
        &timing.holdMs);
    timing.totalMs = clock.nsecsElapsed() / 1e6;
    // If no pass caught the start, it is still -1 and this figure equals the total.
    timing.diffAndPaintMs = (clock.nsecsElapsed() - computeStarted) / 1e6;
    timing.cpuMs = cpuMs(RUSAGE_SELF) - cpuBefore;
    timing.summary = page.summary()->text();
    QApplication::clipboard()->clear();
    return timing;
}

double loadAverage()
{
    // getloadavg returns how many values it filled in, so anything but 1 is reported as -1.
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Points the standard paths at test locations, so the page does not touch the user's own
    // settings. It has to come before the first page is made.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (argc > 1 && qstrcmp(argv[1], "compute") == 0) {
        // For a profiler: the comparison alone, ten times.
        const Pair texts = makeTexts(false);
        for (int run = 0; run < 10; ++run) {
            QElapsedTimer clock;
            clock.start();
            const TextComparisonPtr comparison = TextComparison::of(texts.left, texts.right, {});
            std::printf("comparison: %.1f ms\n", clock.nsecsElapsed() / 1e6);
        }
        return 0;
    }
    std::printf("load average at start: %.1f\n", loadAverage());

    for (const bool nothingInCommon : {false, true}) {
        const Pair texts = makeTexts(nothingInCommon);
        std::printf("\n%s: %lld + %lld UTF-16 units, %d lines each\n",
                    nothingInCommon ? "nothing in common" : "1 % of lines changed",
                    qlonglong(texts.left.size()), qlonglong(texts.right.size()), lineCount);
        // The second case reuses both file names; opening for writing empties the old file first.
        const QString leftPath = writeFile(dir, QStringLiteral("left.txt"), texts.left);
        const QString rightPath = writeFile(dir, QStringLiteral("right.txt"), texts.right);
        const Timing gnu = gnuDiff(leftPath, rightPath);
        std::printf("  GNU diff (best of 3): %.1f ms wall, %.1f ms CPU\n", gnu.wallMs, gnu.cpuMs);

        double bestCompute = 1e9;
        double bestComputeCpu = 1e9;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer clock;
            // RUSAGE_SELF covers all threads of the process, so CPU time can exceed wall time when
            // work runs in parallel.
            const double cpuBefore = cpuMs(RUSAGE_SELF);
            clock.start();
            const TextComparisonPtr comparison = TextComparison::of(texts.left, texts.right, {});
            bestCompute = std::min(bestCompute, clock.nsecsElapsed() / 1e6);
            bestComputeCpu = std::min(bestComputeCpu, cpuMs(RUSAGE_SELF) - cpuBefore);
        }
        std::printf("  comparison alone (best of 3): %.1f ms wall, %.1f ms CPU\n", bestCompute,
                    bestComputeCpu);

        for (int run = 0; run < 3; ++run) {
            const PageTiming page = throughThePage(texts);
            // The pause is waiting, so it is taken off the wall time only; the CPU time is
            // compared as measured. With 300 ms left against 150 ms for diff, the line shows
            // 2.00x.
            const double work = page.totalMs - LiveComputeBase::delayMs;
            std::printf("  page, paste to first screen: %.1f ms (%.1f ms without the %d ms typing pause) = "
                        "%.2fx GNU diff's wall time; CPU %.1f ms = %.2fx GNU diff's; diff + first screen "
                        "%.1f ms wall = %.2fx; longest hold %.1f ms; %s\n",
                        page.totalMs, work, LiveComputeBase::delayMs, work / gnu.wallMs, page.cpuMs,
                        page.cpuMs / gnu.cpuMs, page.diffAndPaintMs, page.diffAndPaintMs / gnu.wallMs,
                        page.holdMs, qPrintable(page.summary));
        }
    }
    std::printf("\nload average at end: %.1f\n", loadAverage());
    return 0;
}
