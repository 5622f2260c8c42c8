// Timings of the page kit's large-text paths:
//  - TextRows for 100 MB (one linear pass),
//  - TextStats for 100 MB,
//  - a 50 MB paste into an InputPane until the read-only viewer shows,
//  - one keystroke into a 199,999-unit input of a TransformView (synchronous path).
// Run: QT_QPA_PLATFORM=offscreen build/bench/kit/bench_kit

#include "ui/kit/Kit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace dexaro;

namespace {

QString sampleText(qsizetype units)
{
    // Lines of varied length, some longer than a viewer row.
    const QString pattern =
        QStringLiteral("{\"id\": 12345, \"name\": \"caf\u00E9\", \"tags\": [\"a\", \"b\"]}\n") +
        QString(1500, u'x') + u'\n';
    QString text;
    text.reserve(units);
    while (text.size() + pattern.size() <= units)
        text += pattern;
    text += QString(units - text.size(), u'y');
    return text;
}

template <typename F> double bestOf(int runs, F &&f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        f();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    const QString hundredMb = sampleText(100'000'000);
    qsizetype rowCount = 0;
    const double rowsMs = bestOf(3, [&] { rowCount = TextRows::build(hundredMb).size(); });
    std::printf("TextRows::build, 100M units: %.1f ms (%lld rows)\n", rowsMs, qlonglong(rowCount));

    const double statsMs = bestOf(3, [&] { TextStats::compute(hundredMb); });
    std::printf("TextStats::compute, 100M units: %.1f ms\n", statsMs);

    {
        TextViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        const double openMs = bestOf(1, [&] {
            viewer.setText(hundredMb);
            viewer.grab();
        });
        std::printf("TextViewer open + first paint, 100M units: %.1f ms\n", openMs);
        const double scrollMs = bestOf(5, [&] {
            viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum() / 2);
            viewer.grab();
        });
        std::printf("TextViewer jump to the middle + paint: %.2f ms\n", scrollMs);
    }

    {
        const QString fiftyMb = sampleText(50'000'000);
        QWidget window;
        auto *controller = new TextController(&window);
        auto *pane = new InputPane(QStringLiteral("Input"), controller, {}, &window);
        pane->resize(900, 700);
        window.resize(900, 700);
        window.show();
        pane->editor()->setFocus();
        QApplication::clipboard()->setText(fiftyMb);
        QElapsedTimer clock;
        clock.start();
        pane->editor()->paste();
        QApplication::processEvents();
        pane->grab();
        std::printf("50 MB paste into an input pane until the viewer shows: %.1f ms (viewer: %s)\n",
                    clock.nsecsElapsed() / 1e6, pane->showsViewer() ? "yes" : "no");
    }

    {
        QWidget window;
        auto *controller = new TextController(sampleText(199'998), &window);
        auto *view = new TransformView(
            controller, [](const QString &t) { return t; }, {}, &window);
        view->resize(1200, 800);
        window.resize(1200, 800);
        window.show();
        QApplication::processEvents();
        view->inputPane()->editor()->setFocus();
        view->inputPane()->editor()->moveCursor(QTextCursor::End);
        const double keyMs = bestOf(5, [&] {
            QTest::keyClick(view->inputPane()->editor(), Qt::Key_A);
            QTest::keyClick(view->inputPane()->editor(), Qt::Key_Backspace);
        });
        std::printf("Keystroke pair at ~200K units (identity transform, sync): %.1f ms\n", keyMs);
    }
    return 0;
}
