/*
 * Checks when and where a live computation runs: at once for small inputs, and on a worker after a
 * pause for inputs from backgroundThreshold up. A test changes the input, triggers update() or
 * setDependencies(), and then reads result(). Small inputs can be compared straight away, while
 * large ones need the QTRY macros, which keep the event loop turning until the timer has fired and
 * the worker's answer has arrived. The run counter in Fixture tells a fresh computation from a
 * kept or skipped one.
 */
#include "core/errors/ToolException.h"
#include "ui/kit/editor/TextController.h"
#include "ui/kit/live/LiveCompute.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <stdexcept>

using namespace dexaro;

namespace {

// A live computation over one text whose runs are counted.
struct Fixture
{
    QString input;
    // Shared by copy with the compute function, so the counter stays alive even if a worker is
    // still running when the Fixture goes away. It is atomic because the UI thread reads it while
    // a worker may write it.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    // Cleared by a test to hold a background computation inside the task.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(true);
    // This initializer copies runs and open, so both must be declared above it. The input is read
    // through this at the time of the call, so a computation sees the text set last.
    LiveCompute<int> live{[this] { return QStringList{input}; },
                          [runs = runs, open = open](const QStringList &inputs) {
                              ++*runs;
                              // Only inputs of background size wait here. A small input is
                              // computed on the UI thread, the same thread that would have to open
                              // the gate, so waiting there would hang the test.
                              while (!*open && inputs.value(0).size() >= LiveComputeBase::backgroundThreshold)
                                  QThread::yieldCurrentThread();
                              if (inputs.value(0).startsWith(u"fail"))
                                  throw ToolException(QStringLiteral("Bad input at line 1."));
                              return int(inputs.value(0).size());
                          }};

    void set(const QString &text)
    {
        input = text;
        live.update();
    }
};

} // namespace

