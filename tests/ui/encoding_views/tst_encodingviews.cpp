/*
 * Checks the encoding pages: Base64, URL encoding, hashes, JWT, passwords and UUIDs. The tests
 * drive the real controls, or emit their signals, and read the panes, rows and banners that
 * result. Results expected within the call are compared directly, while those that may come later,
 * such as large hashes and parsed tokens, are polled with the QTRY macros, which keep the event
 * loop running. The JWT tests hand the view a fixed clock where the expiry text matters, and the
 * random output of the password and UUID pages is checked by its shape.
 */
#include "core/encoding/Base64Tools.h"
#include "core/encoding/JwtTools.h"
#include "ui/encoding_views/Base64View.h"
#include "ui/encoding_views/HashView.h"
#include "ui/encoding_views/JwtView.h"
#include "ui/encoding_views/PasswordView.h"
#include "ui/encoding_views/UrlEncodeView.h"
#include "ui/encoding_views/UuidView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace dexaro;

namespace {

// Builds a three-part token whose payload holds nothing but exp, so the view lists a single claim.
// The last part is a fixed word, as the tests that use these tokens look only at the claims and
// the expiry banner.
QString tokenWithExpiry(qint64 seconds)
{
    return Base64Tools::encodeText(u"{\"alg\":\"none\"}"_qs, true) + u'.' +
           Base64Tools::encodeText(u"{\"exp\":%1}"_qs.arg(seconds), true) + u".sig"_qs;
}

// The token colour the field draws at `position`; none for plain text.
QColor colourAt(CodeField *field, int position)
{
    const std::optional<TokenList> tokens = field->syntax()->tokensFor(field->controller()->text());
    if (!tokens)
        return {};
    // Tokens lie in one flat list of threes: start, end and kind. The end is exclusive, so a token
    // with start 4 and end 7 covers positions 4 to 6. The i + 2 bound keeps the reads inside the
    // list.
    for (qsizetype i = 0; i + 2 < tokens->size(); i += 3) {
        if (position >= tokens->at(i) && position < tokens->at(i + 1))
            return tokenColor(Palette::current(), tokens->at(i + 2));
    }
    return {};
}

} // namespace

class TestEncodingViews : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to its test locations, so a run does not touch the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void base64EncodesAndDecodes();
    void base64ReportsBadInput_data();
    void base64ReportsBadInput();
    void urlFollowsItsOptions();
    void hashShowsDigestsAndEmptyRows();
    void hashesLargeTextOffTheUiThread();
    void jwtShowsSampleToken();
    void jwtExpiryBanner_data();
    void jwtExpiryBanner();
    void jwtReportsBadTokens();
    void jwtColoursTokenParts();
    void passwordDefaultsAndErrors();
    void passwordIsNeverSavable();
    void uuidFollowsItsOptions();
    void uuidVersionSevenAndTypedCount();
};

void TestEncodingViews::base64EncodesAndDecodes()
{
    Base64View view;
    TransformView *transform = view.transformView();
    transform->controller()->setText(u"é"_qs);
    // é is two bytes in UTF-8, which make three Base64 characters and one "=". The URL-safe form
    // drops that padding.
    QCOMPARE(transform->outputPane()->text(), u"w6k="_qs);
    view.urlSafeCheck()->click();
    QCOMPARE(transform->outputPane()->text(), u"w6k"_qs);

    view.directionChoice()->setCurrentIndex(1);
    // The index is set first, and the signal is then emitted by hand as if the user had made the
    // choice.
    emit view.directionChoice()->activated(1);
    QCOMPARE(transform->inputPane()->title(), u"Base64"_qs);
    QCOMPARE(transform->outputPane()->title(), u"Text"_qs);
    QVERIFY(view.urlSafeCheck()->isHidden());
    QVERIFY(!view.detectionHint()->isHidden());
    // Decoding has to accept a space inside the text as well as the missing "=" at the end.
    transform->controller()->setText(u"aGVs bG8"_qs);
    QCOMPARE(transform->outputPane()->text(), u"hello"_qs);

    // The decode sample is the encoded form of the encode sample.
    transform->inputPane()->sampleButton()->click();
    QCOMPARE(transform->outputPane()->text(), Base64View::sampleText());
}

