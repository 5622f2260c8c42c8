// The Regex Tester's pattern field as a user meets it: keys typed into the
// field through QTest, each followed by the run the page schedules. A 1 ms
// heartbeat timer measures the longest stretch the window's event loop was
// held (the freeze a user feels) while typing, for patterns of growing
// length, valid and with a syntax error whose column is searched for (the
// shortest failing prefix: one compile per token, on the UI thread).
// Run: QT_QPA_PLATFORM=offscreen build/bench/regex_view/bench_regex_view

#include "ui/kit/Kit.h"
#include "ui/regex_view/RegexView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace dexaro;

namespace {

struct Heartbeat
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;

    Heartbeat()
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { beat(); });
    }
    void beat()
    {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    void start()
    {
        clock.start();
        last = 0;
        longest = 0;
        timer.start();
    }
};

// `groups` groups of a typical shape, then `tail` typed key by key.
void typeAfter(RegexView &view, QLineEdit *pattern, int groups, const QString &tail, const char *label)
{
    QString head;
    for (int i = 0; i < groups; ++i)
        head += QStringLiteral("(?<g%1>[a-z]\\d{2,3}|x+?)\\s*").arg(i);
    pattern->setText(head);
    QTRY_VERIFY_WITH_TIMEOUT(!view.runPending(), 5000);
    QTest::qWait(50);

    Heartbeat heartbeat;
    heartbeat.start();
    QElapsedTimer typing;
    typing.start();
    qint64 slowestKey = 0;
    for (const QChar c : tail) {
        QElapsedTimer key;
        key.start();
        QTest::keyClick(pattern, c.toLatin1());
        slowestKey = std::max(slowestKey, key.elapsed());
        // Let the debounced run happen after every key, as for a slow typist.
        QTest::qWait(RegexView::debounceMs + 30);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!view.runPending(), 5000);
    QTest::qWait(50);
    heartbeat.timer.stop();
    std::printf("%-34s %6lld units  slowest key %4lld ms  longest hold %4lld ms  error: %s\n", label,
                static_cast<long long>(pattern->text().size()), static_cast<long long>(slowestKey),
                static_cast<long long>(heartbeat.longest),
                view.errorSpot() ? qPrintable(QStringLiteral("column %1").arg(view.errorSpot()->column))
                                 : (view.errorMessage() ? "(no column)" : "none"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    RegexView view;
    view.resize(1200, 800);
    view.show();
    QLineEdit *pattern = view.findChild<ValueField *>(QStringLiteral("pattern"))->edit();
    pattern->setFocus();
    for (const int groups : {5, 50, 200}) {
        typeAfter(view, pattern, groups, QStringLiteral("ab|cd"),
                  qPrintable(QStringLiteral("%1 groups, valid").arg(groups)));
        typeAfter(view, pattern, groups, QStringLiteral("(ab|cd"),
                  qPrintable(QStringLiteral("%1 groups, unterminated group").arg(groups)));
        typeAfter(view, pattern, groups, QStringLiteral("a{3,1}"),
                  qPrintable(QStringLiteral("%1 groups, quantifier out of order").arg(groups)));
    }
    return 0;
}