class TestLive : public QObject
{
    Q_OBJECT

private slots:
    // The last two rows sit on either side of the edge: a text exactly as long as the threshold
    // already goes to the background.
    void thresholdDecidesWhereToCompute_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("background");
        QTest::newRow("one unit") << 1 << false;
        QTest::newRow("just below") << int(LiveComputeBase::backgroundThreshold - 1) << false;
        QTest::newRow("at threshold") << int(LiveComputeBase::backgroundThreshold) << true;
    }

    void thresholdDecidesWhereToCompute()
    {
        QFETCH(int, size);
        QFETCH(bool, background);
        Fixture f;
        QElapsedTimer clock;
        clock.start();
        f.set(QString(size, u'x'));
        if (!background) {
            // No text has size -1, so a missing value fails the comparison instead of passing as
            // some size.
            QCOMPARE(f.live.result().value.value_or(-1), size);
            QVERIFY(!f.live.result().busy);
            QCOMPARE(f.runs->load(), 1);
            return;
        }
        QVERIFY(f.live.result().busy);
        QVERIFY(!f.live.result().value);
        // The event loop has not turned since the update, so the pause cannot have ended and
        // nothing has run yet.
        QCOMPARE(f.runs->load(), 0);
        QTRY_COMPARE(f.live.result().value.value_or(-1), size);
        QVERIFY(!f.live.result().busy);
        // The clock started before the update, so the elapsed time covers the whole pause as well
        // as the computation.
        QVERIFY2(clock.elapsed() >= LiveComputeBase::delayMs, "background work starts after the pause");
    }

    // Ten updates with texts of 300001 to 300010 units come without a turn of the event loop
    // between them. Each one replaces the waiting one, so a single run sees the last text.
    void burstOfUpdatesComputesOnce()
    {
        Fixture f;
        QString text(300000, u'a');
        for (int i = 0; i < 10; ++i) {
            text += u'b';
            f.set(text);
        }
        QVERIFY(f.live.hasPendingTimer());
        QTRY_COMPARE(f.live.result().value.value_or(-1), int(text.size()));
        QCOMPARE(f.runs->load(), 1);
    }

    // The 3 computed from "abc" stays readable while the large text is pending, so a view has
    // something to show until 250000 replaces it.
    void busyKeepsPreviousValue()
    {
        Fixture f;
        f.set(QStringLiteral("abc"));
        f.set(QString(250000, u'x'));
        QVERIFY(f.live.result().busy);
        QCOMPARE(f.live.result().value.value_or(-1), 3);
        QTRY_COMPARE(f.live.result().value.value_or(-1), 250000);
    }

    void staleBackgroundResultIsDropped()
    {
        Fixture f;
        *f.open = false;
        // With the gate closed, the worker counts its run and then spins, which lets the test know
        // for certain that it is inside the computation.
        f.set(QString(250000, u'x'));
        // The worker is inside the computation; a newer update comes first.
        QTRY_COMPARE(f.runs->load(), 1);
        // Five units are below the threshold, so this is computed on the UI thread although the
        // gate is still closed.
        f.set(QStringLiteral("small"));
        QCOMPARE(f.live.result().value.value_or(-1), 5);
        // The spy is created after the small result has been announced, so any signal it records
        // could only come from the stale worker.
        QSignalSpy changes(&f.live, &LiveComputeBase::resultChanged);
        *f.open = true;
        // Waiting for the pool ends the computation, but its answer may still be queued for this
        // thread. The event calls below deliver it, so that the checks prove it was dropped and
        // not merely late.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(f.live.result().value.value_or(-1), 5);
        QCOMPARE(changes.count(), 0);
    }

    // An empty input also cancels the pending pause: no timer is left and the compute function is
    // never entered.
    void clearingGivesEmptyResultAtOnce()
    {
        Fixture f;
        f.set(QString(250000, u'x'));
        QVERIFY(f.live.result().busy);
        f.set(QString());
        QVERIFY(f.live.result().isEmpty());
        QVERIFY(!f.live.hasPendingTimer());
        QCOMPARE(f.runs->load(), 0);
    }

    // The padding of spaces keeps "fail" at the front, so the same failure is thrown once on the
    // UI thread and once on a worker.
    void failuresBecomeTheMessage_data()
    {
        QTest::addColumn<int>("padding");
        QTest::newRow("on the UI thread") << 0;
        QTest::newRow("on a worker") << int(LiveComputeBase::backgroundThreshold);
    }

    void failuresBecomeTheMessage()
    {
        QFETCH(int, padding);
        Fixture f;
        f.set(QStringLiteral("fail") + QString(padding, u' '));
        // Holds at once for the short row; for the long one it waits until the worker's exception
        // has come back.
        QTRY_VERIFY(!f.live.result().busy);
        QCOMPARE(f.live.result().error.value_or(QString()), QStringLiteral("Bad input at line 1."));
        QVERIFY(!f.live.result().value);
        QVERIFY(f.live.result().showsError());
    }

    void otherErrorsGiveTheirText()
    {
        // The explicit int return type is needed because a lambda that only throws would otherwise
        // return void.
        LiveCompute<int> live(
            [] { return QStringList{QStringLiteral("1")}; },
            [](const QStringList &) -> int { throw std::invalid_argument("not a number"); });
        live.update();
        QCOMPARE(live.result().error.value_or(QString()), QStringLiteral("not a number"));
    }

    void customEmptyTest()
    {
        Fixture f;
        // Replaces the test that decides whether there is anything to compute: three spaces are a
        // text, but trim to nothing, so the run count stays at 0.
        f.live.setIsEmpty([](const QStringList &inputs) { return inputs.value(0).trimmed().isEmpty(); });
        f.set(QStringLiteral("   "));
        QVERIFY(f.live.result().isEmpty());
        QCOMPARE(f.runs->load(), 0);
    }

    void dependenciesRestartOnlyOnChange()
    {
        Fixture f;
        // Sets the field directly instead of calling set(), so that setDependencies() alone starts
        // the computation.
        f.input = QString(250000, u'x');
        f.live.setDependencies({2});
        QTRY_COMPARE(f.runs->load(), 1);
        // The run is counted at the start of the computation, so a count of 1 does not yet mean
        // the result is there.
        QTRY_VERIFY(!f.live.result().busy);

        f.live.setDependencies({2});
        QVERIFY(!f.live.result().busy);
        QVERIFY(!f.live.hasPendingTimer());

        f.live.setDependencies({4});
        QVERIFY(f.live.result().busy);
        QTRY_COMPARE(f.runs->load(), 2);
    }

    // Unlike the large input above, a small one is computed again even when the dependencies are
    // equal, so two calls make two runs.
    void smallInputsRecomputeOnSameDependencies()
    {
        Fixture f;
        f.input = QStringLiteral("abc");
        f.live.setDependencies({1});
        f.live.setDependencies({1});
        QCOMPARE(f.runs->load(), 2);
    }

    // Inputs read straight from text controllers: small texts at once, large
    // ones as snapshots flattened on the worker, each exactly as typed.
    void sourcesGiveTheirTexts()
    {
        TextController left, right(u"R"_qs);
        // Filled inside the compute function, which runs on a worker for the large text. The test
        // therefore reads it again only once the result is no longer busy.
        auto seen = std::make_shared<QStringList>();
        LiveCompute<qsizetype> live(LiveComputeBase::Sources{&left, &right},
                                    [seen](const QStringList &inputs) {
                                        *seen = inputs;
                                        return inputs.value(0).size() + inputs.value(1).size();
                                    });
        live.setIsEmpty([](const QStringList &inputs) { return inputs.value(0).isEmpty(); });
        live.listen(&left, &TextController::textChanged); // already heard: no second update
        QSignalSpy updates(&live, &LiveComputeBase::resultChanged);
        left.setText(u"a\r\n"_qs);
        QCOMPARE(live.result().value.value_or(-1), 4);
        QCOMPARE(*seen, (QStringList{u"a\r\n"_qs, u"R"_qs}));
        // The source is both listed and listened to, yet one change of text gives one result.
        QCOMPARE(updates.size(), 1);

        left.setText(QString(LiveComputeBase::backgroundThreshold, u'x'));
        QVERIFY(live.result().busy);
        for (int i = 0; i < 3; ++i) // typing while the pause runs: one computation, of the newest text
            left.document()->replace(5, 5, u"\r"_qs, EditKind::typing);
        const QString expected = left.text();
        QTRY_VERIFY(!live.result().busy);
        QCOMPARE(seen->value(0), expected);
        // The extra 1 is the "R" of the right source, which did not change but is still part of
        // the inputs.
        QCOMPARE(live.result().value.value_or(-1), expected.size() + 1);

        left.clear();
        // The empty test set above looks at the left text only, so the remaining "R" does not
        // count.
        QVERIFY(live.result().isEmpty());
    }

    void setComputeSwapsTheFunction()
    {
        LiveCompute<QString> live([] { return QStringList{QStringLiteral("ab")}; },
                                  [](const QStringList &in) { return in.value(0); });
        live.update();
        QCOMPARE(live.result().value.value_or(QString()), QStringLiteral("ab"));
        // New dependencies come with the new function, and the result is there without another
        // update().
        live.setCompute([](const QStringList &in) { return in.value(0).toUpper(); }, {true});
        QCOMPARE(live.result().value.value_or(QString()), QStringLiteral("AB"));
    }

    void runInBackgroundCarriesFailures()
    {
        QFuture<int> ok = runInBackground([](const QStringList &in) { return int(in.size()); },
                                          {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(ok.result(), 2);
        QFuture<int> bad = runInBackground(
            [](const QStringList &) -> int { throw ToolException(QStringLiteral("Nope.")); }, {});
        try {
            bad.waitForFinished();
            QFAIL("the failure must reach the caller");
        } catch (...) {
            // The exception may arrive wrapped by the task, so it is unwrapped before its message
            // is read.
            QCOMPARE(errorMessage(unwrapTaskFailure(std::current_exception())), QStringLiteral("Nope."));
        }
    }
};

// The pause and the worker's answer both depend on the event loop of the application object made
// here.
QTEST_MAIN(TestLive)
#include "tst_live.moc"
