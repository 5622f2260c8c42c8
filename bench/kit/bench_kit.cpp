// The editor as a user meets it on the tool pages, end to end: text arrives
// through the clipboard and Ctrl+V or through "Open file", keys go through
// QTest, and a 1 ms heartbeat timer measures the longest stretch the window's
// event loop was held (the freeze a user feels).
//  - paste 100 MB (1.3 M lines) into an input pane: first paint, longest hold;
//  - open the same as a file: until painted, longest hold;
//  - "Edit anyway" on it; one keystroke + repaint anywhere in it;
//  - one keystroke + repaint in the middle of a 1,000,000-unit line;
//  - select all + copy of 100 MB;
//  - heap of the editor and its document beyond the text itself;
//  - 20 MB of JSON pasted into the JSON Viewer page until the tree shows.
// `bench_kit old` runs the same paths on a QPlainTextEdit, the base of the
// former field, at 20 MB and on a 400,000-unit line (larger would take minutes).
// `bench_kit paste` stops after the first paste (for profiling it).
// Run: QT_QPA_PLATFORM=offscreen build/bench/kit/bench_kit [old | paste]

#include "app/settings/AppSettings.h"
#include "bench/common/BenchTexts.h"
#include "ui/json_viewer/JsonTree.h"
#include "ui/json_viewer/JsonViewerView.h"
#include "ui/kit/Kit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

using namespace dexaro;
using namespace dexaro::bench;

namespace {

QString jsonDocument(qsizetype units)
{
    QString text = QStringLiteral("[");
    text.reserve(units + 200);
    for (int i = 0; text.size() < units; ++i)
        text +=
            QStringLiteral("{\"id\": %1, \"name\": \"item %1\", \"tags\": [\"a\", \"b\"], \"ok\": true},\n")
                .arg(i);
    text += QStringLiteral("{}]");
    return text;
}

double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

// The heartbeat: the longest gap between ticks of a 1 ms timer, and the
// moment the watched viewport first painted.
class Probe : public QObject
{
public:
    explicit Probe(QWidget *painted = nullptr)
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        if (painted)
            painted->installEventFilter(this);
    }

    // Runs `step`, then the event loop until `done` holds (or 60 s pass).
    void run(const std::function<void()> &step, const std::function<bool()> &done)
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_paintedAt = -1;
        m_paintSeen = false;
        m_timer.start();
        step();
        tick();
        while (!done() && m_clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::processEvents();
        tick();
        m_timer.stop();
        m_total = m_clock.nsecsElapsed();
    }

    double longestMs() const { return m_longest / 1e6; }
    double totalMs() const { return m_total / 1e6; }
    // When the first paint after the step had finished; -1 without one.
    double firstPaintMs() const { return m_paintedAt / 1e6; }
    bool painted() const { return m_paintedAt >= 0; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_clock.isValid())
            m_paintSeen = true; // recorded at the next tick, after the paint
        return false;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        if (m_paintSeen && m_paintedAt < 0)
            m_paintedAt = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_total = 0;
    qint64 m_paintedAt = -1;
    bool m_paintSeen = false;
};

struct Keystrokes
{
    double median = 0;
    double worst = 0;
};

