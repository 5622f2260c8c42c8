/*
 * Checks Base64 encoding and decoding against fixed tables, against Qt's own decoder and by round
 * trips. A _data slot fills rows, and Qt Test runs the slot it is named after once per row. Two
 * ways of reporting failure are covered: decode and decodeBytes return an empty optional, while
 * decodeText throws a ToolException whose message is compared exactly. Base64StreamDecoder is fed
 * in pieces and then finished, and must give the same result as decodeBytes on the whole input.
 */
#include "core/encoding/Base64Tools.h"
#include "core/errors/ToolException.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace dexaro;

class TestBase64Tools : public QObject
{
    Q_OBJECT

private slots:
    void encodesRfc4648Vectors_data();
    void encodesRfc4648Vectors();
    void encodesTextAsUtf8();
    void decodesLeniently_data();
    void decodesLeniently();
    void rejectsMalformedInput_data();
    void rejectsMalformedInput();
    void roundTripsEveryLength();
    void decodeTextReportsFailures_data();
    void decodeTextReportsFailures();
    void decodeTextKeepsByteOrderMark();
    void streamDecoderMatchesWholeDecoding_data();
    void streamDecoderMatchesWholeDecoding();
};

void TestBase64Tools::encodesRfc4648Vectors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("urlSafe");
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QTest::newRow("f") << QByteArray("f") << "Zg=="
                       << "Zg";
    QTest::newRow("fo") << QByteArray("fo") << "Zm8="
                        << "Zm8";
    QTest::newRow("foo") << QByteArray("foo") << "Zm9v"
                         << "Zm9v";
    QTest::newRow("foob") << QByteArray("foob") << "Zm9vYg=="
                          << "Zm9vYg";
    QTest::newRow("fooba") << QByteArray("fooba") << "Zm9vYmE="
                           << "Zm9vYmE";
    QTest::newRow("foobar") << QByteArray("foobar") << "Zm9vYmFy"
                            << "Zm9vYmFy";
    // The 24 bits of FB FF BF split into the six-bit values 62, 63, 62, 63, the two positions
    // where the standard and URL-safe alphabets differ.
    QTest::newRow("alphabet ends") << QByteArray("\xfb\xff\xbf", 3) << "+/+/"
                                   << "-_-_";
}

void TestBase64Tools::encodesRfc4648Vectors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, standard);
    QFETCH(QString, urlSafe);
    QCOMPARE(Base64Tools::encode(bytes), standard);
    QCOMPARE(Base64Tools::encode(bytes, true), urlSafe);
    QCOMPARE(Base64Tools::encodeToBytes(bytes), standard.toLatin1());
    QCOMPARE(Base64Tools::encodeToBytes(bytes, true), urlSafe.toLatin1());
    QCOMPARE(Base64Tools::decode(standard), bytes);
    QCOMPARE(Base64Tools::decode(urlSafe), bytes);
    QCOMPARE(Base64Tools::decodeBytes(standard.toLatin1()), bytes);
}

void TestBase64Tools::encodesTextAsUtf8()
{
    // The text is turned into UTF-8 before encoding: é becomes C3 A9, two bytes, hence three
    // symbols and one padding character.
    QCOMPARE(Base64Tools::encodeText(u"é"_qs), u"w6k="_qs);
    QCOMPARE(Base64Tools::encodeText(u"é"_qs, true), u"w6k"_qs);
    QCOMPARE(Base64Tools::encodeText(u"🚀"_qs), u"8J+agA=="_qs);
}

void TestBase64Tools::decodesLeniently_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no padding") << "aGVsbG8" << QByteArray("hello");
    QTest::newRow("padding") << "aGVsbG8=" << QByteArray("hello");
    QTest::newRow("space inside") << "aGVs bG8=" << QByteArray("hello");
    QTest::newRow("line breaks and tabs") << "\taGVs\r\nbG8=\n" << QByteArray("hello");
    QTest::newRow("unicode white space") << u"aGVs\u00a0bG8\u3000=\ufeff"_qs << QByteArray("hello");
    QTest::newRow("data uri") << "data:text/plain;base64,aGVsbG8=" << QByteArray("hello");
    QTest::newRow("data uri upper case") << "DATA:text/plain;base64,aGVsbG8" << QByteArray("hello");
    QTest::newRow("data uri non-ascii header")
        << u"data:text/plain;name=é;base64,aGVsbG8"_qs << QByteArray("hello");
    QTest::newRow("url-safe") << "-_8" << QByteArray("\xfb\xff", 2);
    QTest::newRow("standard same bytes") << "+/8=" << QByteArray("\xfb\xff", 2);
    QTest::newRow("mixed alphabets") << "-/+_" << QByteArray("\xfb\xff\xbf", 3);
    QTest::newRow("one padding char given, one missing") << "aGk=" << QByteArray("hi");
    // Two symbols carry 12 bits: the first eight are "h", and the spare four (0110) are dropped
    // even though they aren't zero. The missing second padding character is tolerated.
    QTest::newRow("partial padding completed") << "aG=" << QByteArray("h");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("only white space") << " \n " << QByteArray("");
}

