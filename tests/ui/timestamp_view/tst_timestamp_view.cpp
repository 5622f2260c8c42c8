/*
 * Checks the timestamp page with its clock stopped at one instant and the time zone fixed to New
 * York. The page has two independent sections: typed input is read into rows of results, and a
 * picked date and time is turned into seconds, milliseconds and UTC. The helper struct builds a
 * fresh page for each test and finds its widgets by object name. The zone must be set before the
 * first page exists, since the expected local times depend on it.
 */
#include "ui/date_time_picker/DateTimeDialog.h"
#include "ui/date_time_picker/TimeField.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/components/ValueField.h"
#include "ui/kit/components/ValueRow.h"
#include "ui/timestamp_view/TimestampView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <ctime>

using namespace dexaro;

namespace {

// 2023-11-14T22:13:20Z, a Tuesday evening in New York.
const QDateTime fixedNow = QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC);

// Bundles a page with short lookups for its widgets. findChild gives null for an unknown name, so
// renaming an object in the page makes these tests crash instead of failing with a message.
struct Page
{
    // The page asks this function for the current time. The conversion to local time happens
    // inside it, at each call, and so after the zone has been set, whereas fixedNow itself is
    // built in UTC before main starts.
    TimestampView view{nullptr, [] { return fixedNow.toLocalTime(); }};

    QLineEdit *input() const
    {
        return view.findChild<ValueField *>(QStringLiteral("timestampInput"))->edit();
    }
    ValueRow *row(const char *name) const { return view.findChild<ValueRow *>(QLatin1String(name)); }
    StatusBanner *error() const { return view.findChild<StatusBanner *>(QStringLiteral("error")); }
    QAbstractButton *button(const char *name) const
    {
        return view.findChild<QAbstractButton *>(QLatin1String(name));
    }
    // Most tests do not show the window, and isVisible() would then be false for each row.
    // isHidden() tells whether the row itself has been hidden. One row stands for the whole group
    // here.
    bool rowsShown() const { return !row("readAs")->isHidden(); }
};

} // namespace