// One character typed at each offset, each followed by a synchronous
// repaint of what changed on screen.
template <typename Field>
Keystrokes typeAt(Field *field, QWidget *viewport, const std::vector<qsizetype> &offsets,
                  const std::function<void(qsizetype)> &moveTo)
{
    std::vector<double> times;
    for (const qsizetype offset : offsets) {
        moveTo(offset);
        viewport->repaint();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(field, Qt::Key_A);
        viewport->repaint();
        times.push_back(clock.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

std::vector<qsizetype> spreadOffsets(qsizetype length, int count)
{
    std::vector<qsizetype> offsets;
    for (int i = 0; i < count; ++i)
        offsets.push_back(qsizetype(double(length) * (i + 0.5) / count));
    return offsets;
}

class OpenAnswer : public PlatformServices
{
public:
    std::optional<QString> openFileName(QWidget *, const QString &) override { return path; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &text) override { QApplication::clipboard()->setText(text); }
    std::optional<QString> path;
};

// An input pane in a window, as every tool page has one.
struct PaneWindow
{
    QWidget window;
    TextController *controller;
    InputPane *pane;

    PaneWindow()
        : controller(new TextController(&window))
        , pane(new InputPane(QStringLiteral("Input"), controller, QString()))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(pane);
        window.resize(1000, 760);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        pane->editor()->setFocus();
    }

    CodeField *editor() const { return pane->editor(); }
    bool settled() const
    {
        return editor()->document()->isLineIndexComplete() &&
               !pane->findChild<TextStatusLine *>()->isCounting();
    }
};

void newEditorFigures(bool pasteOnly)
{
    const QString hundredMb = sampleText(100'000'000);
    std::printf("text: %lld units in %lld lines\n", qlonglong(hundredMb.size()),
                qlonglong(hundredMb.count(u'\n') + 1));

    const double heapBefore = heapMb();
    {
        PaneWindow w;
        Probe probe(w.editor()->viewport());
        QApplication::clipboard()->setText(hundredMb);
        probe.run([&] { QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier); },
                  [&] { return probe.painted() && w.settled(); });
        std::printf("paste 100 MB into an input pane: first paint %.1f ms, longest hold %.1f ms, "
                    "all settled (lines counted, status line) %.1f ms\n",
                    probe.firstPaintMs(), probe.longestMs(), probe.totalMs());
        QApplication::clipboard()->clear();
        QApplication::processEvents();
        if (pasteOnly)
            return;
        const double heapAfter = heapMb();
        std::printf("heap beyond the text (editor, document, line index, status line): %.1f MB = %.3f x the "
                    "text's %.0f MB of UTF-16\n",
                    heapAfter - heapBefore, (heapAfter - heapBefore) / (hundredMb.size() * 2 / 1e6),
                    hundredMb.size() * 2 / 1e6);

        probe.run([&] { w.pane->editAnywayButton()->click(); }, [&] { return !w.editor()->isReadOnly(); });
        std::printf("Edit anyway on 100 MB: %.1f ms, longest hold %.1f ms\n", probe.totalMs(),
                    probe.longestMs());

        CodeField *field = w.editor();
        const Keystrokes keys = typeAt(field, field->viewport(), spreadOffsets(hundredMb.size(), 21),
                                       [field](qsizetype offset) { field->setSelection(offset, offset); });
        std::printf("one keystroke + repaint anywhere in 100 MB (21 places): median %.2f ms, worst %.2f ms\n",
                    keys.median, keys.worst);
        probe.run([&] { QApplication::processEvents(); }, [&] { return w.settled(); });
        std::printf("  status line recount after typing, longest hold %.1f ms\n", probe.longestMs());

        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        const double copyMs = clock.nsecsElapsed() / 1e6;
        std::printf("select all + copy of 100 MB: %.1f ms (clipboard holds %lld units)\n", copyMs,
                    qlonglong(QApplication::clipboard()->text().size()));
        QApplication::clipboard()->clear();
    }

    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(hundredMb.toUtf8());
            file.close();
        }
        OpenAnswer services;
        services.path = path;
        PlatformServices::setInstance(&services);
        PaneWindow w;
        Probe probe(w.editor()->viewport());
        bool opened = false;
        QObject::connect(w.pane, &InputPane::fileOpened, [&] { opened = true; });
        probe.run([&] { w.pane->openButton()->click(); },
                  [&] { return opened && probe.painted() && w.settled(); });
        std::printf(
            "open a 100 MB file in an input pane: shown and painted after %.1f ms, longest hold %.1f ms\n",
            probe.firstPaintMs(), probe.longestMs());
        PlatformServices::setInstance(nullptr);
    }

    {
        PaneWindow w;
        const QString line = minifiedLine(1'000'000);
        w.controller->setText(line);
        w.pane->editAnywayButton()->click();
        QApplication::processEvents();
        CodeField *field = w.editor();
        for (const bool wrap : {true, false}) {
            field->setWordWrap(wrap);
            const Keystrokes keys =
                typeAt(field, field->viewport(), {500'000, 500'001, 500'003, 250'000, 750'000},
                       [field](qsizetype offset) { field->setSelection(offset, offset); });
            std::printf(
                "one keystroke + repaint in the middle of a 1,000,000-unit line (wrap %s): median %.2f ms, "
                "worst %.2f ms\n",
                wrap ? "on" : "off", keys.median, keys.worst);
        }
    }

    {
        const QString json = jsonDocument(20'000'000);
        JsonViewerView page;
        page.resize(1200, 800);
        page.show();
        QApplication::setActiveWindow(&page);
        QApplication::processEvents();
        CodeField *field = page.inputPane()->editor();
        field->setFocus();
        QApplication::clipboard()->setText(json);
        Probe probe(field->viewport());
        probe.run([&] { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); },
                  [&] { return page.tree() && page.mode() == JsonViewerView::Mode::tree; });
        std::printf(
            "paste 20 MB of JSON into the JSON Viewer until the tree shows: %.1f ms, longest hold %.1f ms\n",
            probe.totalMs(), probe.longestMs());
        QApplication::clipboard()->clear();
    }
}

// The same paths on QPlainTextEdit, which the former field was built on.
void formerFieldFigures()
{
    const QString twentyMb = sampleText(20'000'000);
    QWidget window;
    auto *edit = new QPlainTextEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.resize(1000, 760);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();

    Probe probe(edit->viewport());
    QApplication::clipboard()->setText(twentyMb);
    probe.run([&] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); },
              [&] { return probe.painted(); });
    std::printf("former field: paste 20 MB: first paint %.1f ms, longest hold %.1f ms\n",
                probe.firstPaintMs(), probe.longestMs());
    QApplication::clipboard()->clear();

    const Keystrokes keys =
        typeAt(edit, edit->viewport(), spreadOffsets(twentyMb.size(), 5), [edit](qsizetype offset) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(int(offset));
            edit->setTextCursor(cursor);
        });
    std::printf("former field: one keystroke + repaint in 20 MB: median %.2f ms, worst %.2f ms\n",
                keys.median, keys.worst);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    std::printf("former field: select all + copy of 20 MB: %.1f ms\n", clock.nsecsElapsed() / 1e6);

    edit->setPlainText(minifiedLine(400'000));
    QApplication::processEvents();
    const Keystrokes line =
        typeAt(edit, edit->viewport(), {200'000, 200'001, 200'003}, [edit](qsizetype offset) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(int(offset));
            edit->setTextCursor(cursor);
        });
    std::printf("former field: one keystroke + repaint in the middle of a 400,000-unit line: median %.1f ms, "
                "worst %.1f ms\n",
                line.median, line.worst);
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "old")
        formerFieldFigures();
    else
        newEditorFigures(argc > 1 && QByteArray(argv[1]) == "paste");
    return 0;
}