void TestBase64Tools::decodesLeniently()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> decoded = Base64Tools::decode(input);
    QVERIFY(decoded.has_value());
    QCOMPARE(*decoded, bytes);
}

void TestBase64Tools::rejectsMalformedInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("length 4k+1") << "aGVsbG8=a";
    QTest::newRow("single char") << "a";
    QTest::newRow("padding in the middle") << "aG=sbG8=";
    // One symbol holds six bits, less than a byte, so no amount of padding can make it valid.
    QTest::newRow("three padding chars") << "a===";
    QTest::newRow("only padding") << "====";
    // Padding is lenient only where the data symbols make sense: five symbols leave one over after
    // a full group of four, with or without "=".
    QTest::newRow("padding makes 4k+1 invalid") << "aGVsb=";
    QTest::newRow("foreign character") << "aGV*bG8=";
    QTest::newRow("non-ascii character") << u"aGVsbG8é"_qs;
    // Without a comma the data URI header has no end, so it can't be skipped and its colon counts
    // as a foreign character.
    QTest::newRow("data without comma") << "data:aGVsbG8=";
    QTest::newRow("lone equals") << "=";
}

void TestBase64Tools::rejectsMalformedInput()
{
    QFETCH(QString, input);
    QVERIFY(!Base64Tools::decode(input).has_value());
    if (input.size() == QString::fromLatin1(input.toLatin1()).size())
        QVERIFY(!Base64Tools::decodeBytes(input.toLatin1()).has_value());
}

void TestBase64Tools::roundTripsEveryLength()
{
    // The fixed seed yields the same bytes on each run, so a failure at some length can be
    // reproduced.
    QRandomGenerator random(42);
    for (int length = 0; length < 70; ++length) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        for (const bool urlSafe : {false, true}) {
            const QString encoded = Base64Tools::encode(bytes, urlSafe);
            // Standard output is padded to a multiple of four. URL-safe output has no padding, so
            // it reaches a multiple of four only for whole three-byte groups: 3 bytes give 4
            // symbols, but 4 bytes give 6.
            QCOMPARE(encoded.size() % 4 == 0, !urlSafe || length % 3 == 0);
            QCOMPARE(Base64Tools::decode(encoded), bytes);
            // Qt's decoder is the independent judge here: a mistake made the same way in encode
            // and decode would still pass the round trip above.
            QCOMPARE(QByteArray::fromBase64(encoded.toLatin1(), urlSafe ? QByteArray::Base64UrlEncoding
                                                                        : QByteArray::Base64Encoding),
                     bytes);
        }
    }
}

void TestBase64Tools::decodeTextReportsFailures_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("not base64") << "aGVsbG8=a"
                                << "Input is not valid Base64.";
    // The first byte is 0x89, a UTF-8 continuation byte that can't start a character.
    QTest::newRow("png header") << "iVBORw0KGgo="
                                << "Decoded 8 bytes of binary data that isn't UTF-8 text.";
    // C0 AF would be "/" in a two-byte form. UTF-8 forbids such overlong forms, so a strict check
    // has to refuse it.
    QTest::newRow("overlong slash") << Base64Tools::encode(QByteArray("\xc0\xaf", 2))
                                    << "Decoded 2 bytes of binary data that isn't UTF-8 text.";
    // ED A0 80 would be the surrogate U+D800, which UTF-8 doesn't allow either.
    QTest::newRow("encoded surrogate") << Base64Tools::encode(QByteArray("\xed\xa0\x80", 3))
                                       << "Decoded 3 bytes of binary data that isn't UTF-8 text.";
    // E2 82 is the start of a three-byte character. The count in the message covers all four
    // decoded bytes, including the valid "ok".
    QTest::newRow("truncated sequence") << Base64Tools::encode(QByteArray("ok\xe2\x82", 4))
                                        << "Decoded 4 bytes of binary data that isn't UTF-8 text.";
}

