/*
 * Checks how raw bytes are turned into an encoding guess, decoded text, a line ending label and a
 * written reason. CharsetTools::detect is run on byte order marks, UTF-16 without a mark, valid
 * and broken UTF-8, and legacy code pages whose samples ICU encodes on the spot. Many rows exist
 * because two encodings fit the same bytes, so they fix the order in which the candidates are
 * tried and how sure the detector must be. The helpers for decoding, UTF-8 validation and line
 * endings are also tested directly.
 */
#include "core/charset_tools/CharsetTools.h"
#include "core/charset_tools/LegacyCharsets.h"

#include <QRandomGenerator>
#include <QtTest>

#include <unicode/ucnv.h>

using namespace dexaro;

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so the two names must stay in step.
class TestEncodingDetection : public QObject
{
    Q_OBJECT

private slots:
    void detects_data();
    void detects();
    void explainsWindows1252();
    void detectsLegacyCharsets_data();
    void detectsLegacyCharsets();
    void keepsLatinTextAsWindows1252_data();
    void keepsLatinTextAsWindows1252();
    void keepsEscapedAsciiAsAscii();
    void decodesUnmappableBytesAsReplacement();
    void findsFirstInvalidUtf8_data();
    void findsFirstInvalidUtf8();
    void decodesWindows1252();
    void describesLineEndings_data();
    void describesLineEndings();
};

void TestEncodingDetection::detects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lineEndings");
    // No bytes means no byte above 0x7F, so empty input counts as ASCII.
    QTest::newRow("empty") << QByteArray() << TextEncoding::ascii << ""
                           << "none";
    // The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE. Tested in the other
    // order, these bytes would read as NUL, A, NUL. The explicit length is needed because
    // QByteArray would otherwise stop at the first zero byte.
    QTest::newRow("utf-32 le before utf-16 le")
        << QByteArray("\xFF\xFE\0\0A\0\0\0", 8) << TextEncoding::utf32le << "A"
        << "none";
    QTest::newRow("utf-32 be") << QByteArray("\0\0\xFE\xFF\0\x01\xF6\0\0\0\0\n", 12) << TextEncoding::utf32be
                               << u"😀\n"_qs << "LF";
    // After the mark come 0x110000, one past the last code point, and 0xD800, a surrogate. Each
    // becomes one U+FFFD, and the single byte left over is dropped.
    QTest::newRow("utf-32 out of range") << QByteArray("\xFF\xFE\0\0\0\0\x11\0\0\xD8\0\0z", 13)
                                         << TextEncoding::utf32le << u"\uFFFD\uFFFD"_qs << "none";
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFh\xC3\xA9") << TextEncoding::utf8Bom << u"hé"_qs
                               << "none";
    // The mark settles the encoding even when the bytes after it are not valid UTF-8; the cut-off
    // sequence becomes one U+FFFD.
    QTest::newRow("utf-8 bom then truncated")
        << QByteArray("\xEF\xBB\xBF\xC3") << TextEncoding::utf8Bom << u"\uFFFD"_qs << "none";
    QTest::newRow("utf-16 le bom, odd byte dropped")
        << QByteArray("\xFF\xFEh\0i\0!", 7) << TextEncoding::utf16le << "hi"
        << "none";
    // Line endings are counted in the decoded text: in the raw bytes a zero stands between CR and
    // LF.
    QTest::newRow("utf-16 be bom") << QByteArray("\xFE\xFF\0h\0\r\0\n", 8) << TextEncoding::utf16be << "h\r\n"
                                   << "CRLF";
    // The zeros fall on the second byte of each pair, which points to little endian; in the next
    // row they fall on the first.
    QTest::newRow("utf-16 le without bom") << QByteArray("h\0i\0", 4) << TextEncoding::utf16le << "hi"
                                           << "none";
    QTest::newRow("utf-16 be without bom") << QByteArray("\0h\0i", 4) << TextEncoding::utf16be << "hi"
                                           << "none";
    // 0xE9 followed by zero is not valid UTF-8, so the zero pattern has to be weighed before the
    // fallback to Windows-1252.
    QTest::newRow("utf-16 le non-ascii without bom")
        << QByteArray("c\0a\0f\0\xE9\0", 8) << TextEncoding::utf16le << u"café"_qs << "none";
    // The length of 27 takes in the literal's own terminating zero, so the NULs are at offsets 8,
    // 21 and 26. That is far too few for UTF-16, and they must survive in the decoded text.
    QTest::newRow("ascii with a few nul bytes")
        << QByteArray("abcdefgh\0jklmnopqrstu\0wxyz", 27) << TextEncoding::ascii
        << QString::fromLatin1("abcdefgh\0jklmnopqrstu\0wxyz", 27) << "none";
    QTest::newRow("ascii") << QByteArray("one\ntwo\r\n") << TextEncoding::ascii << "one\ntwo\r\n"
                           << "mixed (1 LF, 1 CRLF)";
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80") << TextEncoding::utf8 << u"café 😀"_qs
                           << "none";
    QTest::newRow("latin-1") << QByteArray("caf\xE9") << TextEncoding::windows1252 << u"café"_qs << "none";
    // 0x93, 0x94 and 0x80 are the curly quotes and the euro sign. 0x81 is unassigned and passes
    // through as U+0081.
    QTest::newRow("windows-1252 quotes")
        << QByteArray("\x93hi\x94\x80\x81") << TextEncoding::windows1252 << u"“hi”€\u0081"_qs << "none";
}

