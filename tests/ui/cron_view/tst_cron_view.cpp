/*
 * Checks CronView, where one schedule is shown as an expression, as one editor per field, as a
 * sentence in a banner and as a list of coming runs. The tests change one of these and read the
 * others back, which covers both directions between the expression and the field editors. Time
 * comes from a clock handed to the view: it starts at a fixed moment and moves only when a test
 * sets secondsLater, so the run times can be written out as literal text. The time zone has to be
 * set before the first Page is built, since the expected runs are in New York time.
 */
#include "ui/cron_view/CronView.h"
#include "ui/cron_view/PresetChip.h"
#include "ui/kit/components/CheckLabel.h"
#include "ui/kit/components/CopyButton.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/components/ValueField.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <ctime>

using namespace dexaro;

namespace {

// Tuesday 15 December 2026, 10:00 in New York (EST, UTC-5).
QDateTime fixedNow()
{
    // Built anew on each call, so it is made after initTestCase has set the time zone.
    return QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::LocalTime);
}

// A view with its own clock, plus helpers that read the page as plain strings. The view is never
// shown in these tests, so the checks use isHidden(), which tells whether a widget was hidden
// itself; isVisible() would be false for the whole page.
struct Page
{
    // Must stay above view: members are initialised in order of declaration, and the view's clock
    // reads this field.
    qint64 secondsLater = 0; // how far the test clock has moved on
    // The clock captures this, so a Page has to stay where it was built.
    CronView view{nullptr, [this] { return fixedNow().addSecs(secondsLater); }};

    QLineEdit *expression() const
    {
        return view.findChild<ValueField *>(QStringLiteral("expression"))->edit();
    }
    StatusBanner *banner() const { return view.findChild<StatusBanner *>(QStringLiteral("banner")); }
    // Gives the editor texts in the order of the expression's parts, with the second first when
    // seconds are on, so the list has five or six entries.
    QStringList fieldTexts() const
    {
        QStringList texts;
        const QList<CronField> fields{CronField::minute, CronField::hour, CronField::dayOfMonth,
                                      CronField::month, CronField::dayOfWeek};
        if (view.withSeconds())
            texts.append(view.fieldEditor(CronField::second)->text());
        for (CronField field : fields)
            texts.append(view.fieldEditor(field)->text());
        return texts;
    }
    // Each shown run as "time | until".
    QStringList runs() const
    {
        QStringList shown;
        for (int i = 0; i < 10; ++i) {
            // The ten rows are named run0 to run9. Rows without a run are hidden, not removed, so
            // they are skipped here and an empty list means no runs are shown.
            auto *row = view.findChild<QWidget *>(QStringLiteral("run%1").arg(i));
            if (row->isHidden())
                continue;
            const QList<QLabel *> labels = row->findChildren<QLabel *>();
            // Relies on the time label being found before the "until" label in the row.
            shown.append(labels.at(0)->text() + QStringLiteral(" | ") + labels.at(1)->text());
        }
        return shown;
    }
    QString runsHeading() const { return view.findChild<QLabel *>(QStringLiteral("runsHeading"))->text(); }
    // Looks a preset up by its visible label and returns null when no chip carries it.
    PresetChip *chip(const QString &label) const
    {
        for (PresetChip *chip : view.findChildren<PresetChip *>())
            if (chip->text() == label)
                return chip;
        return nullptr;
    }
};

} // namespace

