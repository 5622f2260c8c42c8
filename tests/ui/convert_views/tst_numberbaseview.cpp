/*
 * Checks that NumberBaseView reads a number in one base and shows it in several others, in
 * fixed-width bit patterns and in one base of the user's choice. The tests set the input text or
 * press the sample button, emit activated() on a base choice with an index looked up in bases(),
 * and read the result rows by object name. Small inputs are expected to be converted at once; the
 * huge one is converted in the background and has to be waited for.
 */
#include "tests/ui/kit/FakeServices.h"
#include "ui/convert_views/NumberBaseView.h"
#include "ui/kit/Kit.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

class TestNumberBaseView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void followsTheInputBase();
    void groupsAndPicksTheExtraBase();
    void reportsBadDigitsAndRecovers();
    void copiesTheTwosComplementPattern();
    void convertsHugeNumbersOffTheUiThread();
};

namespace {

// Finds a row by its object name and returns its text. The name must belong to a row of the view,
// because the pointer is used at once.
QString rowValue(NumberBaseView &view, const char *name)
{
    return view.findChild<ValueRow *>(QString::fromLatin1(name))->value();
}

} // namespace

void TestNumberBaseView::followsTheInputBase()
{
    NumberBaseView view;
    view.inputPane()->sampleButton()->click();
    QCOMPARE(rowValue(view, "base10"), "-123456789012345678901234567890");
    QVERIFY(rowValue(view, "bits64").startsWith("Does not fit in 64 bits"));
    emit view.fromChoice()->activated(int(NumberBaseView::bases().indexOf(16)));
    view.inputPane()->sampleButton()->click();
    QCOMPARE(view.input()->text(), "0xDEAD_BEEF");
    QCOMPARE(rowValue(view, "base10"), "3735928559");
    QCOMPARE(rowValue(view, "base16"), "DEADBEEF");
    QVERIFY(rowValue(view, "bits8").startsWith("Does not fit in 8 bits"));
    // The top bit of the 32 is set, so the signed reading is 3735928559 - 4294967296 = -559038737.
    QVERIFY(rowValue(view, "bits32").startsWith("0xDEADBEEF · signed -559038737 · unsigned 3735928559"));
}

void TestNumberBaseView::groupsAndPicksTheExtraBase()
{
    NumberBaseView view;
    view.input()->setText("1295");
    // The extra row starts at base 36: 1295 is 35 * 36 + 35, which gives ZZ.
    QCOMPARE(rowValue(view, "customBase"), "ZZ");
    emit view.toChoice()->activated(int(NumberBaseView::bases().indexOf(3)));
    QCOMPARE(rowValue(view, "customBase"), "1202222");
    QCOMPARE(view.findChild<ValueRow *>("customBase")->findChild<QLabel *>()->text(), "Base 3");
    view.groupCheck()->click();
    // Groups are counted from the right, four digits in binary and three in decimal, so the first
    // group may be short.
    QCOMPARE(rowValue(view, "base2"), "101 0000 1111");
    QCOMPARE(rowValue(view, "base10"), "1 295");
}

void TestNumberBaseView::reportsBadDigitsAndRecovers()
{
    NumberBaseView view;
    view.input()->setText("12f4");
    QVERIFY(view.errorBanner()->isVisibleTo(&view));
    QCOMPARE(view.errorBanner()->message(), "\"f\" at position 3 is not a digit in base 10.");
    QCOMPARE(rowValue(view, "base2"), QString());
    // A new input base reads the same text again: 12f4 in base 16 is 4096 + 512 + 240 + 4 = 4852.
    emit view.fromChoice()->activated(int(NumberBaseView::bases().indexOf(16)));
    QVERIFY(!view.errorBanner()->isVisibleTo(&view));
    QCOMPARE(rowValue(view, "base10"), "4852");
    view.input()->setText(" \t\n");
    QVERIFY(!view.errorBanner()->isVisibleTo(&view));
    QCOMPARE(rowValue(view, "base10"), QString());
}

void TestNumberBaseView::copiesTheTwosComplementPattern()
{
    FakeServices services;
    NumberBaseView view;
    view.input()->setText("-2");
    view.findChild<ValueRow *>("bits16")->copyButton()->click();
    // In 16 bits, -2 is 65536 - 2 = 65534, or 0xFFFE. 70000 is above 65535, so that row then has
    // nothing to copy.
    QCOMPARE(services.clipboard, QStringList{"0xFFFE"});
    view.input()->setText("70000");
    QVERIFY(!view.findChild<ValueRow *>("bits16")->copyButton()->isEnabled());
}

void TestNumberBaseView::convertsHugeNumbersOffTheUiThread()
{
    NumberBaseView view;
    // 45,000 digits with separators between them: over the background threshold.
    view.input()->setText(QStringLiteral("9 _ _").repeated(45000));
    // Must be read before the event loop runs again; the wait below spins the loop so that the
    // result can arrive.
    QVERIFY(view.live()->result().busy);
    QTRY_VERIFY_WITH_TIMEOUT(!view.live()->result().busy, 30000);
    QCOMPARE(rowValue(view, "base10"), QString(45000, u'9'));
    QVERIFY(rowValue(view, "base16").startsWith("6CB4"));
}

QTEST_MAIN(TestNumberBaseView)
#include "tst_numberbaseview.moc"