void TestEncodingDetection::detects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QString, lineEndings);
    const EncodingGuess guess = CharsetTools::detect(bytes);
    // Labels are compared instead of enum values so that a failure prints readable names.
    QCOMPARE(textEncodings::label(guess.encoding), textEncodings::label(encoding));
    QCOMPARE(guess.text, text);
    QCOMPARE(guess.lineEndings, lineEndings);
    QVERIFY(guess.reason.endsWith(u'.'));
}

void TestEncodingDetection::explainsWindows1252()
{
    // The bytes of "caf" take offsets 0 to 2, so the bad byte is at 3.
    QCOMPARE(CharsetTools::detect(QByteArray("caf\xE9")).reason,
             u"Not valid UTF-8 (first bad byte at offset 3), so each byte is read as one Windows-1252 "
             "character. Could also be another 8-bit code page such as ISO 8859-2 or KOI8-R; only the bytes "
             "above 0x7F would differ."_qs);
    QCOMPARE(CharsetTools::detect(QByteArray()).reason,
             u"Every byte is below 0x80, so it reads the same in UTF-8 and Latin-1."_qs);
    QCOMPARE(CharsetTools::detect(QByteArray("h\0i\0", 4)).reason,
             u"No byte order mark, but every second byte of most pairs is zero, as in UTF-16 LE text."_qs);
}

namespace {

// The text in a legacy charset, encoded by ICU's converter.
QByteArray encoded(const QString &text, const char *charset)
{
    UErrorCode error = U_ZERO_ERROR;
    // ICU calls return at once when error already holds a failure, so the single check after
    // ucnv_close covers both opening and converting.
    UConverter *converter = ucnv_open(charset, &error);
    // Four bytes per UTF-16 unit, plus 16 spare for the escape sequences that ISO-2022-JP adds:
    // three characters get 28 bytes.
    QByteArray bytes(text.size() * 4 + 16, Qt::Uninitialized);
    const qsizetype length =
        ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()),
                        reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &error);
    ucnv_close(converter);
    // Aborts the run, since a sample that could not be encoded would make the rows built on it
    // meaningless.
    if (U_FAILURE(error))
        qFatal("Could not encode the sample as %s: %s", charset, u_errorName(error));
    // ICU returns the number of bytes written; the rest of the buffer is uninitialized and must
    // go.
    bytes.truncate(length);
    return bytes;
}

const QString japanese = u"日本語のテキストです。このファイルは古い文字コードで保存されています。\n"_qs;
const QString russian = u"Программа не может прочитать этот документ. Ошибка: файл не найден.\n"_qs;

} // namespace

void TestEncodingDetection::detectsLegacyCharsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("shift_jis") << japanese << QByteArray("Shift_JIS") << TextEncoding::shiftJis;
    QTest::newRow("euc-jp") << japanese << QByteArray("EUC-JP") << TextEncoding::eucJp;
    // ISO-2022-JP uses seven-bit bytes and would also pass as ASCII, so its escape sequences have
    // to be looked for before ASCII is accepted.
    QTest::newRow("iso-2022-jp, seven bits")
        << japanese << QByteArray("ISO-2022-JP") << TextEncoding::iso2022Jp;
    QTest::newRow("gb18030") << u"这是一个简体中文的文本文件。我们需要检测它的编码。\r\n"_qs
                             << QByteArray("GB18030") << TextEncoding::gb18030;
    QTest::newRow("big5") << u"這是一個繁體中文的文字檔案。我們需要偵測它的編碼。"_qs << QByteArray("Big5")
                          << TextEncoding::big5;
    QTest::newRow("euc-kr") << u"이것은 한국어 텍스트 파일입니다. 인코딩을 감지해야 합니다."_qs
                            << QByteArray("EUC-KR") << TextEncoding::eucKr;
    // Both code pages keep Cyrillic letters in the upper half, and nearly any byte is valid in
    // either. What separates them is which letters the bytes would spell.
    QTest::newRow("windows-1251") << russian << QByteArray("windows-1251") << TextEncoding::windows1251;
    QTest::newRow("koi8-r") << russian << QByteArray("KOI8-R") << TextEncoding::koi8r;
    // Nine Cyrillic letters are enough evidence, whereas the three accented bytes in the
    // Windows-1252 rows are not.
    QTest::newRow("short russian greeting")
        << u"Привет, мир!"_qs << QByteArray("windows-1251") << TextEncoding::windows1251;
}

