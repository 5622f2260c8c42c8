#include "core/charset_tools/CharsetTools.h"

#include <QtTest>

using namespace dexaro;

class TestEncodingDetection : public QObject
{
    Q_OBJECT

private slots:
    void detects_data();
    void detects();
    void explainsWindows1252();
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
    QTest::newRow("empty") << QByteArray() << TextEncoding::ascii << ""
                           << "none";
    QTest::newRow("utf-32 le before utf-16 le")
        << QByteArray("\xFF\xFE\0\0A\0\0\0", 8) << TextEncoding::utf32le << "A"
        << "none";
    QTest::newRow("utf-32 be") << QByteArray("\0\0\xFE\xFF\0\x01\xF6\0\0\0\0\n", 12) << TextEncoding::utf32be
                               << u"😀\n"_qs << "LF";
    QTest::newRow("utf-32 out of range") << QByteArray("\xFF\xFE\0\0\0\0\x11\0\0\xD8\0\0z", 13)
                                         << TextEncoding::utf32le << u"\uFFFD\uFFFD"_qs << "none";
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFh\xC3\xA9") << TextEncoding::utf8Bom << u"hé"_qs
                               << "none";
    QTest::newRow("utf-8 bom then truncated")
        << QByteArray("\xEF\xBB\xBF\xC3") << TextEncoding::utf8Bom << u"\uFFFD"_qs << "none";
    QTest::newRow("utf-16 le bom, odd byte dropped")
        << QByteArray("\xFF\xFEh\0i\0!", 7) << TextEncoding::utf16le << "hi"
        << "none";
    QTest::newRow("utf-16 be bom") << QByteArray("\xFE\xFF\0h\0\r\0\n", 8) << TextEncoding::utf16be << "h\r\n"
                                   << "CRLF";
    QTest::newRow("utf-16 le without bom") << QByteArray("h\0i\0", 4) << TextEncoding::utf16le << "hi"
                                           << "none";
    QTest::newRow("utf-16 be without bom") << QByteArray("\0h\0i", 4) << TextEncoding::utf16be << "hi"
                                           << "none";
    QTest::newRow("utf-16 le non-ascii without bom")
        << QByteArray("c\0a\0f\0\xE9\0", 8) << TextEncoding::utf16le << u"café"_qs << "none";
    QTest::newRow("ascii with a few nul bytes")
        << QByteArray("abcdefgh\0jklmnopqrstu\0wxyz", 27) << TextEncoding::ascii
        << QString::fromLatin1("abcdefgh\0jklmnopqrstu\0wxyz", 27) << "none";
    QTest::newRow("ascii") << QByteArray("one\ntwo\r\n") << TextEncoding::ascii << "one\ntwo\r\n"
                           << "mixed (1 LF, 1 CRLF)";
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80") << TextEncoding::utf8 << u"café 😀"_qs
                           << "none";
    QTest::newRow("latin-1") << QByteArray("caf\xE9") << TextEncoding::windows1252 << u"café"_qs << "none";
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
    QCOMPARE(textEncodings::label(guess.encoding), textEncodings::label(encoding));
    QCOMPARE(guess.text, text);
    QCOMPARE(guess.lineEndings, lineEndings);
    QVERIFY(guess.reason.endsWith(u'.'));
}

void TestEncodingDetection::explainsWindows1252()
{
    QCOMPARE(CharsetTools::detect(QByteArray("caf\xE9")).reason,
             u"Not valid UTF-8 (first bad byte at offset 3), so each byte is read as one Windows-1252 "
             "character. Could also be another 8-bit code page such as ISO 8859-2 or KOI8-R; only the bytes "
             "above 0x7F would differ."_qs);
    QCOMPARE(CharsetTools::detect(QByteArray()).reason,
             u"Every byte is below 0x80, so it reads the same in UTF-8 and Latin-1."_qs);
    QCOMPARE(CharsetTools::detect(QByteArray("h\0i\0", 4)).reason,
             u"No byte order mark, but every second byte of most pairs is zero, as in UTF-16 LE text."_qs);
}

void TestEncodingDetection::findsFirstInvalidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset"); // -1: valid
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("ascii") << QByteArray("plain ascii text, longer than eight") << -1;
    QTest::newRow("all lengths") << QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << -1;
    QTest::newRow("largest scalar") << QByteArray("\xF4\x8F\xBF\xBF") << -1;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << 0;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << 0;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << 0;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
    QTest::newRow("lead byte F5") << QByteArray("ab\xF5\x80\x80\x80") << 2;
    QTest::newRow("stray continuation after ascii run") << QByteArray("0123456789\x80") << 10;
    QTest::newRow("truncated at end") << QByteArray("abc\xE2\x82") << 3;
    QTest::newRow("bad continuation") << QByteArray("\xC3\xA9\xC3(") << 2;
}

void TestEncodingDetection::findsFirstInvalidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    const std::optional<qsizetype> found = CharsetTools::firstInvalidUtf8(bytes);
    QCOMPARE(found.has_value(), offset >= 0);
    if (found)
        QCOMPARE(*found, offset);
}

void TestEncodingDetection::decodesWindows1252()
{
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
    QTest::newRow("two lf one crlf") << "a\nb\r\nc\n"
                                     << "mixed (2 LF, 1 CRLF)";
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