void TestEncodingViews::base64ReportsBadInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    // Nine characters are two full groups of four plus one, and a single character holds too few
    // bits for a byte.
    QTest::newRow("length 4k+1") << "aGVsbG8=a"
                                 << "Input is not valid Base64.";
    // Well-formed Base64, but its bytes are not UTF-8. Twelve characters with one "=" give 3 * 3 -
    // 1 = 8 bytes, the count in the message.
    QTest::newRow("binary") << "iVBORw0KGgo="
                            << "Decoded 8 bytes of binary data that isn't UTF-8 text.";
}

void TestEncodingViews::base64ReportsBadInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    Base64View view;
    emit view.directionChoice()->activated(1);
    view.transformView()->controller()->setText(input);
    QTRY_COMPARE(view.transformView()->banner()->message(), message);
    QVERIFY(view.transformView()->banner()->isError());
}

void TestEncodingViews::urlFollowsItsOptions()
{
    UrlEncodeView view;
    TextController *input = view.transformView()->controller();
    OutputPane *output = view.transformView()->outputPane();
    input->setText(u"a b&c/d"_qs);
    QCOMPARE(output->text(), u"a%20b%26c%2Fd"_qs);
    emit view.scopeChoice()->activated(1);
    // The second scope leaves & and / alone, since they separate the parts of a URL, but still
    // encodes the space.
    QCOMPARE(output->text(), u"a%20b&c/d"_qs);

    emit view.directionChoice()->activated(1);
    QVERIFY(view.scopeChoice()->isHidden());
    QVERIFY(!view.plusAsSpaceCheck()->isHidden());
    input->setText(u"a+b%E2%82%AC"_qs);
    // A plus is kept by default when decoding; it becomes a space only after the box is ticked.
    QCOMPARE(output->text(), u"a+b€"_qs);
    view.plusAsSpaceCheck()->click();
    QCOMPARE(output->text(), u"a b€"_qs);
    // A well-formed escape, but C3 is the first byte of a two-byte UTF-8 character and the second
    // is missing, so it has to be reported.
    input->setText(u"%C3"_qs);
    QTRY_COMPARE(view.transformView()->banner()->message(),
                 u"Input contains an invalid percent-encoded sequence."_qs);
}

void TestEncodingViews::hashShowsDigestsAndEmptyRows()
{
    HashView view;
    QCOMPARE(view.rows().size(), 8);
    // The eight rows exist from the start and stay blank for empty input, although a digest of
    // empty text could be computed. Clearing the input below has to bring them back to that state.
    for (ValueRow *row : view.rows())
        QCOMPARE(row->value(), QString());
    view.inputPane()->sampleButton()->click();
    QCOMPARE(view.rows()[0]->value(), u"9e107d9d372bb6826bd81d3542a419d6"_qs);
    QCOMPARE(view.rows()[2]->value(), u"d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"_qs);
    view.input()->clear();
    for (ValueRow *row : view.rows())
        QCOMPARE(row->value(), QString());
}

void TestEncodingViews::hashesLargeTextOffTheUiThread()
{
    HashView view;
    const QString large(300000, u'a');
    view.input()->setText(large);
    // The worker's result arrives later; the expected digest is of the UTF-8 text.
    const QString expected = HashTools::digests(large)[4].hex;
    QCOMPARE(view.rows()[4]->objectName(), u"SHA-512"_qs);
    QTRY_COMPARE(view.rows()[4]->value(), expected);
}

void TestEncodingViews::jwtShowsSampleToken()
{
    JwtView view;
    // Set before the sample is loaded. In 2030 the sample token has not expired yet, so the banner
    // counts down and shows no error.
    view.setClock([] { return QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC); });
    view.inputPane()->sampleButton()->click();
    // Waits for the parsed header; the payload, claims and banners are then read without waiting,
    // so they have to be updated together with it.
    QTRY_VERIFY(view.headerPane()->text().contains(u"\"alg\": \"HS256\""_qs));
    QVERIFY(view.payloadPane()->text().contains(u"\"admin\": true"_qs));
    QCOMPARE(view.claimRows().size(), 2);
    QCOMPARE(view.claimRows()[0]->objectName(), u"iat"_qs);
    // The expected text goes through the same local-time formatter, so the test does not depend on
    // the machine's time zone.
    QCOMPARE(view.claimRows()[0]->value(),
             JwtTools::formatLocal(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)));
    QCOMPARE(view.claimRows()[1]->objectName(), u"exp"_qs);
    QVERIFY(!view.expiryBanner()->isHidden());
    QVERIFY(!view.expiryBanner()->isError());
    QVERIFY(
        QRegularExpression(u"^Expires in \\d+ days$"_qs).match(view.expiryBanner()->message()).hasMatch());
    QVERIFY(view.errorBanner()->isHidden());
}

