// Timings of the editor widget (CodeField) on large texts, driven the way a
// user drives it: keys through QTest, paste through the clipboard, each
// followed by a synchronous repaint of the viewport.
//  - open 100 MB (1.3 M lines) and paint,
//  - one keystroke at the start, middle and end of the 100 MB text,
//  - one keystroke in the middle of a 1,000,000-unit line (wrap off and on),
//  - select all + copy of 100 MB, paste of 100 MB.
// Run: QT_QPA_PLATFORM=offscreen build/bench/kit_editor_view/bench_editor_view

#include "app/settings/AppSettings.h"
#include "bench/common/BenchTexts.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace dexaro;
using namespace dexaro::bench;

namespace {

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// CPU time of this thread: the machine these run on is shared, and wall
// time alone mostly measures the neighbours.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Stats
{
    double median = 0;
    double worst = 0;
    double cpuMedian = 0;
};

// Types `runs` characters at the caret, each followed by a repaint.
Stats typeAt(CodeField &field, qsizetype offset, int runs)
{
    field.setSelection(offset, offset);
    field.viewport()->repaint();
    std::vector<double> times;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        QTest::keyClick(&field, Qt::Key_A);
        field.viewport()->repaint();
        cpu.push_back(threadCpuMs() - cpuStart);
        times.push_back(msSince(clock));
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    return {times[times.size() / 2], times.back(), cpu[cpu.size() / 2]};
}

} // namespace

// Waits until the document has counted every line (done on a worker for large texts).
void waitForLineIndex(const CodeField &field)
{
    QElapsedTimer clock;
    clock.start();
    while (!field.document()->isLineIndexComplete() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // An argument picks one part: "big", "line" (default: both).
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QWidget window;
    AppSettings settings;
    AppSettings::setScope(&window, &settings);
    auto *field = new CodeField(nullptr, &window);
    field->setGeometry(0, 0, 900, 700);
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();

    if (only == u"shot" && argc > 2) {
        // A picture of the field with mixed text, to look at: bench_editor_view shot out.png
        field->controller()->setText(
            QStringLiteral("{\"name\": \"caf\u00E9\",\r\n\t\"rtl\": \"\u05E9\u05DC\u05D5\u05DD "
                           "\u0645\u0631\u062D\u0628\u0627\",\n\t\"emoji\": \"") +
            QString::fromUcs4(U"\U0001F600\U0001F44D\U0001F3FD") +
            QStringLiteral("\", \"nul\": \"a\0b\",\n\t\"mark\": \"e\u0301\u0302\", \"wide\": "
                           "\"\u4F60\u597D\"\n}\n") +
            QString(300, u'w') + u'\n');
        field->setSelection(10, 40);
        field->grab().save(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    const QString hundredMb = sampleText(100'000'000);
    if (only.isEmpty() || only == u"big" || only == u"copyparts") {
        {
            QElapsedTimer clock;
            clock.start();
            field->controller()->setText(hundredMb);
            field->setSelection(0, 0);
            field->viewport()->repaint();
            const double ms = msSince(clock);
            waitForLineIndex(*field);
            std::printf("open 100M units (%lld lines) + first paint: %.1f ms\n",
                        qlonglong(field->document()->lineCount()), ms);
        }
        QApplication::processEvents();
        for (const auto &[name, offset] :
             {std::pair{"start", qsizetype(10)}, std::pair{"middle", qsizetype(50'000'000)},
              std::pair{"end", qsizetype(99'999'000)}}) {
            typeAt(*field, offset, 2); // scrolls there first
            const Stats stats = typeAt(*field, offset + 2, 21);
            std::printf(
                "keystroke + repaint, 100M units, %s: median %.2f ms, worst %.2f ms (CPU median %.2f ms)\n",
                name, stats.median, stats.worst, stats.cpuMedian);
        }
        {
            QElapsedTimer clock;
            clock.start();
            QTest::keySequence(field, QKeySequence::SelectAll);
            field->viewport()->repaint();
            const double selectMs = msSince(clock);
            QTest::keySequence(field, QKeySequence::Copy);
            const double ms = msSince(clock);
            std::printf("  (select all + paint %.1f ms)\n", selectMs);
            if (only == u"copyparts") {
                QElapsedTimer part;
                part.start();
                const QString selected = field->selectedText();
                std::printf("  (selectedText %.1f ms)\n", msSince(part));
                part.restart();
                QApplication::clipboard()->setText(selected);
                std::printf("  (clipboard setText %.1f ms)\n", msSince(part));
            }
            std::printf("select all + copy, %lld units: %.1f ms (clipboard holds %lld units)\n",
                        qlonglong(field->document()->length()), ms,
                        qlonglong(QApplication::clipboard()->text().size()));
        }
        {
            field->controller()->setText(QString());
            QApplication::clipboard()->setText(hundredMb);
            QElapsedTimer clock;
            clock.start();
            QTest::keySequence(field, QKeySequence::Paste);
            field->viewport()->repaint();
            std::printf("paste 100M units + paint: %.1f ms\n", msSince(clock));
            QApplication::clipboard()->clear();
            waitForLineIndex(*field);
        }
    }

    const QString line = minifiedLine(1'000'000);
    for (const bool wrap : {false, true}) {
        if (!only.isEmpty() && only != u"line")
            break;
        field->setWordWrap(wrap);
        field->controller()->setText(line);
        QApplication::processEvents();
        typeAt(*field, 500'000, 2);
        const Stats stats = typeAt(*field, 500'002, 21);
        std::printf("keystroke + repaint, middle of a 1M-unit line, wrap %s: median %.2f ms, worst %.2f ms "
                    "(CPU median %.2f ms)\n",
                    wrap ? "on" : "off", stats.median, stats.worst, stats.cpuMedian);
    }
    return 0;
}
