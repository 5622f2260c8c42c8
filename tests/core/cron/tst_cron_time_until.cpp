/*
 * Pins the phrase cronTimeUntil gives for the gap between now and a run: the table supplies a gap
 * in milliseconds and the exact text expected for it.
 */
#include "core/cron/CronTimeUntil.h"

#include <QTest>

using namespace dexaro;

class TestCronTimeUntil : public QObject
{
    Q_OBJECT

private slots:
    void timeUntil_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << 30000LL << "in 30 s";
        QTest::newRow("59.9 s rounds down") << 59999LL << "in 59 s";
        QTest::newRow("one minute") << 60000LL << "in 1 min";
        QTest::newRow("59 min 59 s") << 3599000LL << "in 59 min";
        QTest::newRow("90 minutes") << 5400000LL << "in 1 h 30 min";
        QTest::newRow("47 h 59 min") << (47 * 3600 + 59 * 60) * 1000LL << "in 47 h 59 min";
        QTest::newRow("48 hours") << 48 * 3600 * 1000LL << "in 2 days";
        QTest::newRow("71 hours") << 71 * 3600 * 1000LL << "in 2 days";
        QTest::newRow("clock went past the run") << -5000LL << "in 0 s";
    }

    void timeUntil()
    {
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        // The 400 ms matter: with a gap of 59999 ms, comparing whole seconds alone would see 60 s
        // and give "in 1 min" instead of "in 59 s".
        const QDateTime now(QDate(2026, 3, 8), QTime(1, 30, 0, 400), Qt::UTC);
        QCOMPARE(cronTimeUntil(now.addMSecs(msecs), now), text);
    }
};

QTEST_GUILESS_MAIN(TestCronTimeUntil)
#include "tst_cron_time_until.moc"
