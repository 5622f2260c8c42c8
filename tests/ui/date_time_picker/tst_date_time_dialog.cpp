/*
 * Checks the date and time dialog, both built directly and opened through showDateTimePicker,
 * which reports its result to a callback. The three time boxes are edited as text; stepping with
 * the arrow keys, leaving a box and pressing Done each have to turn that text into a value in
 * range, and the tests cover these paths separately. The date comes from the calendar, and the
 * heading follows it. A fixed opening value and a fixed clock keep the results the same on any
 * day, and the time zone is set to New York so that a skipped hour can be tested.
 */
#include "ui/date_time_picker/DateTimeDialog.h"
#include "ui/date_time_picker/DateTimePicker.h"
#include "ui/date_time_picker/TimeField.h"
#include "ui/kit/components/MessageBar.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QTest>

#include <ctime>

using namespace dexaro;

namespace {

// Hour, minute and second all differ, so a mix-up between the boxes would show. The single digits
// also show the padding to two places.
const QDateTime opening(QDate(2023, 11, 14), QTime(9, 5, 7), Qt::LocalTime);
const QDateTime fixedNow(QDate(2026, 12, 15), QTime(13, 4, 59), Qt::LocalTime);

// Returns the same moment on each call, so the Now button has a known result.
Clock fixedClock()
{
    return [] { return fixedNow; };
}

// Takes a plain QWidget because showDateTimePicker returns one. The name has to be hours, minutes
// or seconds, as callers use the result without a null check.
TimeField *box(const QWidget *dialog, const char *name)
{
    return dialog->findChild<TimeField *>(QLatin1String(name));
}

} // namespace

class TestDateTimeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to run before the tests work with local times: the spring gap rows below hold only
        // for New York's clock changes.
        qputenv("TZ", "America/New_York");
        tzset();
    }

    void opensOnTheInitialValue()
    {
        DateTimeDialog dialog(opening, fixedClock());
        QCOMPARE(box(&dialog, "hours")->text(), QStringLiteral("09"));
        QCOMPARE(box(&dialog, "minutes")->text(), QStringLiteral("05"));
        QCOMPARE(box(&dialog, "seconds")->text(), QStringLiteral("07"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("heading"))->text(),
                 QStringLiteral("Tuesday, 14 November 2023"));
        auto *calendar = dialog.findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        QCOMPARE(calendar->selectedDate(), QDate(2023, 11, 14));
        QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(9999, 12, 31));
        // An untouched dialog must give back exactly what it was opened with, seconds included.
        QCOMPARE(dialog.chosenDateTime(), opening);
        QVERIFY(dialog.maximumWidth() <= 360);
    }

    // Start text, key and expected text for one box. Steps wrap at the ends: 59 goes up to 00 and
    // 00 goes down to 23 or 59. An empty box counts as 0, so up gives 01. Text above the range is
    // first brought down to the maximum: 75 minutes becomes 59, and one step down gives 58.
    void arrowKeysWrap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("seconds 59 up") << "seconds"
                                       << "59" << int(Qt::Key_Up) << "00";
        QTest::newRow("hours 23 up") << "hours"
                                     << "23" << int(Qt::Key_Up) << "00";
        QTest::newRow("hours 00 down") << "hours"
                                       << "00" << int(Qt::Key_Down) << "23";
        QTest::newRow("minutes 0 down") << "minutes"
                                        << "0" << int(Qt::Key_Down) << "59";
        QTest::newRow("empty up") << "minutes"
                                  << "" << int(Qt::Key_Up) << "01";
        QTest::newRow("single digit up") << "seconds"
                                         << "7" << int(Qt::Key_Up) << "08";
        QTest::newRow("over the top down") << "minutes"
                                           << "75" << int(Qt::Key_Down) << "58";
    }

    void arrowKeysWrap()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, result);
        DateTimeDialog dialog(opening, fixedClock());
        TimeField *field = box(&dialog, qPrintable(name));
        // Set from code, so values such as 75 can be tried without leaving the box, which would
        // correct them first.
        field->setText(start);
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->text(), result);
        // Stepping one box never carries into the next.
        if (name == u"seconds")
            QCOMPARE(box(&dialog, "minutes")->text(), QStringLiteral("05"));
    }

    void typingIsFiltered()
    {
        DateTimeDialog dialog(opening, fixedClock());
        TimeField *hours = box(&dialog, "hours");
        // The box opens with 09, already two digits, so it has to be emptied before typing.
        hours->clear();
        QTest::keyClicks(hours, QStringLiteral("a1-b2c3"));
        // Letters and the dash are refused, then 1 and 2 fill the box and there is no room for the
        // 3.
        QCOMPARE(hours->text(), QStringLiteral("12"));
    }

    // What a box shows after the focus has left it. Unlike a step with the arrow keys, a value
    // that is too large does not wrap but stops at the maximum: 75 becomes 59 and 99 becomes 23.
    void leavingABoxCommitsItsValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("committed");
        QTest::newRow("too large") << "minutes"
                                   << "75"
                                   << "59";
        QTest::newRow("one digit") << "minutes"
                                   << "7"
                                   << "07";
        QTest::newRow("empty") << "hours"
                               << ""
                               << "00";
        QTest::newRow("hours too large") << "hours"
                                         << "99"
                                         << "23";
    }

    void leavingABoxCommitsItsValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, committed);
        DateTimeDialog dialog(opening, fixedClock());
        dialog.show();
        // Keyboard focus needs a window on the screen; without it the box would never gain or lose
        // focus and nothing would be committed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TimeField *field = box(&dialog, qPrintable(name));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->clear();
        QTest::keyClicks(field, typed);
        // The focus must go to a different box than the one under test, so hours hands over to
        // seconds and the others to hours.
        box(&dialog, name == u"hours" ? "seconds" : "hours")->setFocus();
        QTRY_COMPARE(field->text(), committed);
    }

    // Texts still in the boxes when Done is pressed, with no loss of focus to tidy them. Done has
    // to apply the same limits itself: 7 reads as 07, an empty box as 0, and 30:99 as 23:59. The
    // seconds stay at the opening value's 7.
    void doneReadsTheBoxesAsTheyStand_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QTime>("time");
        QTest::newRow("uncommitted single digit") << "09"
                                                  << "7" << QTime(9, 7, 7);
        QTest::newRow("cleared hours") << ""
                                       << "05" << QTime(0, 5, 7);
        QTest::newRow("out of range kept within") << "30"
                                                  << "99" << QTime(23, 59, 7);
    }

    void doneReadsTheBoxesAsTheyStand()
    {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QTime, time);
        // Declared before parent and so destroyed after it, which keeps the callback's references
        // valid for as long as the parent lives.
        std::optional<QDateTime> chosen;
        bool called = false;
        QWidget parent;
        QWidget *dialog = showDateTimePicker(
            &parent, opening,
            [&](std::optional<QDateTime> result) {
                called = true;
                chosen = result;
            },
            fixedClock());
        box(dialog, "hours")->setText(hours);
        box(dialog, "minutes")->setText(minutes);
        dialog->findChild<QAbstractButton *>(QStringLiteral("done"))->click();
        // Read right after the click, so Done has to call back before click() returns.
        QVERIFY(called);
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, QDateTime(QDate(2023, 11, 14), time, Qt::LocalTime));
    }

    // New York skips 02:00-03:00 on 8 March 2026: the time moves forward across
    // the gap, as the platform's clock does, and the window says so.
    void doneAcrossTheSpringGap_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        // Given in UTC to pin down the offset as well: 02:30:07 read with the winter offset of 5
        // hours is 07:30:07 UTC, which the clocks show as 03:30:07. 03:00:07 already has the
        // summer offset of 4 hours and is 07:00:07 UTC.
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("message");
        QTest::newRow("in the gap")
            << "02"
            << "30" << QDateTime(QDate(2026, 3, 8), QTime(7, 30, 7), Qt::UTC)
            << "02:30:07 does not exist on 8 March 2026: the clocks skip it. Set to 03:30:07.";
        QTest::newRow("before the gap")
            << "01"
            << "59" << QDateTime(QDate(2026, 3, 8), QTime(6, 59, 7), Qt::UTC) << "";
        QTest::newRow("after the gap") << "03"
                                       << "00" << QDateTime(QDate(2026, 3, 8), QTime(7, 0, 7), Qt::UTC) << "";
    }
    void doneAcrossTheSpringGap()
    {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QDateTime, utc);
        QFETCH(QString, message);
        std::optional<QDateTime> chosen;
        QWidget window;
        window.resize(600, 400);
        // Opens on the day before the change, so the skipped time can come only from the chosen
        // day together with the boxes.
        const QDateTime march(QDate(2026, 3, 7), QTime(9, 5, 7), Qt::LocalTime);
        QWidget *dialog = showDateTimePicker(
            &window, march, [&](std::optional<QDateTime> result) { chosen = result; }, fixedClock());
        dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2026, 3, 8));
        box(dialog, "hours")->setText(hours);
        box(dialog, "minutes")->setText(minutes);
        dialog->findChild<QAbstractButton *>(QStringLiteral("done"))->click();
        QVERIFY(chosen.has_value());
        QVERIFY(chosen->isValid());
        QCOMPARE(chosen->toUTC(), utc);
        auto *bar = window.findChild<MessageBar *>(QStringLiteral("messageBar"));
        // Times that exist must raise no message. A window with no bar counts as an empty message,
        // so those rows pass either way.
        QCOMPARE(bar ? bar->message() : QString(), message);
    }

    void cancelGivesNothing()
    {
        // Starts with a value, so finding it empty afterwards proves that the callback passed
        // nothing.
        std::optional<QDateTime> chosen = opening;
        bool called = false;
        QWidget parent;
        QWidget *dialog = showDateTimePicker(
            &parent, opening,
            [&](std::optional<QDateTime> result) {
                called = true;
                chosen = result;
            },
            fixedClock());
        box(dialog, "hours")->setText(QStringLiteral("11"));
        dialog->findChild<QAbstractButton *>(QStringLiteral("cancel"))->click();
        QVERIFY(called);
        QVERIFY(!chosen.has_value());
    }

    void choosingADayChangesTheHeading()
    {
        DateTimeDialog dialog(opening, fixedClock());
        // The earliest day the calendar allows. Picking it must change the date alone: the time
        // stays 09:05:07.
        dialog.findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(1900, 1, 1));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("heading"))->text(),
                 QStringLiteral("Monday, 1 January 1900"));
        QCOMPARE(dialog.chosenDateTime(), QDateTime(QDate(1900, 1, 1), QTime(9, 5, 7), Qt::LocalTime));
    }

    void nowJumpsToToday()
    {
        DateTimeDialog dialog(opening, fixedClock());
        dialog.findChild<QAbstractButton *>(QStringLiteral("now"))->click();
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("heading"))->text(),
                 QStringLiteral("Tuesday, 15 December 2026"));
        auto *calendar = dialog.findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        // Checks the page the calendar displays, which is separate from the selected date; Now has
        // to turn it to December 2026 too.
        QCOMPARE(calendar->yearShown(), 2026);
        QCOMPARE(calendar->monthShown(), 12);
        QCOMPARE(box(&dialog, "hours")->text(), QStringLiteral("13"));
        QCOMPARE(box(&dialog, "minutes")->text(), QStringLiteral("04"));
        // Now takes the seconds from the clock and does not reset them to 00.
        QCOMPARE(box(&dialog, "seconds")->text(), QStringLiteral("59"));
        QCOMPARE(dialog.chosenDateTime(), fixedNow);
    }
};

QTEST_MAIN(TestDateTimeDialog)
#include "tst_date_time_dialog.moc"