void TestBase64Tools::decodeTextReportsFailures()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    try {
        Base64Tools::decodeText(input);
        // QFAIL records the failure and returns from this slot, so reaching it means that nothing
        // was thrown.
        QFAIL("decodeText accepted the input");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestBase64Tools::decodeTextKeepsByteOrderMark()
{
    // The byte order mark must come back as U+FEFF. QString::fromUtf8 drops a leading one, so a
    // plain call to it would lose the first character of the text.
    QCOMPARE(Base64Tools::decodeText(Base64Tools::encode(QByteArray("\xef\xbb\xbfok"))), u"\ufeffok"_qs);
    QCOMPARE(Base64Tools::decodeText(QString()), QString());
    const QString sample = u"Hello, Dexaro! Ünïcödé and emoji 🚀 work too."_qs;
    QCOMPARE(Base64Tools::decodeText(Base64Tools::encodeText(sample)), sample);
}

void TestBase64Tools::streamDecoderMatchesWholeDecoding_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("wrapped lines") << QByteArray("Zm9v\nYmFy\nYmF6\nZm9vYg==\n");
    QTest::newRow("no padding") << QByteArray("aGVsbG8gd29ybGQ");
    QTest::newRow("url-safe") << QByteArray("-_8-_8-_8");
    QTest::newRow("data uri") << QByteArray("data:text/plain;base64,aGVsbG8gd29ybGQ=");
    QTest::newRow("short") << QByteArray("aGk");
    QTest::newRow("empty") << QByteArray();
    // Cut after the fourth byte, both halves are valid Base64 by themselves. The stream decoder
    // must therefore remember across feeds that padding has been seen.
    QTest::newRow("padding in the middle") << QByteArray("aGk=aGk=");
    QTest::newRow("bad character late") << QByteArray("aGVsbG8gd29ybGQh*GVsbG8=");
    QTest::newRow("length 4k+1") << QByteArray("aGVsbG8gd");
    // A split such as "da" and "ta:" means the prefix can't be judged from the first piece alone.
    QTest::newRow("data without comma") << QByteArray("data:aGVsbG8gd29ybGQ");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xa9 escape.
    QTest::newRow("non-ascii byte") << QByteArray("aGVs\xc3\xa9"
                                                  "bG8=");
}

void TestBase64Tools::streamDecoderMatchesWholeDecoding()
{
    // Every split into two pieces, and byte-by-byte, must agree with decodeBytes.
    QFETCH(QByteArray, input);
    const std::optional<QByteArray> whole = Base64Tools::decodeBytes(input);
    // A new decoder is made per call, so no state leaks between splits. A failure in any feed or
    // in finish discards the bytes gathered so far, which matches decodeBytes returning nothing at
    // all for bad input.
    const auto decodeInPieces = [](const QList<QByteArrayView> &pieces) -> std::optional<QByteArray> {
        Base64StreamDecoder decoder;
        QByteArray bytes;
        for (const QByteArrayView piece : pieces) {
            const std::optional<QByteArray> part = decoder.feed(piece);
            if (!part)
                return std::nullopt;
            bytes += *part;
        }
        // Some input can be settled only at the end: "aGk" is three symbols that may or may not be
        // followed by more, and a single leftover symbol is an error only once nothing follows.
        const std::optional<QByteArray> last = decoder.finish();
        return last ? std::optional<QByteArray>(bytes + *last) : std::nullopt;
    };
    // The bounds include 0 and the full size, so feed also has to accept an empty piece, first or
    // last.
    for (qsizetype split = 0; split <= input.size(); ++split)
        QCOMPARE(decodeInPieces({QByteArrayView(input).first(split), QByteArrayView(input).sliced(split)}),
                 whole);
    // For the empty row this list stays empty, so finish runs on a decoder that was never fed and
    // must still report success with no bytes.
    QList<QByteArrayView> single;
    for (qsizetype i = 0; i < input.size(); ++i)
        single.append(QByteArrayView(input).sliced(i, 1));
    QCOMPARE(decodeInPieces(single), whole);
}

QTEST_APPLESS_MAIN(TestBase64Tools)
#include "tst_base64tools.moc"