void TestEncodingViews::jwtExpiryBanner_data()
{
    QTest::addColumn<qint64>("expiry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isError");
    // Must equal the time of the clock set in jwtExpiryBanner, 00:00 UTC on 1 January 2026,
    // because the expiries are offsets from it.
    const qint64 now = 1'767'225'600;
    QTest::newRow("in five hours") << now + 5 * 3600 << "Expires in 5 hours" << false;
    // One day and one minute ago is rounded down to 1 day.
    QTest::newRow("a day ago") << now - 86400 - 60 << "Expired 1 day ago" << true;
    // A token whose exp equals the current second does not count as expired yet.
    QTest::newRow("right now") << now << "Expires in 0 minutes" << false;
}

void TestEncodingViews::jwtExpiryBanner()
{
    QFETCH(qint64, expiry);
    QFETCH(QString, message);
    QFETCH(bool, isError);
    JwtView view;
    view.setClock([] { return QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC); });
    view.input()->setText(tokenWithExpiry(expiry));
    QTRY_COMPARE(view.expiryBanner()->message(), message);
    QCOMPARE(view.expiryBanner()->isError(), isError);
    QVERIFY(!view.expiryBanner()->isHidden());
}

void TestEncodingViews::jwtReportsBadTokens()
{
    JwtView view;
    // Starts with a readable token to fill the claim list, so the checks below prove that a bad
    // one clears the earlier result.
    view.input()->setText(tokenWithExpiry(1));
    QTRY_COMPARE(view.claimRows().size(), 1);
    view.input()->setText(u"a.b"_qs);
    QTRY_COMPARE(view.errorBanner()->message(), u"A JWT has three dot-separated parts; this has 2."_qs);
    QVERIFY(!view.errorBanner()->isHidden());
    QCOMPARE(view.headerPane()->text(), QString());
    QCOMPARE(view.payloadPane()->text(), QString());
    QVERIFY(view.claimRows().isEmpty());
    QVERIFY(view.expiryBanner()->isHidden());
    view.input()->clear();
    // Empty input is not an error: the banner goes away and does not complain about missing parts.
    QVERIFY(view.errorBanner()->isHidden());
}

void TestEncodingViews::jwtColoursTokenParts()
{
    JwtView view;
    view.resize(900, 700);
    view.show();
    // With three letters to a part, the header starts at 0, the dots are at 3, 7 and 11, the
    // payload starts at 4 and the signature at 8. The surplus fourth part at 12 takes the
    // signature's colour.
    view.input()->setText(u"aaa.bbb.ccc.d"_qs);
    CodeField *field = view.inputPane()->editor();
    const Palette &palette = Palette::current();
    QTRY_COMPARE(colourAt(field, 0), palette.jwtHeader);
    QCOMPARE(colourAt(field, 4), palette.jwtPayload);
    QCOMPARE(colourAt(field, 8), palette.jwtSignature);
    QCOMPARE(colourAt(field, 12), palette.jwtSignature);
    QCOMPARE(colourAt(field, 3), QColor()); // the dot keeps the field's style
    // A theme change repaints the field; the part colours must survive it.
    emit ThemeNotifier::instance().changed();
    QCOMPARE(colourAt(field, 4), palette.jwtPayload);
}

void TestEncodingViews::passwordDefaultsAndErrors()
{
    PasswordView view;
    QCOMPARE(view.password().size(), 20);
    QCOMPARE(view.strengthHint()->text(), u"Very strong · about 130 bits"_qs);
    const QString first = view.password();
    view.generateButton()->click();
    // At about 130 bits, getting the same password twice by chance can be ruled out in practice.
    QVERIFY(view.password() != first);

    // All four types start ticked, so four clicks leave none. There is then nothing to draw from:
    // the password is empty, and an old one can no longer be copied.
    for (int i = 0; i < 4; ++i)
        view.typeChecks()[i]->click();
    QCOMPARE(view.password(), QString());
    QVERIFY(!view.errorBanner()->isHidden());
    QCOMPARE(view.errorBanner()->message(), u"Select at least one character type."_qs);
    QVERIFY(view.strengthHint()->isHidden());
    QVERIFY(!view.copyButton()->isEnabled());

    view.typeChecks()[2]->click(); // digits only
    view.lengthSlider()->setValue(4);
    QCOMPARE(view.lengthLabel()->text(), u"Length: 4"_qs);
    // No press of Generate is needed: ticking a type and moving the slider each make a new
    // password.
    QVERIFY(QRegularExpression(u"^[0-9]{4}$"_qs).match(view.password()).hasMatch());
    // Four digits give 4 * log2(10), about 13.3 bits, shown as 13.
    QCOMPARE(view.strengthHint()->text(), u"Weak · about 13 bits"_qs);
    QVERIFY(view.errorBanner()->isHidden());
}

