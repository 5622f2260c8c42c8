/*
 * Tests percent-encoding in two scopes and the strict decoder that reverses it.
 * UrlScope::component escapes URL punctuation, while UrlScope::fullUrl leaves it alone so that a
 * whole address keeps its structure. Fixed rows are encoded both ways and decoded back, and a
 * sweep over printable ASCII pins the exact sets of kept characters. Broken input must end in a
 * ToolException with one fixed message.
 */
#include "core/encoding/UrlTools.h"
#include "core/errors/ToolException.h"

#include <QtTest>

using namespace dexaro;

class TestUrlTools : public QObject
{
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void keepsExactlyTheUnreservedSets();
    void decodes_data();
    void decodes();
    void rejectsBrokenEscapes_data();
    void rejectsBrokenEscapes();
};

void TestUrlTools::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("fullUrl");
    QTest::newRow("reserved characters") << "a b&c/d"
                                         << "a%20b%26c%2Fd"
                                         << "a%20b&c/d";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("unreserved marks") << "-_.!~*'()"
                                      << "-_.!~*'()"
                                      << "-_.!~*'()";
    QTest::newRow("url structure") << "https://x.io/s?q=1+2#top"
                                   << "https%3A%2F%2Fx.io%2Fs%3Fq%3D1%2B2%23top"
                                   << "https://x.io/s?q=1+2#top";
    // The percent sign is escaped in both scopes; left alone, it would look like the start of an
    // escape when decoding.
    QTest::newRow("percent itself") << "100%"
                                    << "100%25"
                                    << "100%25";
    // Escapes stand for UTF-8 bytes, not characters: the euro sign takes three and é takes two.
    QTest::newRow("non-ascii as utf-8") << u"€ é"_qs << "%E2%82%AC%20%C3%A9"
                                        << "%E2%82%AC%20%C3%A9";
    QTest::newRow("astral character") << u"😀"_qs << "%F0%9F%98%80"
                                      << "%F0%9F%98%80";
    QTest::newRow("control characters") << "\t\n"
                                        << "%09%0A"
                                        << "%09%0A";
}

void TestUrlTools::encodes()
{
    QFETCH(QString, text);
    QFETCH(QString, component);
    QFETCH(QString, fullUrl);
    QCOMPARE(UrlTools::encode(text, UrlScope::component), component);
    QCOMPARE(UrlTools::encode(text, UrlScope::fullUrl), fullUrl);
    QCOMPARE(UrlTools::decode(component, false), text);
    // Plus-as-space has to be off here, because the full URL form keeps "+" and "q=1+2" would come
    // back as "q=1 2".
    QCOMPARE(UrlTools::decode(fullUrl, false), text);
}

void TestUrlTools::keepsExactlyTheUnreservedSets()
{
    // Every printable ASCII character: those kept by each scope must be
    // exactly the sets of encodeURIComponent and encodeURI.
    const QString component = QStringLiteral("-_.!~*'()");
    const QString structure = QStringLiteral(";,/?:@&=+$#");
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const QString text(QChar{c});
        const bool alnum = QChar(c).isLetterOrNumber();
        // Square brackets, for example, are in neither list, so both scopes have to escape them.
        const bool keptInComponent = alnum || component.contains(QChar(c));
        const bool keptInUrl = keptInComponent || structure.contains(QChar(c));
        QCOMPARE(UrlTools::encode(text, UrlScope::component) == text, keptInComponent);
        QCOMPARE(UrlTools::encode(text, UrlScope::fullUrl) == text, keptInUrl);
    }
}

void TestUrlTools::decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plusAsSpace");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("plus kept") << "a+b" << false << "a+b";
    QTest::newRow("plus as space") << "a+b" << true << "a b";
    // Plus signs must be replaced before escapes are resolved; the other way round, the "+" from
    // %2B would turn into a space.
    QTest::newRow("escaped plus stays plus") << "a%2Bb" << true << "a+b";
    QTest::newRow("euro") << "%E2%82%AC" << false << u"€"_qs;
    QTest::newRow("lower-case hex") << "%e2%82%ac" << false << u"€"_qs;
    QTest::newRow("plain ascii unchanged") << "hello world/?" << false << "hello world/?";
    QTest::newRow("empty") << "" << true << "";
    // Decoding is a single pass: %25 gives "%", and the "41" after it is plain text. A second pass
    // would wrongly produce "A".
    QTest::newRow("escaped percent") << "%2541" << false << "%41";
}

void TestUrlTools::decodes()
{
    QFETCH(QString, text);
    QFETCH(bool, plusAsSpace);
    QFETCH(QString, decoded);
    QCOMPARE(UrlTools::decode(text, plusAsSpace), decoded);
}

void TestUrlTools::rejectsBrokenEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not hex") << "%zz";
    QTest::newRow("one digit at the end") << "%4";
    QTest::newRow("percent at the end") << "abc%";
    // The escape itself is well formed, but C3 needs a second byte to make a character, so the
    // check has to cover the decoded bytes too.
    QTest::newRow("lone utf-8 lead byte") << "%C3";
    // Raw characters outside ASCII are refused, even with no percent sign in the text.
    QTest::newRow("non-ascii character") << u"café"_qs;
    QTest::newRow("encoded surrogate") << "%ED%A0%80";
    QTest::newRow("half hex digit") << "%4g";
}

void TestUrlTools::rejectsBrokenEscapes()
{
    QFETCH(QString, text);
    try {
        UrlTools::decode(text, false);
        QFAIL("decode accepted the input");
    } catch (const ToolException &e) {
        // Bad hex, bad UTF-8 and raw non-ASCII all share this message, so callers can't tell them
        // apart by it.
        QCOMPARE(e.message(), QStringLiteral("Input contains an invalid percent-encoded sequence."));
    }
}

QTEST_APPLESS_MAIN(TestUrlTools)
#include "tst_urltools.moc"
