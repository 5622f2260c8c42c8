// What the editor's text model costs on the UI thread for a 100 MB text:
//  - setText of 100M units / 1.3M lines (the call itself, the first screen's
//    lines, and the line count finished on a worker),
//  - one typed character at the start, middle and end, with the line lookups
//    a view makes for it, and one in the middle of a 1,000,000-unit line,
//  - lineAt / lineStart at random places,
//  - text() after an edit (a flatten), snapshot(), a snapshot flattened on a worker,
//  - heap used beyond the text itself.
// The same keystroke with the former model (one QString, line starts rebuilt
// per edit) is timed beside it.
// Run: build/bench/editor_model/bench_editor_model

#include "ui/kit/editor/TextDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

using namespace dexaro;

namespace {

// 100M units in about 1.3M lines of varied length, LF breaks with some CRLF.
QString sampleText(qsizetype units)
{
    QString text(units, Qt::Uninitialized);
    QRandomGenerator random(7);
    const QString words =
        QStringLiteral("    \"name\": \"caf\u00e9 \u6771\u4eac\", \"id\": 12345, \"ok\": true,");
    qsizetype pos = 0;
    while (pos < units) {
        const qsizetype length = std::min<qsizetype>(units - pos, 20 + random.bounded(112));
        for (qsizetype i = 0; i < length - 1; ++i)
            text[pos + i] = words[i % words.size()];
        text[pos + length - 1] = u'\n';
        if (random.bounded(10) == 0 && length > 2)
            text[pos + length - 2] = u'\r';
        pos += length;
    }
    return text;
}

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// CPU time of the calling thread: what the UI thread itself spent, whatever
// else the (shared, loaded) machine was doing meanwhile.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

qsizetype heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qsizetype(info.uordblks + info.hblkhd);
}

struct Timing
{
    double median = 0;
    double worst = 0;
    double worstCpu = 0; // the UI thread's own CPU time in the worst call
};

template <typename F> Timing timeEach(int runs, F &&f)
{
    QList<double> times;
    double worstCpu = 0;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        f(i);
        times.append(msSince(clock));
        worstCpu = std::max(worstCpu, threadCpuMs() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), worstCpu};
}

// A keystroke as the view makes it: the edit, then the caret's line and its start.
void typeAt(TextDocument &doc, qsizetype offset)
{
    doc.replace(offset, offset, QStringLiteral("x"), EditKind::typing);
    const qsizetype line = doc.lineAt(offset + 1);
    (void)doc.lineStart(line);
    (void)doc.lineEnd(line);
}

// The former model: the text in one QString, every line start found again per edit.
struct FormerModel
{
    QString text;
    QList<qsizetype> starts;

