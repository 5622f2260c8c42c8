/*
 * Checks how Unix timestamps and ISO text become moments, and how moments are written as ISO 8601,
 * relative phrases and patterned dates. Tests whose result depends on the local zone set TZ and
 * call tzset before they touch a local time. That environment and the default locale belong to the
 * whole process, which is why these slots must not run in parallel. Relative phrases take the
 * current time as an argument, so they do not depend on when the test runs.
 */
#include "core/errors/ToolException.h"
#include "core/timestamp/DatePattern.h"
#include "core/timestamp/TimestampTools.h"

#include <QLocale>
#include <QTest>

#include <ctime>

using namespace dexaro;

class TestTimestampTools : public QObject
{
    Q_OBJECT

private slots:
    // The digits written in the number choose the unit: 1700000000.5 has 11 digits and is read as
    // seconds, while 1700000000.25 has 12 and is read as milliseconds, landing in January 1970.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("milliseconds");
        QTest::addColumn<QString>("iso");
        QTest::newRow("seconds") << "1700000000" << false << "2023-11-14T22:13:20.000Z";
        QTest::newRow("milliseconds") << "1700000000000" << true << "2023-11-14T22:13:20.000Z";
        QTest::newRow("12 digits are milliseconds") << "170000000000" << true << "1975-05-22T14:13:20.000Z";
        QTest::newRow("half a second") << "1700000000.5" << false << "2023-11-14T22:13:20.500Z";
        QTest::newRow("fraction counts as digits") << "1700000000.25" << true << "1970-01-20T16:13:20.000Z";
        QTest::newRow("exponent") << "1.7e9" << false << "2023-11-14T22:13:20.000Z";
        QTest::newRow("surrounding space") << "  1700000000 \n" << false << "2023-11-14T22:13:20.000Z";
        // Twelve digits always mean milliseconds, even where seconds would still be in range.
        QTest::newRow("12 digits of the last second") << "253402300799" << true << "1978-01-11T21:31:40.799Z";
        QTest::newRow("12 digits past the last second")
            << "253402300800" << true << "1978-01-11T21:31:40.800Z";
        QTest::newRow("last second of 9999") << "253402300799000" << true << "9999-12-31T23:59:59.000Z";
        // The value is twelve digits long, but the text has fewer, so it is read as seconds:
        // 253402300000 is 799 seconds before the last second of 9999, which gives 23:46:40.
        QTest::newRow("9999 in seconds, exponent") << "2.534023e11" << false << "9999-12-31T23:46:40.000Z";
        QTest::newRow("one before the epoch") << "-1" << false << "1969-12-31T23:59:59.000Z";
        // -0.0005 s is -0.5 ms; rounding away from zero gives -1 ms, the last millisecond of 1969.
        QTest::newRow("negative fraction") << "-0.0005" << false << "1969-12-31T23:59:59.999Z";
        QTest::newRow("rounding half away from zero") << "0.0005" << false << "1970-01-01T00:00:00.001Z";
        QTest::newRow("far past") << "-62135596800" << false << "0001-01-01T00:00:00.000Z";
        // ISO 8601 has a year zero, meaning 1 BC, and QDate has none, so before year 1 the ISO
        // year differs by one from QDate's.
        QTest::newRow("year zero") << "-62167219200" << false << "0000-01-01T00:00:00.000Z";
        QTest::newRow("before year zero") << "-62198755200" << false << "-0001-01-01T00:00:00.000Z";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, milliseconds);
        QFETCH(QString, iso);
        const TimestampResult result = TimestampTools::parse(text);
        QCOMPARE(result.milliseconds, milliseconds);
        QCOMPARE(result.utc.timeSpec(), Qt::UTC);
        QCOMPARE(TimestampTools::iso8601(result.utc), iso);
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString notNumeric = QStringLiteral("Enter a numeric Unix timestamp.");
        const QString outOfRange = QStringLiteral("Timestamp is out of the supported range.");
        QTest::newRow("letters") << "abc" << notNumeric;
        QTest::newRow("empty") << "" << notNumeric;
        QTest::newRow("trailing garbage") << "1700000000x" << notNumeric;
        // Number parsers commonly accept inf and nan, so they need a refusal of their own. 1e400
        // is beyond a double and counts as not numeric, while 1e300 still fits one and gets the
        // range message.
        QTest::newRow("infinity") << "inf" << notNumeric;
        QTest::newRow("not a number") << "nan" << notNumeric;
        QTest::newRow("overflowing double") << "1e400" << notNumeric;
        QTest::newRow("after 9999") << "3e11" << outOfRange;
        QTest::newRow("before -9999") << "-3e11" << outOfRange;
        // The upper limit is the whole second 23:59:59.000, so 253402300799000 is accepted above
        // and one millisecond more is not.
        QTest::newRow("a millisecond past the last second") << "253402300799001" << outOfRange;
        QTest::newRow("exponent far out") << "1e300" << outOfRange;
    }

    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // QFAIL ends the test if parse returns normally, so a missing exception cannot pass
        // unnoticed.
        try {
            TimestampTools::parse(text);
            QFAIL("no error");
        } catch (const ToolException &error) {
            QCOMPARE(error.message(), message);
        }
    }

    void relative_data()
    {
        QTest::addColumn<qint64>("offsetMs"); // moment minus now
        QTest::addColumn<QString>("text");
        // Below 45 seconds in either direction the text is "just now". From there minutes are
        // rounded, so 89 s is 1 minute and 90 s is 2.
        QTest::newRow("30 s ago") << -30000LL << "just now";
        QTest::newRow("44.9 s ahead") << 44900LL << "just now";
        QTest::newRow("45 s ago") << -45000LL << "1 minute ago";
        QTest::newRow("89 s ahead") << 89000LL << "in 1 minute";
        QTest::newRow("90 s ahead") << 90000LL << "in 2 minutes";
        // Rounding does not carry into the next unit: 3599 s is 59.98 minutes but stays at 59, and
        // the hour begins at 3600 s. The rows for 23.6 hours and 29.9 days behave alike.
        QTest::newRow("3599 s ago") << -3599000LL << "59 minutes ago";
        QTest::newRow("3600 s ahead") << 3600000LL << "in 1 hour";
        QTest::newRow("23.6 h ahead") << 85000000LL << "in 23 hours";
        QTest::newRow("one day ago") << -86400000LL << "1 day ago";
        QTest::newRow("29.9 days ahead") << 2591999000LL << "in 29 days";
        QTest::newRow("30 days ahead") << 2592000000LL << "in 1 month";
        // Just short of a year the count stops at 11 months; 548 days is slightly over 1.5 years
        // and rounds to 2.
        QTest::newRow("364 days ago") << -31449600000LL << "11 months ago";
        QTest::newRow("400 days ahead") << 34560000000LL << "in 1 year";
        QTest::newRow("548 days ago") << -47347200000LL << "2 years ago";
    }

    void relative()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 3, 8), QTime(12, 0, 0, 250), Qt::UTC);
        QCOMPARE(TimestampTools::relative(now.addMSecs(offsetMs), now), text);
        // The same two moments in local time must give the same text, whatever zone the machine
        // uses.
        QCOMPARE(TimestampTools::relative(now.addMSecs(offsetMs).toLocalTime(), now.toLocalTime()), text);
    }

    void secondsAndMilliseconds_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("positive fraction") << 1700000000999LL << 1700000000LL;
        // -1.5 s gives -1, as integer division does; a floor would give -2.
        QTest::newRow("negative fraction toward zero") << -1500LL << -1LL;
    }

    void secondsAndMilliseconds()
    {
        QFETCH(qint64, msecs);
        QFETCH(qint64, seconds);
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        QCOMPARE(TimestampTools::seconds(moment), seconds);
        QCOMPARE(TimestampTools::milliseconds(moment), msecs);
    }

    // Formatting follows en_US and the date-time's own wall clock, never the
    // system locale or ICU's idea of the zone.
    void datePatterns_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("local, New York")
            << QByteArray("America/New_York") << 1700000000000LL << "EEEE, d MMMM y, HH:mm:ss"
            << "Tuesday, 14 November 2023, 17:13:20";
        QTest::newRow("local, Lord Howe")
            << QByteArray("Australia/Lord_Howe") << 1700000000000LL << "EEE, d MMM y  HH:mm:ss"
            << "Wed, 15 Nov 2023  09:13:20";
        // Proleptic means the Gregorian rules are extended back before 1582. Under the Julian
        // calendar this moment would read 27 December 999.
        QTest::newRow("early year, proleptic") << QByteArray("UTC") << -30610224000000LL << "EEE, d MMM yyyy"
                                               << "Wed, 1 Jan 1000";
        // Before year 1 the era follows the year, so 1200 BC never reads as AD 1200.
        QTest::newRow("1200 BC (ISO year -1199)")
            << QByteArray("UTC") << QDateTime(QDate(-1200, 2, 15), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()
            << "EEEE, d MMMM y, HH:mm:ss"
            << "Thursday, 15 February 1200 BC, 00:00:00";
        // QDate's year -1 is 1 BC, which is ISO year 0. The era is inserted right after the year,
        // ahead of the time.
        QTest::newRow("1 BC (ISO year 0), short pattern")
            << QByteArray("UTC") << QDateTime(QDate(-1, 12, 31), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch()
            << "EEE, d MMM y  HH:mm:ss"
            << "Sun, 31 Dec 1 BC  23:00:00";
        QTest::newRow("AD 1 unchanged")
            << QByteArray("UTC") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()
            << "EEE, d MMM y"
            << "Mon, 1 Jan 1";
        QTest::newRow("era already in the pattern")
            << QByteArray("UTC") << QDateTime(QDate(-44, 3, 15), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()
            << "d MMM y G"
            << "15 Mar 44 BC";
    }

    void datePatterns()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, msecs);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        qputenv("TZ", zone);
        // The C library caches the zone, so a changed TZ takes reliable effect after tzset.
        tzset();
        // With a German default, a formatter that followed the default locale would print Dienstag
        // instead of Tuesday and fail.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
        QCOMPARE(datePattern::format(local, pattern), text);
        QLocale::setDefault(QLocale::c());
    }

    // Wall-clock times the local clocks skip move forward across the gap.
    void localDateTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("wall"); // the fields asked for, written as UTC
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("local");
        // The fields are held as UTC, where no hour is missing, so a local gap cannot alter them
        // before the test runs.
        const auto wall = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        // The time is read with the offset from before the gap: 02:30 at UTC-5 is 07:30 UTC, which
        // the clocks then show at UTC-4 as 03:30.
        QTest::newRow("New York, in the gap")
            << QByteArray("America/New_York") << wall(2026, 3, 8, 2, 30) << true << "2026-03-08T07:30:00.000Z"
            << "2026-03-08T03:30:00";
        QTest::newRow("New York, gap start")
            << QByteArray("America/New_York") << wall(2026, 3, 8, 2, 0) << true << "2026-03-08T07:00:00.000Z"
            << "2026-03-08T03:00:00";
        QTest::newRow("New York, just before") << QByteArray("America/New_York") << wall(2026, 3, 8, 1, 59)
                                               << false << "2026-03-08T06:59:00.000Z"
                                               << "2026-03-08T01:59:00";
        // The end of the gap is a real time and not skipped, and it names the same moment as the
        // skipped 02:00 above.
        QTest::newRow("New York, after")
            << QByteArray("America/New_York") << wall(2026, 3, 8, 3, 0) << false << "2026-03-08T07:00:00.000Z"
            << "2026-03-08T03:00:00";
        QTest::newRow("Berlin, in the gap")
            << QByteArray("Europe/Berlin") << wall(2026, 3, 29, 2, 30) << true << "2026-03-29T01:30:00.000Z"
            << "2026-03-29T03:30:00";
        // This gap is 30 minutes, so adding a fixed hour would be wrong: 02:15 at UTC+10:30 is
        // 15:45 UTC the day before, shown as 02:45 at UTC+11.
        QTest::newRow("Lord Howe, half-hour gap")
            << QByteArray("Australia/Lord_Howe") << wall(2026, 10, 4, 2, 15) << true
            << "2026-10-03T15:45:00.000Z"
            << "2026-10-04T02:45:00";
    }
    void localDateTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, wall);
        QFETCH(bool, skipped);
        QFETCH(QString, utc);
        QFETCH(QString, local);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(TimestampTools::isSkippedLocally(wall.date(), wall.time()), skipped);
        // localDateTime shifts a skipped time and returns a valid moment, while fromIso8601 below
        // refuses the same fields and suggests the shifted time.
        const QDateTime moment = TimestampTools::localDateTime(wall.date(), wall.time());
        QVERIFY(moment.isValid());
        QCOMPARE(TimestampTools::iso8601(moment), utc);
        QCOMPARE(moment.toLocalTime().toString(Qt::ISODate), local);
        const QString iso = wall.toString("yyyy-MM-ddTHH:mm:ss");
        if (skipped) {
            try {
                TimestampTools::fromIso8601(iso);
                QFAIL("a skipped local time was read");
            } catch (const ToolException &e) {
                QCOMPARE(e.message(), QString("The local time %1 does not exist: the clocks skip it. "
                                              "Did you mean %2?")
                                          .arg(iso, local));
            }
        } else {
            QCOMPARE(TimestampTools::fromIso8601(iso), moment);
        }
        // With an offset the text is a moment whatever the local clock does.
        QCOMPARE(TimestampTools::fromIso8601(iso + "Z"), wall);
        // Text that is no date gives an invalid QDateTime instead of an exception, so callers of
        // fromIso8601 have to handle both outcomes.
        QVERIFY(!TimestampTools::fromIso8601("2026-02-30T02:30:00").isValid());
        QVERIFY(!TimestampTools::fromIso8601("yesterday").isValid());
        qputenv("TZ", previous);
        tzset();
    }

    void datePatternOfUtcTime()
    {
        // The result shows the value's own fields, 09:05, whatever the local zone is.
        const QDateTime utc(QDate(2026, 12, 15), QTime(9, 5), Qt::UTC);
        QCOMPARE(datePattern::format(utc, QStringLiteral("EEE, d MMM yyyy  HH:mm")),
                 QStringLiteral("Tue, 15 Dec 2026  09:05"));
        QCOMPARE(datePattern::format(QDate(1900, 1, 1), QStringLiteral("EEEE, d MMMM y")),
                 QStringLiteral("Monday, 1 January 1900"));
    }
};

QTEST_GUILESS_MAIN(TestTimestampTools)
#include "tst_timestamp_tools.moc"