void TestEncodingViews::passwordIsNeverSavable()
{
    // Saved inputs read pages through SavableInputs; the password page must
    // offer nothing, so a password can never reach a saved file.
    PasswordView view;
    // Viewed as a plain QWidget, the cast is decided at run time: it succeeds only if the page's
    // class also inherits SavableInputs.
    QWidget *page = &view;
    QVERIFY(dynamic_cast<SavableInputs *>(page) == nullptr);
    UuidView uuids;
    QVERIFY(dynamic_cast<SavableInputs *>(static_cast<QWidget *>(&uuids)) == nullptr);
}

void TestEncodingViews::uuidFollowsItsOptions()
{
    UuidView view;
    // The version digit 4 opens the third group, and the fourth group starts with 8, 9, a or b,
    // the variant bits.
    const QRegularExpression lower(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_qs);
    QStringList lines = view.output()->text().split(u'\n');
    QCOMPARE(lines.size(), 5);
    for (const QString &line : lines)
        QVERIFY(lower.match(line).hasMatch());

    view.countStepper()->setValue(1);
    QCOMPARE(view.output()->text().split(u'\n').size(), 1);
    view.uppercaseCheck()->click();
    view.hyphensCheck()->click();
    // The same layout without hyphens: 8 + 4 = 12 digits come before the version, and 3 + 12 = 15
    // follow the variant digit, 32 in all.
    QVERIFY(QRegularExpression(u"^[0-9A-F]{12}4[0-9A-F]{3}[89AB][0-9A-F]{15}$"_qs)
                .match(view.output()->text())
                .hasMatch());
    view.countStepper()->setValue(1000);
    QCOMPARE(view.output()->text().split(u'\n').size(), 1000);
    const QString before = view.output()->text();
    view.generateButton()->click();
    QVERIFY(view.output()->text() != before);
}

void TestEncodingViews::uuidVersionSevenAndTypedCount()
{
    UuidView view;
    view.resize(900, 600);
    view.show();
    // The click below goes to a segment's position on the strip, so the view needs its size and a
    // window on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.output()->title(), u"UUIDs (v4)"_qs);
    Segmented *choice = view.versionChoice();
    QTest::mouseClick(choice->strip(), Qt::LeftButton, {}, choice->segmentRect(1).center());
    QCOMPARE(view.version(), UuidVersion::v7);
    QCOMPARE(view.output()->title(), u"UUIDs (v7)"_qs);

    // A thousand typed, not stepped.
    QLineEdit *field = view.countStepper()->field();
    field->setFocus();
    field->selectAll();
    // Typed key by key, so the field passes through 1, 10 and 100 before it reaches 1000.
    QTest::keyClicks(field, u"1000"_qs);
    QCOMPARE(view.countStepper()->value(), 1000);
    const QStringList lines = view.output()->text().split(u'\n');
    QCOMPARE(lines.size(), 1000);
    const QRegularExpression v7(u"^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_qs);
    for (const QString &line : lines)
        QVERIFY2(v7.match(line).hasMatch(), qPrintable(line));
    // A version 7 UUID begins with its time in fixed-width lowercase hex, so text order is time
    // order. Those made within the same millisecond have to be kept in order by the generator, or
    // this comparison would fail.
    QStringList sorted = lines;
    sorted.sort();
    QCOMPARE(lines, sorted); // made in order, they sort in order

    QTest::mouseClick(choice->strip(), Qt::LeftButton, {}, choice->segmentRect(0).center());
    // Index 14 is the version digit: 8 digits, a hyphen, 4 digits and a hyphen come before it.
    QCOMPARE(view.output()->text().split(u'\n').first()[14], u'4');
}

QTEST_MAIN(TestEncodingViews)
#include "tst_encodingviews.moc"