void TestEncodingDetection::detectsLegacyCharsets()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, charset);
    QFETCH(TextEncoding, encoding);
    const QByteArray bytes = encoded(text, charset.constData());
    const EncodingGuess guess = CharsetTools::detect(bytes);
    QCOMPARE(textEncodings::label(guess.encoding), textEncodings::label(encoding));
    QCOMPARE(guess.text, text);
    // Worked out from the original text, so each sample brings its own expected label: LF, CRLF or
    // none.
    QCOMPARE(guess.lineEndings, CharsetTools::lineEndings(text));
    // The reason names the detector and its score.
    QVERIFY2(
        guess.reason.contains(u"ICU's charset detector reads it as "_qs + textEncodings::label(encoding)),
        qPrintable(guess.reason));
    // Checks that a score is given but not its value, which comes from ICU and can differ between
    // its versions.
    QVERIFY2(QRegularExpression(u"with confidence (\\d+) of 100\\.$"_qs).match(guess.reason).hasMatch(),
             qPrintable(guess.reason));
}

void TestEncodingDetection::keepsLatinTextAsWindows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Latin-1 and Windows-1252 agree from 0xA0 up, so toLatin1 gives the right bytes as long as
    // the samples stay within Latin-1.
    auto latin1 = [](const QString &text) { return text.toLatin1(); };
    QTest::newRow("french") << latin1(
        u"Ceci est un fichier en français. Nous devons détecter son encodage et "
        "afficher chaque caractère: à, é, è, ç."_qs);
    QTest::newRow("german") << latin1(
        u"Grüße aus München! Die Straße ist schön, Übermorgen fahren wir nach Köln."_qs);
    QTest::newRow("spanish") << latin1(
        u"El niño comió piñata y jalapeños en la montaña. ¿Qué pasó? ¡Olé!"_qs);
    // Doubled letters such as ää put two high bytes side by side, as double-byte East Asian
    // charsets do.
    QTest::newRow("finnish, paired accents")
        << latin1(u"Ääliö älä lyö, ööliä läikkyy. Hyvää yötä, pöllö!"_qs);
    QTest::newRow("icelandic") << latin1(u"Þú ert þjóðfrægur á Íslandi. Æðislegt ævintýri á Þórshöfn."_qs);
    QTest::newRow("portuguese") << latin1(
        u"Ação, coração, não, pão, informação: são palavras com acentuação."_qs);
    // Three accented letters alone score 75 as Cyrillic: too few bytes to judge.
    QTest::newRow("three accents") << QByteArray("\xE0 \xE9 \xE8");
    // Uses bytes from 0x80 to 0x9F, where Windows-1252 has punctuation and Latin-1 has control
    // codes.
    QTest::newRow("windows-1252 punctuation")
        << QByteArray("\x93Smart quotes\x94 \x97 a euro sign \x80 and an ellipsis\x85 in a note, caf\xE9.");
    // Random high bytes look like East Asian text to the detector, at up to 59.
    QByteArray noise(2000, Qt::Uninitialized);
    // The fixed seed gives the same noise on each run. The upper bound is exclusive, so the bytes
    // range from 0xA1 to 0xFE.
    QRandomGenerator generator(1);
    for (char &byte : noise)
        byte = char(generator.bounded(0xA1, 0xFF));
    QTest::newRow("random high bytes") << noise;
}

void TestEncodingDetection::keepsLatinTextAsWindows1252()
{
    QFETCH(QByteArray, bytes);
    const EncodingGuess guess = CharsetTools::detect(bytes);
    QCOMPARE(textEncodings::label(guess.encoding), textEncodings::label(TextEncoding::windows1252));
    // This compares two results of the same library; the mapping itself is checked against fixed
    // characters in decodesWindows1252.
    QCOMPARE(guess.text, CharsetTools::decodeWindows1252(bytes));
    QVERIFY(guess.reason.startsWith(u"Not valid UTF-8 (first bad byte at offset"_qs));
}

void TestEncodingDetection::keepsEscapedAsciiAsAscii()
{
    // Terminal colour codes are escapes too, but not ISO-2022-JP's.
    const QByteArray coloured("\x1B[31merror\x1B[0m: file not found\n\x1B[1mhint\x1B[0m: check the path\n");
    // Colour codes start with ESC and a bracket, while ISO-2022-JP changes character sets with
    // sequences such as ESC $ B.
    QCOMPARE(textEncodings::label(CharsetTools::detect(coloured).encoding),
             textEncodings::label(TextEncoding::ascii));
    // One Japanese run among colour codes is not enough either.
    QByteArray mixed = coloured + encoded(u"日本語"_qs, "ISO-2022-JP");
    // Four colour escapes stand against a single switch into Japanese, so the text stays ASCII.
    QCOMPARE(textEncodings::label(CharsetTools::detect(mixed).encoding),
             textEncodings::label(TextEncoding::ascii));
}

