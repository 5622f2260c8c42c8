/*
 * Checks how cron expressions are parsed, described in English and turned into run times. Most
 * tests are tables: each row gives an expression, with or without a seconds field, and the exact
 * text, values or dates expected from CronSchedule. The run-time tests also change the time zone
 * of the process, which is shared state, so it is put back to UTC after each test. The rows for
 * clock changes fix what happens to wall-clock times that are skipped or repeated.
 */
#include "core/cron/CronSchedule.h"
#include "core/errors/ToolException.h"

#include <QTest>

#include <ctime>

using namespace dexaro;

namespace {

// Sets the zone for the whole process. The C library keeps its own copy of TZ, so tzset is needed
// to make it read the new value. The setting lasts until the next call.
void useTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Returns the message of a failed parse, or an empty string when the expression is accepted, so a
// row that should fail can't pass by parsing.
QString parseError(const QString &expression, bool withSeconds)
{
    try {
        CronSchedule::parse(expression, withSeconds);
    } catch (const ToolException &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestCronSchedule : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each table row, even when a check has failed and left
    // the test early, so no zone leaks into the next one.
    void cleanup() { useTimeZone("UTC"); }

    void describe_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("withSeconds");
        QTest::addColumn<QString>("description");
        QTest::newRow("every 5 minutes") << "*/5 * * * *" << false << "Every 5 minutes";
        QTest::newRow("weekday mornings") << "0 9 * * 1-5" << false << "At 09:00, on Monday through Friday";
        QTest::newRow("minute of every hour") << "30 * * * *" << false << "At minute 30 of every hour";
        // With both day fields restricted, cron runs when either one matches, hence "or" and not
        // "and".
        QTest::newRow("day or weekday")
            << "0 0 13 * 5" << false << "At 00:00, on day 13 of the month or on Friday";
        QTest::newRow("minute list") << "15,45 * * * *" << false << "At minutes 15 and 45 of every hour";
        // The range includes the whole of hour 17, so its end reads 17:59, although with minute 0
        // the last run is at 17:00.
        QTest::newRow("hour range") << "0 9-17 * * *" << false << "At minute 0, between 09:00 and 17:59";
        QTest::newRow("new year") << "0 0 1 1 *" << false << "At 00:00, on day 1 of the month, in January";
        QTest::newRow("stepped range") << "0-30/5 * * * *" << false << "Every 5 minutes from 0 through 30";
        QTest::newRow("every 10 seconds") << "*/10 * * * * *" << true << "Every 10 seconds";
        QTest::newRow("second 0") << "0 * * * * *" << true << "At second 0 of every minute";
        QTest::newRow("time with seconds") << "30 0 9 * * *" << true << "At 09:00:30";
        QTest::newRow("every minute") << "* * * * *" << false << "Every minute";
        QTest::newRow("every second") << "* * * * * *" << true << "Every second";
        // A seconds field of 0 is left out once the minute is restricted. With every minute
        // selected it is spelled out, as in the row named "second 0".
        QTest::newRow("second 0 is implied") << "0 30 * * * *" << true << "At minute 30 of every hour";
        QTest::newRow("one hour") << "*/15 3 * * *" << false << "Every 15 minutes, during hour 3";
        // The description follows the sorted values, not the order in which they were typed.
        QTest::newRow("hour list sorted")
            << "0 17,8,12 * * *" << false << "At minute 0, during hours 8, 12 and 17";
        QTest::newRow("stepped hours") << "0 */2 * * *" << false << "At minute 0, every 2 hours";
        QTest::newRow("hour mix") << "0 1-3,5 * * *" << false
                                  << "At minute 0, during hours 1 through 3 and 5";
        QTest::newRow("weekday names") << "0 8 * * sat,SUN" << false << "At 08:00, on Saturday and Sunday";
        QTest::newRow("seven is Sunday") << "0 8 * * 7" << false << "At 08:00, on Sunday";
        QTest::newRow("month range") << "0 0 1 JAN-MAR *" << false
                                     << "At 00:00, on day 1 of the month, in January through March";
        QTest::newRow("days of month")
            << "0 12 1,15 * *" << false << "At 12:00, on days 1 and 15 of the month";
        QTest::newRow("minute range") << "0-10 * * * *" << false << "Minutes 0 through 10";
        // Steps start at 59 and the next value, 74, is past the end of the field. One value
        // remains, so it reads like a plain minute.
        QTest::newRow("stepped single value") << "59/15 * * * *" << false << "At minute 59 of every hour";
        QTest::newRow("macro") << "@weekly" << false << "At 00:00, on Sunday";
    }

    void describe()
    {
        QFETCH(QString, expression);
        QFETCH(bool, withSeconds);
        QFETCH(QString, description);
        QCOMPARE(CronSchedule::parse(expression, withSeconds).describe(), description);
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("withSeconds");
        QTest::addColumn<QString>("message");
        // Surrounding spaces are dropped first, so blank input counts as no expression, not as a
        // wrong number of fields.
        QTest::newRow("empty") << "   " << false << "Enter a cron expression";
        // This message has its own lower-case spelling of the macro, while the one for an unknown
        // macro quotes what was typed.
        QTest::newRow("reboot") << "@REBOOT" << false
                                << "@reboot runs once at startup, so it has no schedule to show";
        QTest::newRow("unknown macro") << "@Often" << false
                                       << "Unknown macro @Often. Supported: @yearly, @annually, @monthly, "
                                          "@weekly, @daily, @midnight, @hourly";
        // The advice about the seconds setting appears only when the count would fit the other
        // mode: six fields without seconds, or five with them. Four fields fit neither, so that
        // row has no advice.
        QTest::newRow("six without seconds") << "* * * * * *" << false
                                             << "Expected 5 fields (minute, hour, day of month, month, day "
                                                "of week), found 6. Turn on “Include "
                                                "seconds” for 6-field expressions.";
        QTest::newRow("five with seconds") << "* * * * *" << true
                                           << "Expected 6 fields (second, minute, hour, day of month, month, "
                                              "day of week), found 5. Turn off "
                                              "“Include seconds” for 5-field expressions.";
        QTest::newRow("four fields")
            << "* * * *" << false
            << "Expected 5 fields (minute, hour, day of month, month, day of week), found 4.";
        QTest::newRow("empty item") << "1,,2 * * * *" << false << "Minute: empty item in \"1,,2\"";
        QTest::newRow("trailing comma") << "* * 1, * *" << false << "Day of month: empty item in \"1,\"";
        QTest::newRow("backwards") << "5-1 * * * *" << false << "Minute: range 5-1 goes backwards";
        QTest::newRow("step zero") << "*/0 * * * *" << false << "Minute: step must be at least 1";
        // The sign is read as part of the number, so -2 gets the same message as 0 and not "is not
        // a number".
        QTest::newRow("negative step") << "*/-2 * * * *" << false << "Minute: step must be at least 1";
        QTest::newRow("step not a number") << "*/x * * * *" << false << "Minute: step \"x\" is not a number";
        QTest::newRow("two slashes") << "*/2/3 * * * *" << false
                                     << "Minute: \"*/2/3\" has more than one \"/\"";
        QTest::newRow("question mark in hour")
            << "0 ? * * *" << false << "Hour: \"?\" is only allowed for day of month and day of week";
        QTest::newRow("out of range") << "60 * * * *" << false << "Minute: 60 is out of range (0–59)";
        // Fields that accept names list them in the allowed range; the minute and day of month
        // messages give numbers alone.
        QTest::newRow("month out of range")
            << "0 0 1 13 *" << false << "Month: 13 is out of range (1–12 or JAN–DEC)";
        QTest::newRow("day zero") << "0 0 0 * *" << false << "Day of month: 0 is out of range (1–31)";
        // Month names aren't understood in the hour field, and the L in JUL then leads to the
        // Quartz message. A word without L, W or #, such as abc, is reported as an invalid value.
        QTest::newRow("JUL in hours")
            << "0 JUL * * *" << false
            << "Hour: \"JUL\" uses a Quartz extension (L, W or #), which isn't supported";
        QTest::newRow("nth weekday")
            << "0 0 * * 5#3" << false
            << "Day of week: \"5#3\" uses a Quartz extension (L, W or #), which isn't "
               "supported";
        QTest::newRow("last day")
            << "0 0 L * *" << false
            << "Day of month: \"L\" uses a Quartz extension (L, W or #), which isn't supported";
        QTest::newRow("not a value") << "abc * * * *" << false
                                     << "Minute: \"abc\" is not a valid value (0–59)";
        QTest::newRow("open range") << "1- * * * *" << false << "Minute: \"1-\" is not a valid range";
        // The step is split off before the range is read, leaving -5, a range with no lower bound.
        // The message still quotes the whole item.
        QTest::newRow("leading dash with step")
            << "-5/2 * * * *" << false << "Minute: \"-5/2\" is not a valid range";
        QTest::newRow("three bounds") << "1-2-3 * * * *" << false << "Minute: \"1-2-3\" is not a valid range";
        // Twenty digits don't fit in 64 bits, so the text can't be read as a number and is called
        // invalid, whereas 60 can be read and is called out of range.
        QTest::newRow("huge number") << "99999999999999999999 * * * *" << false
                                     << "Minute: \"99999999999999999999\" is not a valid value (0–59)";
        QTest::newRow("seconds field") << "61 * * * * *" << true << "Second: 61 is out of range (0–59)";
    }

    void parseErrors()
    {
        QFETCH(QString, expression);
        QFETCH(bool, withSeconds);
        QFETCH(QString, message);
        QCOMPARE(parseError(expression, withSeconds), message);
    }

    // The field column holds the enum value as an int, and selectedValues casts it back to index
    // the schedule.
    void selectedValues_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("field");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("any");
        const int minute = int(CronField::minute);
        const int weekday = int(CronField::dayOfWeek);
        const int month = int(CronField::month);
        QTest::newRow("stepped range") << "1-5/2 * * * *" << minute << QList<int>{1, 3, 5} << false;
        // A start with a step but no end runs to the end of the field: 5, 25 and 45, as 65 is past
        // 59.
        QTest::newRow("start with step") << "5/20 * * * *" << minute << QList<int>{5, 25, 45} << false;
        // Numbers may have a sign or a hexadecimal prefix: 0x1e is 30. The values come back in
        // ascending order, so 7 is first.
        QTest::newRow("hexadecimal and sign") << "0x1e,+7 * * * *" << minute << QList<int>{7, 30} << false;
        // The step is the largest signed 64-bit number, so 0 is the one value left in range.
        QTest::newRow("huge step") << "*/9223372036854775807 * * * *" << minute << QList<int>{0} << false;
        // A step of 1 leaves nothing out, so the field counts as unrestricted, just like a plain
        // star.
        QTest::newRow("star step 1 is any") << "*/1 * * * *" << minute << QList<int>{} << true;
        QTest::newRow("weekday star") << "* * * * *" << weekday << QList<int>{0, 1, 2, 3, 4, 5, 6} << true;
        QTest::newRow("weekday question mark")
            << "* * * * ?" << weekday << QList<int>{0, 1, 2, 3, 4, 5, 6} << true;
        // Both numbers mean Sunday. 7 is stored as 0 and the duplicate disappears.
        QTest::newRow("seven and zero") << "* * * * 0,7" << weekday << QList<int>{0} << false;
        // Steps run up to 7 before 7 is folded to 0: 1, 3, 5 and 7 become 0, 1, 3 and 5. Stopping
        // at 6 would lose Sunday.
        QTest::newRow("weekday step runs to 7")
            << "* * * * 1/2" << weekday << QList<int>{0, 1, 3, 5} << false;
        QTest::newRow("weekday names") << "* * * * mon-FRI" << weekday << QList<int>{1, 2, 3, 4, 5} << false;
        QTest::newRow("month names") << "* * * Jan-mar *" << month << QList<int>{1, 2, 3} << false;
    }