class TestTimestampView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without a fixed zone the expected local times would depend on the machine. In November
        // New York is five hours behind UTC, so 22:13:20 becomes 17:13:20.
        qputenv("TZ", "America/New_York");
        // Makes the C library take over the new value of TZ.
        tzset();
    }

    void startsOnNow()
    {
        Page page;
        QCOMPARE(page.input()->text(), QStringLiteral("1700000000"));
        QVERIFY(page.rowsShown());
        QCOMPARE(page.row("readAs")->value(), QStringLiteral("seconds"));
        QCOMPARE(page.row("utc")->value(), QStringLiteral("2023-11-14T22:13:20.000Z"));
        QCOMPARE(page.row("local")->value(), QStringLiteral("Tuesday, 14 November 2023, 17:13:20"));
        QCOMPARE(page.row("relative")->value(), QStringLiteral("just now"));
        QVERIFY(page.error()->isHidden());
        // The second section starts on the same instant as the input, but keeps its own value from
        // here on.
        QCOMPARE(page.view.selectedDateTime(), fixedNow.toLocalTime());
        QCOMPARE(page.row("seconds")->value(), QStringLiteral("1700000000"));
        QCOMPARE(page.row("milliseconds")->value(), QStringLiteral("1700000000000"));
        QCOMPARE(page.row("selectionUtc")->value(), QStringLiteral("2023-11-14T22:13:20.000Z"));
        QCOMPARE(qobject_cast<KitButton *>(page.button("pickDateTime"))->label(),
                 QStringLiteral("Tue, 14 Nov 2023  17:13:20"));
        QVERIFY(page.view.savableFields().contains(QStringLiteral("input")));
        // The saved field gives the text as typed, not the time it was read as.
        QCOMPARE(page.view.savableFields().value(QStringLiteral("input")).text(),
                 QStringLiteral("1700000000"));
    }

    void readsTypedTimestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readAs");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("relative");
        // Thirteen digits are read as milliseconds and give the same instant as the ten-digit
        // value in seconds.
        QTest::newRow("milliseconds") << "1700000000000"
                                      << "milliseconds"
                                      << "2023-11-14T22:13:20.000Z"
                                      << "just now";
        // 90 seconds are one and a half minutes, which is rounded up to 2.
        QTest::newRow("90 s ahead") << "1700000090"
                                    << "seconds"
                                    << "2023-11-14T22:14:50.000Z"
                                    << "in 2 minutes";
        // 1700000000 - 1699913600 = 86400 seconds, exactly one day.
        QTest::newRow("a day ago") << "1699913600"
                                   << "seconds"
                                   << "2023-11-13T22:13:20.000Z"
                                   << "1 day ago";
        // A minus sign is accepted. From the end of 1969 to the fixed clock is about 53.9 years,
        // so the 54 is rounded and not cut off.
        QTest::newRow("before the epoch") << "-1"
                                          << "seconds"
                                          << "1969-12-31T23:59:59.000Z"
                                          << "54 years ago";
    }

    void readsTypedTimestamps()
    {
        QFETCH(QString, text);
        QFETCH(QString, readAs);
        QFETCH(QString, utc);
        QFETCH(QString, relative);
        Page page;
        // Selecting everything first lets the typed text replace the timestamp the page starts
        // with.
        QTest::keyClick(page.input(), Qt::Key_A, Qt::ControlModifier);
        // The characters arrive one by one, so the page also passes through unfinished inputs such
        // as a lone "-" and has to recover from them.
        QTest::keyClicks(page.input(), text);
        QVERIFY(page.rowsShown());
        QVERIFY(page.error()->isHidden());
        QCOMPARE(page.row("readAs")->value(), readAs);
        QCOMPARE(page.row("utc")->value(), utc);
        QCOMPARE(page.row("relative")->value(), relative);
    }

    void badOrEmptyInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: nothing shown at all
        QTest::newRow("empty") << ""
                               << "";
        // Blanks count as no input, not as a wrong number.
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("letters") << "abc"
                                 << "Enter a numeric Unix timestamp.";
        // The exponent form is understood as a number, so the complaint is about its size and not
        // about its spelling.
        QTest::newRow("out of range") << "3e11"
                                      << "Timestamp is out of the supported range.";
    }

    void badOrEmptyInput()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Page page;
        page.input()->setText(text);
        // The rows disappear for empty input as well as for wrong input. Only wrong input brings
        // up a message.
        QVERIFY(!page.rowsShown());
        QCOMPARE(page.error()->isHidden(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(page.error()->message(), message);
        // The other section does not care.
        QCOMPARE(page.row("seconds")->value(), QStringLiteral("1700000000"));
        // The button has to lead out of each of these states: it fills in the current time, shows
        // the rows again and clears the error.
        page.button("inputNow")->click();
        QCOMPARE(page.input()->text(), QStringLiteral("1700000000"));
        QVERIFY(page.rowsShown());
        QVERIFY(page.error()->isHidden());
    }

    void pickerConfirmsOrCancels()
    {
        Page page;
        page.view.show();
        page.button("pickDateTime")->click();
        // The click returns while the dialog is still open, so it can be found as a child of the
        // page and operated from here.
        auto *dialog = page.view.findChild<DateTimeDialog *>();
        QVERIFY(dialog);
        // Only the hours change. Minutes and seconds keep the 13:20 that the dialog took from the
        // selection.
        dialog->findChild<TimeField *>(QStringLiteral("hours"))->setText(QStringLiteral("08"));
        dialog->findChild<QAbstractButton *>(QStringLiteral("cancel"))->click();
        QCOMPARE(page.row("seconds")->value(), QStringLiteral("1700000000"));
        // The closed dialog goes away only after the event loop has run. Without this wait, the
        // next search could return the cancelled dialog instead of the new one.
        QTRY_VERIFY(!page.view.findChild<DateTimeDialog *>());

        page.button("pickDateTime")->click();
        dialog = page.view.findChild<DateTimeDialog *>();
        QVERIFY(dialog);
        dialog->findChild<TimeField *>(QStringLiteral("hours"))->setText(QStringLiteral("08"));
        dialog->findChild<QAbstractButton *>(QStringLiteral("done"))->click();
        // 08:13:20 in New York on 14 November 2023 is 13:13:20 UTC.
        QCOMPARE(page.row("seconds")->value(), QStringLiteral("1699967600"));
        QCOMPARE(page.row("milliseconds")->value(), QStringLiteral("1699967600000"));
        QCOMPARE(page.row("selectionUtc")->value(), QStringLiteral("2023-11-14T13:13:20.000Z"));
        QCOMPARE(qobject_cast<KitButton *>(page.button("pickDateTime"))->label(),
                 QStringLiteral("Tue, 14 Nov 2023  08:13:20"));

        page.button("selectionNow")->click();
        QCOMPARE(page.row("seconds")->value(), QStringLiteral("1700000000"));
    }

    void selectionBeforeTheEpoch()
    {
        Page page;
        // 18:59:58.500 in New York is 23:59:58.500 UTC, one and a half seconds before the epoch.
        page.view.setSelectedDateTime(QDateTime(QDate(1969, 12, 31), QTime(18, 59, 58, 500), Qt::LocalTime));
        // -1500 ms: seconds drop the fraction toward zero.
        QCOMPARE(page.row("milliseconds")->value(), QStringLiteral("-1500"));
        // Rounding down would give -2 here.
        QCOMPARE(page.row("seconds")->value(), QStringLiteral("-1"));
        QCOMPARE(page.row("selectionUtc")->value(), QStringLiteral("1969-12-31T23:59:58.500Z"));
    }
};

QTEST_MAIN(TestTimestampView)
#include "tst_timestamp_view.moc"
