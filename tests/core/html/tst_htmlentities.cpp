/*
 * Checks the named character reference table and the HtmlEntities functions built around such
 * references. Decoding is tested against the HTML rules for text, including names without a
 * semicolon and numbers that stand for no valid character. Encoding has two scopes: one escapes
 * just the HTML special characters, the other also replaces characters outside ASCII. The last
 * test ties both directions together by decoding what was encoded from random text.
 */
#include "core/html/HtmlEntities.h"
#include "core/html/HtmlEntityTable.h"

#include <QRandomGenerator>
#include <QTest>

#include <string_view>

using namespace dexaro;

class TestHtmlEntities : public QObject
{
    Q_OBJECT
private slots:
    void tableIsComplete();
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void encodeThenDecodeRoundTrips();
};

void TestHtmlEntities::tableIsComplete()
{
    const std::span<const HtmlEntity> table = htmlEntityTable();
    QCOMPARE(table.size(), size_t(2231));
    qsizetype withoutSemicolon = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        // Strict order also proves that names are unique. Comparison is by character code, so
        // upper case sorts before lower case.
        if (i > 0)
            QVERIFY2(std::string_view(table[i - 1].name) < std::string_view(table[i].name), table[i].name);
        if (!std::string_view(table[i].name).ends_with(';'))
            ++withoutSemicolon;
    }
    // These are the legacy names that HTML also accepts without a semicolon.
    QCOMPARE(withoutSemicolon, 106);
}

void TestHtmlEntities::decode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("basic") << "a &lt;b&gt; &amp; &quot;c&quot; &apos;"
                           << "a <b> & \"c\" '";
    QTest::newRow("legacy without semicolon") << "&AMP &lt &copy 2024" << QString::fromUtf8("& < © 2024");
    // No name matches notit, so the longest known prefix, not, is decoded and the rest stays as
    // text.
    QTest::newRow("longest legacy prefix") << "&notit;" << QString::fromUtf8("¬it;");
    QTest::newRow("full name wins") << "&notin;" << QString::fromUtf8("∉");
    // In an attribute value HTML would leave these two alone; decode() follows the rules for text.
    QTest::newRow("legacy then alphanumerics (text rules)") << "&ampx &not=1" << QString::fromUtf8("&x ¬=1");
    QTest::newRow("semicolon-only name needs it") << "&hellip &hellip;" << QString::fromUtf8("&hellip …");
    QTest::newRow("unknown name") << "&nosuch; &"
                                  << "&nosuch; &";
    QTest::newRow("names are case-sensitive") << "&lT; &LT;"
                                              << "&lT; <";
    // Decoded output is not scanned again, otherwise this would end as a bare less-than sign.
    QTest::newRow("no double decoding") << "&amp;lt;"
                                        << "&lt;";
    QTest::newRow("ampersands") << "&&amp;&;"
                                << "&&&;";
    // One name can stand for two code points, so a table value is not always a single character.
    QTest::newRow("two code points") << "&NotNestedGreaterGreater; &fjlig;" << QString::fromUtf8("⪢̸ fj");
    QTest::newRow("longest name") << "&CounterClockwiseContourIntegral;" << QString::fromUtf8("∳");
    QTest::newRow("astral named") << "&Afr;" << QString::fromUtf8("𝔄");
    QTest::newRow("decimal") << "&#65;&#66&#x43;&#X44;"
                             << "ABCD";
    QTest::newRow("numeric then text") << "&#65x"
                                       << "Ax";
    QTest::newRow("astral numeric") << "&#x1F680;&#128640;" << QString::fromUtf8("🚀🚀");
    QTest::newRow("zero") << "&#0;&#x0;" << QString::fromUtf8("\uFFFD\uFFFD");
    // 57343 is 0xDFFF, the last surrogate.
    QTest::newRow("surrogate") << "&#xD800;&#57343;" << QString::fromUtf8("\uFFFD\uFFFD");
    // The second number exceeds even 64 bits; it must not wrap round to a valid code point.
    QTest::newRow("past Unicode") << "&#x110000;&#99999999999999999999;" << QString::fromUtf8("\uFFFD\uFFFD");
    // HTML maps these numbers to the Windows-1252 characters: 150 is 0x96, the en dash.
    QTest::newRow("C1 replaced") << "&#x80;&#150;&#x9F;" << QString::fromUtf8("€–Ÿ");
    QTest::newRow("C1 without replacement kept") << "&#x81;&#x9D;" << QString(QChar(0x81)) + QChar(0x9D);
    QTest::newRow("noncharacters kept") << "&#xFFFF;&#xFDD0;" << QString(QChar(0xFFFF)) + QChar(0xFDD0);
    QTest::newRow("controls kept") << "&#x1;&#13;" << QString(QChar(0x1)) + QChar(0xD);
    QTest::newRow("no digits") << "&#; &#x; &#xg &#a"
                               << "&#; &#x; &#xg &#a";
    QTest::newRow("leading zeros") << "&#x000041;&#0000066;"
                                   << "AB";
    QTest::newRow("empty") << ""
                           << "";
}

void TestHtmlEntities::decode()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(HtmlEntities::decode(input), expected);
}

void TestHtmlEntities::encode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("nonAscii");
    QTest::addColumn<QString>("expected");
    QTest::newRow("special") << "<a href=\"x\">&'</a>" << false
                             << "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;";
    QTest::newRow("special keeps others") << QString::fromUtf8("é 🚀") << false << QString::fromUtf8("é 🚀");
    QTest::newRow("named where HTML has a name")
        << QString::fromUtf8("é€\u00A0’") << true << "&eacute;&euro;&nbsp;&rsquo;";
    QTest::newRow("numeric otherwise") << QString::fromUtf8("🚀ऄ") << true << "&#x1F680;&#x904;";
    // Half a surrogate pair is no character, so the replacement character is written.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'a' << true << "&#xFFFD;a";
    // A numeric reference would not survive decoding: &#x80; comes back as the euro sign.
    QTest::newRow("C1 controls stay")
        << QString(QChar(0x80)) + QChar(0x9F) << true << QString(QChar(0x80)) + QChar(0x9F);
    // The tab stays although HTML has a name for it.
    QTest::newRow("ASCII stays") << "plain text\t~" << true << "plain text\t~";
}

void TestHtmlEntities::encode()
{
    QFETCH(QString, input);
    QFETCH(bool, nonAscii);
    QFETCH(QString, expected);
    const auto scope = nonAscii ? HtmlEntities::EncodeScope::nonAscii : HtmlEntities::EncodeScope::special;
    QCOMPARE(HtmlEntities::encode(input, scope), expected);
}

void TestHtmlEntities::encodeThenDecodeRoundTrips()
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(6);
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int i = 0; i < 40; ++i) {
            char32_t c;
            // About a third of the draws come from the eight characters that build references, so
            // fragments that look like entities turn up. Surrogates are drawn again because they
            // are no characters on their own and would not round-trip.
            do
                c = random.bounded(3) == 0 ? U"&<>\"';#x"[random.bounded(8)] : random.bounded(1, 0x20000);
            while (c >= 0xD800 && c <= 0xDFFF);
            text += QString::fromUcs4(&c, 1);
        }
        for (const auto scope : {HtmlEntities::EncodeScope::special, HtmlEntities::EncodeScope::nonAscii})
            QCOMPARE(HtmlEntities::decode(HtmlEntities::encode(text, scope)), text);
    }
}

QTEST_APPLESS_MAIN(TestHtmlEntities)
#include "tst_htmlentities.moc"