    void selectedValues()
    {
        QFETCH(QString, expression);
        QFETCH(int, field);
        QFETCH(QList<int>, values);
        QFETCH(bool, any);
        // The schedule must outlive the reference to its field.
        const CronSchedule schedule = CronSchedule::parse(expression, false);
        const CronFieldValue &value = schedule[CronField(field)];
        QCOMPARE(value.any(), any);
        if (!any)
            QCOMPARE(value.sorted(), values);
    }

    void macros_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("withSeconds");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("daily") << "@daily" << false << "0 0 * * *";
        // With seconds on, the expansion gains a leading 0 so that it has the six fields the
        // parser expects. Case and surrounding spaces don't matter.
        QTest::newRow("daily with seconds") << " @Daily " << true << "0 0 0 * * *";
        QTest::newRow("yearly upper case") << "@YEARLY" << false << "0 0 1 1 *";
        QTest::newRow("hourly") << "@hourly" << false << "0 * * * *";
        // Text that isn't a macro comes back trimmed but otherwise unchanged.
        QTest::newRow("plain text trimmed") << "  1 2 3 4 5 " << false << "1 2 3 4 5";
    }

    void macros()
    {
        QFETCH(QString, expression);
        QFETCH(bool, withSeconds);
        QFETCH(QString, expanded);
        QCOMPARE(CronSchedule::expand(expression, withSeconds), expanded);
        const CronSchedule fromMacro = CronSchedule::parse(expression, withSeconds);
        const CronSchedule fromFields = CronSchedule::parse(expanded, withSeconds);
        // Parsing the macro directly must select the same values as parsing its expansion, in each
        // field.
        for (CronField field : cronField::all())
            QCOMPARE(fromMacro[field].sorted(), fromFields[field].sorted());
    }

    // When day of month and weekday are both restricted, one match is enough; when one is
    // unrestricted, the other decides alone. The month must match in either case.
    void matchesDay_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("matches");
        // 2026-02-13 is a Friday, 2026-02-20 a Friday, 2026-02-14 a Saturday.
        QTest::newRow("both restricted, day") << "0 0 13 * 1" << QDate(2026, 2, 13) << true;
        QTest::newRow("both restricted, weekday") << "0 0 13 * 5" << QDate(2026, 2, 20) << true;
        QTest::newRow("both restricted, neither") << "0 0 13 * 5" << QDate(2026, 2, 14) << false;
        QTest::newRow("only weekday restricted") << "0 0 * * 5" << QDate(2026, 2, 14) << false;
        QTest::newRow("only day restricted") << "0 0 14 * *" << QDate(2026, 2, 14) << true;
        // The question mark must count as unrestricted. Treated as a list of all seven weekdays,
        // it would satisfy the either-or rule on each date and the 13 would have no effect.
        QTest::newRow("day restricted, weekday any via ?") << "0 0 13 * ?" << QDate(2026, 2, 20) << false;
        QTest::newRow("wrong month") << "0 0 * 3 *" << QDate(2026, 2, 14) << false;
        // QDate numbers Sunday as 7 while the schedule stores it as 0, so the lookup has to
        // convert between them.
        QTest::newRow("Sunday as 7") << "0 0 * * 7" << QDate(2026, 2, 15) << true;
    }

    void matchesDay()
    {
        QFETCH(QString, expression);
        QFETCH(QDate, date);
        QFETCH(bool, matches);
        QCOMPARE(CronSchedule::parse(expression, false).matchesDay(date), matches);
    }

    // Runs are compared both as instants and as the wall-clock time of the zone.
    void nextRuns_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("withSeconds");
        QTest::addColumn<QString>("start"); // local wall-clock time, with milliseconds
        QTest::addColumn<QStringList>("runs");

        // The first run is the next whole second after 30.5, and results carry no milliseconds.
        QTest::newRow("every second, fraction dropped")
            << QByteArray("UTC") << "* * * * * *" << true << "2026-05-04T10:15:30.500"
            << QStringList{"2026-05-04T10:15:31Z", "2026-05-04T10:15:32Z"};
        // Runs come strictly after the start, so a start exactly at 10:30 gives the next day
        // first.
        QTest::newRow("exactly at run time")
            << QByteArray("UTC") << "30 10 * * *" << false << "2026-05-04T10:30:00.000"
            << QStringList{"2026-05-05T10:30:00Z", "2026-05-06T10:30:00Z"};
        // 13 February and 13 March are Fridays too. They match both fields but appear once each.
        QTest::newRow("day or weekday")
            << QByteArray("UTC") << "0 0 13 * 5" << false << "2026-02-01T00:00:00.000"
            << QStringList{"2026-02-06T00:00:00Z", "2026-02-13T00:00:00Z", "2026-02-20T00:00:00Z",
                           "2026-02-27T00:00:00Z", "2026-03-06T00:00:00Z", "2026-03-13T00:00:00Z"};
        // Months without a 31st are passed over, not moved to their last day: April and June give
        // no run.
        QTest::newRow("month end rolls over")
            << QByteArray("UTC") << "59 23 31 * *" << false << "2026-04-01T00:00:00.000"
            << QStringList{"2026-05-31T23:59:00Z", "2026-07-31T23:59:00Z"};
        // The search has to cross more than two years without a match, then four more to the
        // second run.
        QTest::newRow("leap day") << QByteArray("UTC") << "0 12 29 2 *" << false << "2026-01-01T00:00:00.000"
                                  << QStringList{"2028-02-29T12:00:00Z", "2032-02-29T12:00:00Z"};
        // Clocks jump from 02:00 to 03:00 on 8 March, so 02:30 doesn't exist that day. The run is
        // dropped, not moved to 03:30.
        QTest::newRow("spring forward skips the gap")
            << QByteArray("America/New_York") << "30 2 * * *" << false << "2026-03-07T00:00:00.000"
            << QStringList{"2026-03-07T02:30:00-05:00", "2026-03-09T02:30:00-04:00"};
        // 02:00 is missing, yet the runs at 01:00 and 03:00 are just one hour apart in real time.
        QTest::newRow("spring forward, hourly")
            << QByteArray("America/New_York") << "0 * * * *" << false << "2026-03-08T00:30:00.000"
            << QStringList{"2026-03-08T01:00:00-05:00", "2026-03-08T03:00:00-04:00",
                           "2026-03-08T04:00:00-04:00"};
        // 01:30 happens twice on 1 November. The first, still at -04:00, is used and the repeat an
        // hour later is not.
        QTest::newRow("fall back runs once")
            << QByteArray("America/New_York") << "30 1 * * *" << false << "2026-10-31T12:00:00.000"
            << QStringList{"2026-11-01T01:30:00-04:00", "2026-11-02T01:30:00-05:00"};
        // The whole repeated hour is skipped, so an hour and a half of real time passes between
        // 01:30 at -04:00 and 02:00 at -05:00.
        QTest::newRow("fall back, every 30 minutes")
            << QByteArray("America/New_York") << "*/30 * * * *" << false << "2026-11-01T00:45:00.000"
            << QStringList{"2026-11-01T01:00:00-04:00", "2026-11-01T01:30:00-04:00",
                           "2026-11-01T02:00:00-05:00"};
        // The clock moves by only 30 minutes here, from 02:00 to 02:30, so code that assumes a
        // one-hour gap would go wrong.
        QTest::newRow("half-hour shift: gap")
            << QByteArray("Australia/Lord_Howe") << "15 2 * * *" << false << "2026-10-03T00:00:00.000"
            << QStringList{"2026-10-03T02:15:00+10:30", "2026-10-05T02:15:00+11:00"};
        // 02:30 is the first time after the gap and is a valid run; the end of the gap must not be
        // treated as part of it.
        QTest::newRow("half-hour shift: end of gap exists")
            << QByteArray("Australia/Lord_Howe") << "30 2 * * *" << false << "2026-10-03T12:00:00.000"
            << QStringList{"2026-10-04T02:30:00+11:00", "2026-10-05T02:30:00+11:00"};
    }

    void nextRuns()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, expression);
        QFETCH(bool, withSeconds);
        QFETCH(QString, start);
        QFETCH(QStringList, runs);
        // Must come before the start is parsed: that text has no offset, so it is read as local
        // time in the zone set here.
        useTimeZone(zone);
        const QDateTime from = QDateTime::fromString(start, Qt::ISODateWithMs);
        QVERIFY(from.isValid());
        QCOMPARE(from.timeSpec(), Qt::LocalTime);
        // Asks for as many runs as the row lists, so the row sets the length of the search.
        const QList<QDateTime> found =
            CronSchedule::parse(expression, withSeconds).nextRuns(from, int(runs.size()));
        QCOMPARE(found.size(), runs.size());
        for (qsizetype i = 0; i < runs.size(); ++i) {
            // The expected texts carry an offset or Z, so they name one instant whatever the
            // process zone is.
            const QDateTime expected = QDateTime::fromString(runs[i], Qt::ISODate);
            QVERIFY2(expected.isValid(), qPrintable(runs[i]));
            // The instant tells the two passes of a repeated hour apart, which show the same
            // wall-clock time.
            QCOMPARE(found[i].toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
            // The first 19 characters are the date and time without the offset. This shows that
            // the result is expressed in the zone of the row.
            QCOMPARE(found[i].toString(u"yyyy-MM-ddTHH:mm:ss"), runs[i].left(19));
        }
    }

    void runsFollowTheStartsZone()
    {
        // The process zone differs from that of the start on purpose: a calculation that slipped
        // into local time would give 09:00 in New York, which is 13:00 UTC in June.
        useTimeZone("America/New_York");
        const QDateTime start(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        const QList<QDateTime> runs = CronSchedule::parse(QStringLiteral("0 9 * * *"), false).nextRuns(start);
        // Ten runs is the default count. The start at 12:00 is past 09:00, so they go from 2 June
        // to 11 June.
        QCOMPARE(runs.size(), 10);
        QCOMPARE(runs.first(), QDateTime(QDate(2026, 6, 2), QTime(9, 0), Qt::UTC));
        QCOMPARE(runs.first().timeSpec(), Qt::UTC);
        QCOMPARE(runs.last(), QDateTime(QDate(2026, 6, 11), QTime(9, 0), Qt::UTC));
    }

    // These expressions parse without error, since each field is in range by itself; it is the day
    // and month together that never occur.
    void neverRunning_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("30 February") << "0 0 30 2 *";
        QTest::newRow("31 April") << "0 0 31 4 *";
    }

    void neverRunning()
    {
        QFETCH(QString, expression);
        const CronSchedule schedule = CronSchedule::parse(expression, false);
        // The search must give up and return an empty list, not loop forever, yet look far enough
        // ahead to find the leap days in the nextRuns table.
        QVERIFY(schedule.nextRuns(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)).isEmpty());
    }
};

// Runs the tests with a core application object but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestCronSchedule)
#include "tst_cron_schedule.moc"