void TestEncodingDetection::decodesUnmappableBytesAsReplacement()
{
    // 0xFF starts nothing in EUC-KR; 0x81 0x20 is no Shift_JIS pair.
    QCOMPARE(legacyCharsets::decode(QByteArray("\xB0\xA1\xFF"), TextEncoding::eucKr), u"가\uFFFD"_qs);
    // 0x82 0xA0 is あ. The failed pair loses just its lead byte 0x81; the space after it is kept as
    // text.
    QCOMPARE(legacyCharsets::decode(QByteArray("\x82\xA0\x81 x"), TextEncoding::shiftJis), u"あ\uFFFD x"_qs);
    QVERIFY(legacyCharsets::decode(QByteArray(), TextEncoding::gb18030).isEmpty());
}

void TestEncodingDetection::findsFirstInvalidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset"); // -1: valid
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("ascii") << QByteArray("plain ascii text, longer than eight") << -1;
    QTest::newRow("all lengths") << QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << -1;
    // F4 8F BF BF is U+10FFFF. F4 90 80 80, further down, would be U+110000 and is refused.
    QTest::newRow("largest scalar") << QByteArray("\xF4\x8F\xBF\xBF") << -1;
    // C0 AF would decode to 0x2F, a slash that must be written as one byte. The next row spells
    // the same value in three bytes.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << 0;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << 0;
    // ED A0 80 would decode to U+D800.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << 0;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
    QTest::newRow("lead byte F5") << QByteArray("ab\xF5\x80\x80\x80") << 2;
    QTest::newRow("stray continuation after ascii run") << QByteArray("0123456789\x80") << 10;
    // The offset is where the incomplete sequence starts, 3, not where the input ends, 5.
    QTest::newRow("truncated at end") << QByteArray("abc\xE2\x82") << 3;
    // The first pair is valid. The second C3 lacks a continuation byte, and the lead byte is
    // reported, not the bracket after it.
    QTest::newRow("bad continuation") << QByteArray("\xC3\xA9\xC3(") << 2;
}

void TestEncodingDetection::findsFirstInvalidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    const std::optional<qsizetype> found = CharsetTools::firstInvalidUtf8(bytes);
    // Checked first, so a wrong presence fails before the value is compared.
    QCOMPARE(found.has_value(), offset >= 0);
    if (found)
        QCOMPARE(*found, offset);
}

void TestEncodingDetection::decodesWindows1252()
{
    // Each byte value is stored at its own index, and each byte decodes to one QChar, so text[b]
    // is what byte b becomes.
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = CharsetTools::decodeWindows1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text[0x41], u'A');
    QCOMPARE(text[0x80], QChar(0x20AC));
    QCOMPARE(text[0x8A], QChar(0x0160));
    QCOMPARE(text[0x9F], QChar(0x0178));
    for (const int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(text[unassigned], QChar(unassigned));
    // The two ends of the range where the byte value and the code point are equal.
    QCOMPARE(text[0xA0], QChar(0xA0));
    QCOMPARE(text[0xFF], QChar(0xFF));
}

void TestEncodingDetection::describesLineEndings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::newRow("none") << "one line"
                          << "none";
    QTest::newRow("lf") << "a\nb\n"
                        << "LF";
    QTest::newRow("crlf") << "a\r\nb\r\n"
                          << "CRLF";
    QTest::newRow("lone cr at the end") << "a\rb\r"
                                        << "CR";
    // Kinds that do not occur are left out of the mixed description, here CR.
    QTest::newRow("two lf one crlf") << "a\nb\r\nc\n"
                                     << "mixed (2 LF, 1 CRLF)";
    // Splits into CR, CRLF, LF, CRLF, CR. A CR directly before LF belongs to the pair and is not
    // counted again alone.
    QTest::newRow("all three") << "\r\r\n\n\r\n\r"
                               << "mixed (1 LF, 2 CRLF, 2 CR)";
    QTest::newRow("cr before crlf") << "\r\r\n"
                                    << "mixed (1 CRLF, 1 CR)";
}

void TestEncodingDetection::describesLineEndings()
{
    QFETCH(QString, text);
    QFETCH(QString, description);
    QCOMPARE(CharsetTools::lineEndings(text), description);
}

QTEST_APPLESS_MAIN(TestEncodingDetection)
#include "tst_encodingdetection.moc"
