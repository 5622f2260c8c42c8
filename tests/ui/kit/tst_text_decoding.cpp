/*
 * Checks that decoding UTF-8 keeps valid text exactly as it is, including byte order marks, line
 * breaks and NULs, and counts the bytes it had to replace. Each row goes through decodeUtf8Text()
 * once, and the count is compared for every row. The message built from such a count is checked
 * separately.
 */
#include "ui/kit/files/TextDecoding.h"

#include <QtTest>

using namespace dexaro;

class TestTextDecoding : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("replaced");

        const QString fffd(QChar::ReplacementCharacter);
        QTest::newRow("BOM kept as U+FEFF")
            << QByteArray("\xEF\xBB\xBF{}") << QString(QChar(0xFEFF)) + QStringLiteral("{}") << qsizetype(0);
        QTest::newRow("BOM in the middle kept")
            << QByteArray("a\xEF\xBB\xBF") << QString::fromUtf16(u"a\uFEFF") << qsizetype(0);
        QTest::newRow("CR, CRLF, LF and a trailing break kept")
            << QByteArray("a\rb\r\nc\n") << QString::fromUtf16(u"a\rb\r\nc\n") << qsizetype(0);
        // The byte array needs its length because of the NUL inside, and the expected text is
        // joined from parts because fromUtf16() would stop there.
        QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a") + QChar(0) + u'b'
                                  << qsizetype(0);
        QTest::newRow("U+2028 and emoji") << QByteArray("\xE2\x80\xA8\xF0\x9F\x98\x80")
                                          << QString::fromUtf16(u"\u2028\U0001F600") << qsizetype(0);
        QTest::newRow("stray continuation byte")
            << QByteArray("a\x80z") << QString(u'a') + fffd + u'z' << qsizetype(1);
        QTest::newRow("Latin-1 text")
            << QByteArray("caf\xE9 na\xEFve") << QString::fromUtf16(u"caf\uFFFD na\uFFFDve") << qsizetype(2);
        // The expected text is left null here and in the next two rows, so only the count and the
        // presence of U+FFFD are checked, not how many of them appear.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString() << qsizetype(3);
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString() << qsizetype(2);
        QTest::newRow("sequence cut short at the end")
            << QByteArray("ok\xE2\x82") << QString() << qsizetype(2);
        // The count cannot be found by counting U+FFFD in the text: here it is in the file itself,
        // so nothing was replaced.
        QTest::newRow("encoded U+FFFD is text, not a fault")
            << QByteArray("\xEF\xBF\xBD") << fffd << qsizetype(0);
    }

    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(qsizetype, replaced);
        const DecodedText decoded = decodeUtf8Text(bytes);
        QCOMPARE(decoded.replacedBytes, replaced);
        // Tests for null and not for empty, because a null text marks the rows without an exact
        // expectation.
        if (!text.isNull())
            QCOMPARE(decoded.text, text);
        if (replaced > 0)
            QVERIFY(decoded.text.contains(QChar::ReplacementCharacter));
    }

    void message()
    {
        QCOMPARE(replacedBytesMessage(1), QStringLiteral("The file is not valid UTF-8; 1 byte was replaced"));
        // Checks the plural form and the grouping of digits together.
        QCOMPARE(replacedBytesMessage(12345),
                 QStringLiteral("The file is not valid UTF-8; 12,345 bytes were replaced"));
    }
};

QTEST_GUILESS_MAIN(TestTextDecoding)
#include "tst_text_decoding.moc"