class TestCronView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt's local time follows TZ, and tzset() makes the C library read the new value. Without
        // this the EST heading and the run times would depend on the machine.
        qputenv("TZ", "America/New_York");
        tzset();
    }

    void startsOnWeekdayMornings()
    {
        Page page;
        QCOMPARE(page.expression()->text(), QStringLiteral("0 9 * * 1-5"));
        QCOMPARE(page.banner()->message(), QStringLiteral("At 09:00, on Monday through Friday"));
        QVERIFY(!page.banner()->isError());
        QCOMPARE(page.fieldTexts(), QStringList({"0", "9", "*", "*", "1-5"}));
        QVERIFY(page.view.fieldEditor(CronField::second)->parentWidget()->isHidden());
        QCOMPARE(page.runsHeading(), QStringLiteral("Next runs (EST)"));
        const QStringList runs = page.runs();
        QCOMPARE(runs.size(), 10);
        // It is 10:00 on Tuesday, so today's 09:00 has passed and the first run is tomorrow, 23
        // hours away.
        QCOMPARE(runs.first(), QStringLiteral("Wed, 16 Dec 2026  09:00 | in 23 h 0 min"));
        QCOMPARE(runs.at(1), QStringLiteral("Thu, 17 Dec 2026  09:00 | in 47 h 0 min"));
        // Longer waits are given in whole days, rounded down: Friday 09:00 is 71 hours away, which
        // is 2 days and 23 hours.
        QCOMPARE(runs.at(2), QStringLiteral("Fri, 18 Dec 2026  09:00 | in 2 days"));
        QCOMPARE(runs.at(3), QStringLiteral("Mon, 21 Dec 2026  09:00 | in 5 days"));
        // Ten weekday runs from the 16th skip two weekends (19-20 and 26-27 December) and end on
        // the 29th.
        QCOMPARE(runs.last(), QStringLiteral("Tue, 29 Dec 2026  09:00 | in 13 days"));
        QVERIFY(page.view.findChild<Hint *>(QStringLiteral("neverRuns"))->isHidden());
        QCOMPARE(page.view.savableFields().value(QStringLiteral("expression")).text(),
                 QStringLiteral("0 9 * * 1-5"));
    }

    void expressionFillsTheFieldEditors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("fields");
        // The last two rows expect the default schedule's fields, which a new Page starts with.
        QTest::newRow("macro") << "@daily" << QStringList{"0", "0", "*", "*", "*"};
        QTest::newRow("extra spaces") << "  5   4 * *  0 " << QStringList{"5", "4", "*", "*", "0"};
        // A wrong part count leaves the editors as they were.
        QTest::newRow("too few parts") << "5 4 *" << QStringList{"0", "9", "*", "*", "1-5"};
        QTest::newRow("empty") << "" << QStringList{"0", "9", "*", "*", "1-5"};
    }

    void expressionFillsTheFieldEditors()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, fields);
        Page page;
        page.expression()->setText(expression);
        QCOMPARE(page.fieldTexts(), fields);
        // Filling the editors must not write back into the expression, or the user's macro or
        // spacing would be replaced while typing.
        QCOMPARE(page.expression()->text(), expression); // the macro text is kept
    }

    void fieldEditorsBuildTheExpression()
    {
        Page page;
        QLineEdit *hour = page.view.fieldEditor(CronField::hour)->edit();
        hour->clear();
        // A cleared editor counts as "*", so the expression keeps its five parts.
        QCOMPARE(page.expression()->text(), QStringLiteral("0 * * * 1-5"));
        QTest::keyClicks(hour, QStringLiteral(" 1,2 "));
        // Spaces typed around a field's value are dropped, since a space would otherwise separate
        // fields.
        QCOMPARE(page.expression()->text(), QStringLiteral("0 1,2 * * 1-5"));
        QCOMPARE(page.banner()->message(),
                 QStringLiteral("At minute 0, during hours 1 and 2, on Monday through Friday"));
    }

    void badExpressionShowsTheMessageOnly()
    {
        Page page;
        page.view.fieldEditor(CronField::minute)->setText(QStringLiteral("60"));
        // A bad value still reaches the expression, so both sides agree while the banner names the
        // field at fault.
        QCOMPARE(page.expression()->text(), QStringLiteral("60 9 * * 1-5"));
        QVERIFY(page.banner()->isError());
        QCOMPARE(page.banner()->message(), QStringLiteral("Minute: 60 is out of range (0–59)"));
        QVERIFY(page.runs().isEmpty());
        QVERIFY(page.view.findChild<Hint *>(QStringLiteral("neverRuns"))->isHidden());

        page.expression()->setText(QStringLiteral("* * * * * *"));
        QCOMPARE(page.banner()->message(),
                 QStringLiteral(
                     "Expected 5 fields (minute, hour, day of month, month, day of week), found 6. Turn on "
                     "“Include seconds” for 6-field expressions."));
        // Six parts cannot be matched to five editors, so these keep what they last held, the bad
        // 60 included.
        QCOMPARE(page.fieldTexts(), QStringList({"60", "9", "*", "*", "1-5"}));
    }

    void neverRunningSchedule()
    {
        Page page;
        // 30 February is within the range of each field but never comes. That is a valid
        // expression with no runs, so the hint appears and the banner shows no error.
        page.expression()->setText(QStringLiteral("0 0 30 2 *"));
        QVERIFY(!page.banner()->isError());
        QVERIFY(!page.view.findChild<Hint *>(QStringLiteral("neverRuns"))->isHidden());
        QVERIFY(page.runs().isEmpty());
    }

    void secondsRoundTrip()
    {
        Page page;
        auto *box = page.view.findChild<CheckLabel *>(QStringLiteral("includeSeconds"));
        box->click();
        QVERIFY(page.view.withSeconds());
        // Turning seconds on puts a 0 in front, which keeps the schedule at 09:00:00; turning them
        // off again removes it.
        QCOMPARE(page.expression()->text(), QStringLiteral("0 0 9 * * 1-5"));
        QCOMPARE(page.fieldTexts(), QStringList({"0", "0", "9", "*", "*", "1-5"}));
        QVERIFY(!page.view.fieldEditor(CronField::second)->parentWidget()->isHidden());
        QCOMPARE(page.expression()->placeholderText(),
                 QStringLiteral("Cron expression: second minute hour day month weekday"));
        QCOMPARE(page.runs().first(), QStringLiteral("Wed, 16 Dec 2026  09:00:00 | in 23 h 0 min"));
        box->click();
        QCOMPARE(page.expression()->text(), QStringLiteral("0 9 * * 1-5"));
        QCOMPARE(page.fieldTexts(), QStringList({"0", "9", "*", "*", "1-5"}));

        // A macro becomes its fields when the field count changes.
        page.expression()->setText(QStringLiteral("@hourly"));
        // Seconds are off at this point, so the click turns them on: @hourly stands for 0 * * * *
        // and gains a leading 0. The click after "1 2 3" turns them off again.
        box->click();
        QCOMPARE(page.expression()->text(), QStringLiteral("0 0 * * * *"));
        // Anything else is left for the user to fix.
        page.expression()->setText(QStringLiteral("1 2 3"));
        box->click();
        QCOMPARE(page.expression()->text(), QStringLiteral("1 2 3"));
    }

    void presets()
    {
        Page page;
        QVERIFY(page.chip(QStringLiteral("Every second"))->isHidden());
        page.chip(QStringLiteral("Hourly"))->click();
        QCOMPARE(page.expression()->text(), QStringLiteral("0 * * * *"));
        page.view.setWithSeconds(true);
        QVERIFY(!page.chip(QStringLiteral("Every second"))->isHidden());
        page.chip(QStringLiteral("Every minute"))->click();
        // The same kind of preset yields six parts once seconds are on, with second 0 in front so
        // that it runs once a minute.
        QCOMPARE(page.expression()->text(), QStringLiteral("0 * * * * *"));
        page.chip(QStringLiteral("Every 10 seconds"))->click();
        QCOMPARE(page.expression()->text(), QStringLiteral("*/10 * * * * *"));
        QCOMPARE(page.runs().first(), QStringLiteral("Tue, 15 Dec 2026  10:00:10 | in 10 s"));
    }

    void runsInUtc()
    {
        Page page;
        page.expression()->setText(QStringLiteral("0 9 * * *"));
        page.view.findChild<CheckLabel *>(QStringLiteral("showUtc"))->click();
        // The option changes how the schedule is read as well as the heading: 09:00 now means
        // 09:00 UTC, hence 18 hours below and not the 23 of local time.
        QCOMPARE(page.runsHeading(), QStringLiteral("Next runs (UTC)"));
        // 10:00 EST is 15:00 UTC: the next 09:00 UTC is tomorrow.
        QCOMPARE(page.runs().first(), QStringLiteral("Wed, 16 Dec 2026  09:00 | in 18 h 0 min"));
    }

    void refreshesWhileShown()
    {
        Page page;
        auto *timer = page.view.findChild<QTimer *>(QStringLiteral("refresh"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 30000);
        page.expression()->setText(QStringLiteral("*/5 * * * *"));
        QCOMPARE(page.runs().first(), QStringLiteral("Tue, 15 Dec 2026  10:05 | in 5 min"));
        page.secondsLater = 4 * 60 + 30;
        // QTimer::timeout is a private signal that cannot be emitted from here, so it is called by
        // name. This gives a tick without waiting 30 seconds.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(page.runs().first(), QStringLiteral("Tue, 15 Dec 2026  10:05 | in 30 s"));
        // The clock now stands exactly at 10:05, so that run is no longer ahead and the list moves
        // on to 10:10.
        page.secondsLater = 5 * 60;
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(page.runs().first(), QStringLiteral("Tue, 15 Dec 2026  10:10 | in 5 min"));
    }

    void copiesTheExpression()
    {
        Page page;
        auto *copy = page.view.findChild<CopyButton *>(QStringLiteral("copyExpression"));
        QVERIFY(copy);
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy"));
    }
};

QTEST_MAIN(TestCronView)
#include "tst_cron_view.moc"