    void reindex()
    {
        starts.clear();
        starts.append(0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r') {
                if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
                starts.append(i + 1);
            } else if (c == u'\n') {
                starts.append(i + 1);
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qsizetype units = 100'000'000;
    const QString text = sampleText(units);
    const qsizetype heapWithText = heapInUse();

    TextDocument doc;
    QSignalSpy completed(&doc, &TextDocument::lineIndexCompleted);
    QElapsedTimer clock;
    clock.start();
    doc.setText(text, false);
    const double setTextMs = msSince(clock);
    clock.restart();
    qsizetype firstScreen = 0;
    for (qsizetype line = 0; line < 60; ++line)
        firstScreen += doc.lineEnd(line) - doc.lineStart(line);
    const double firstScreenMs = msSince(clock);
    const bool completeAtFirstScreen = doc.isLineIndexComplete();
    QElapsedTimer counting;
    counting.start();
    completed.wait(10000);
    const double countedMs = msSince(counting) + setTextMs + firstScreenMs;
    std::printf("setText, 100M units: %.2f ms on the UI thread (the text is shared, not copied)\n",
                setTextMs);
    std::printf("first screen (60 lines) right after: %.3f ms, index %s then\n", firstScreenMs,
                completeAtFirstScreen ? "complete" : "still counting");
    std::printf("line count %lld finished on a worker %.0f ms after setText\n", qlonglong(doc.lineCount()),
                countedMs);
    {
        QList<double> wall, cpu;
        qsizetype waitedCount = 0;
        double waitedMs = 0;
        for (int run = 0; run < 5; ++run) {
            TextDocument other;
            const double cpuStart = threadCpuMs();
            clock.restart();
            other.setText(text, false);
            wall.append(msSince(clock));
            cpu.append(threadCpuMs() - cpuStart);
            waitedCount = other.lineCount(); // a reader that waits for the count
            waitedMs = msSince(clock);
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("setText, five more runs: wall median %.2f ms (worst %.2f), UI thread CPU median %.2f ms "
                    "(worst %.2f); setText + lineCount() waiting for the count: %.0f ms (%lld lines)\n",
                    wall[2], wall[4], cpu[2], cpu[4], waitedMs, qlonglong(waitedCount));
    }

    for (const auto &[name, where] :
         {std::pair{"start", 0.0}, std::pair{"middle", 0.5}, std::pair{"end", 1.0}}) {
        const qsizetype at = qsizetype(double(doc.length()) * where);
        const Timing t = timeEach(200, [&](int i) { typeAt(doc, at + i); });
        std::printf("keystroke at the %s (edit + lineAt + lineStart/End): median %.4f ms, worst %.3f ms "
                    "(CPU %.3f ms)\n",
                    name, t.median, t.worst, t.worstCpu);
    }
    {
        QRandomGenerator random(3);
        const Timing edits = timeEach(1000, [&](int) {
            const qsizetype at = random.bounded(doc.length());
            doc.replace(at, std::min(doc.length(), at + random.bounded(3)), QStringLiteral("ab"));
        });
        std::printf("1000 edits at random places: median %.4f ms, worst %.3f ms (CPU %.3f ms)\n",
                    edits.median, edits.worst, edits.worstCpu);
        const Timing undos = timeEach(500, [&](int) { doc.undo(); });
        const Timing redos = timeEach(500, [&](int) { doc.redo(); });
        std::printf(
            "500 undos: median %.4f ms, worst %.3f ms (CPU %.3f); 500 redos: median %.4f ms, worst %.3f ms "
            "(CPU %.3f)\n",
            undos.median, undos.worst, undos.worstCpu, redos.median, redos.worst, redos.worstCpu);
    }

    {
        QRandomGenerator random(5);
        const qsizetype lines = doc.lineCount();
        QElapsedTimer each;
        each.start();
        qsizetype sum = 0;
        for (int i = 0; i < 100000; ++i)
            sum += doc.lineAt(random.bounded(doc.length()));
        const double lineAtUs = each.nsecsElapsed() / 1e3 / 100000;
        each.restart();
        for (int i = 0; i < 100000; ++i)
            sum += doc.lineStart(random.bounded(lines));
        const double lineStartUs = each.nsecsElapsed() / 1e3 / 100000;
        each.restart();
        for (int i = 0; i < 1000; ++i) {
            // What a paint asks: the starts and ends of one screen of lines.
            const qsizetype first = random.bounded(lines - 60);
            for (qsizetype line = first; line < first + 60; ++line)
                sum += doc.lineEnd(line) - doc.lineStart(line);
        }
        const double screenUs = each.nsecsElapsed() / 1e3 / 1000;
        std::printf(
            "random lineAt %.2f us, lineStart %.2f us; one screen (60 lines, start and end) %.1f us [%lld]\n",
            lineAtUs, lineStartUs, screenUs, qlonglong(sum % 10));
    }

    {
        const qsizetype heapBefore = heapInUse();
        std::printf("heap beyond the text after 1600 edits: %.1f MB (%.2f x its %lld MB of UTF-16)\n",
                    (heapBefore - heapWithText) / 1e6, double(heapBefore - heapWithText) / double(units * 2),
                    qlonglong(units * 2 / 1'000'000));
        clock.restart();
        const TextSnapshot snapshot = doc.snapshot();
        const double snapshotMs = msSince(clock);
        clock.restart();
        const QString flat = doc.text();
        const double flattenMs = msSince(clock);
        clock.restart();
        const qsizetype workerLength =
            QtConcurrent::run([snapshot] { return snapshot.toString().size(); }).result();
        std::printf("snapshot %.3f ms; text() flatten on the UI thread %.0f ms; snapshot flattened on a "
                    "worker %.0f ms (%lld units)\n",
                    snapshotMs, flattenMs, msSince(clock), qlonglong(workerLength + 0 * flat.size()));
    }

    {
        TextDocument line;
        line.setText(QString(1'000'000, u'a'), false);
        const Timing t = timeEach(200, [&](int i) { typeAt(line, 500'000 + i); });
        std::printf(
            "keystroke in the middle of a 1,000,000-unit line: median %.4f ms, worst %.3f ms (CPU %.3f "
            "ms)\n",
            t.median, t.worst, t.worstCpu);
    }

    {
        FormerModel former{text, {}};
        former.reindex();
        const Timing t = timeEach(3, [&](int i) {
            former.text.insert(units / 2 + i, u'x');
            former.reindex();
        });
        std::printf("former model, keystroke in the middle: median %.0f ms, worst %.0f ms\n", t.median,
                    t.worst);
    }
    return 0;
}
