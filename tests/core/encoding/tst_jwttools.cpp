/*
 * Exercises JwtTools from pasted token text to the formatted sections and time claims it yields.
 * Most tokens are built with Base64Tools, so these tests also depend on that encoder being right;
 * one token is a literal. JwtTools::decode returns a DecodedJwt holding indented header and
 * payload JSON, a list of time claims and an optional expiry, or throws a ToolException. The
 * relative and local time helpers are tested separately with fixed instants. One test changes the
 * locale of the whole process and has to put it back.
 */
#include "core/encoding/Base64Tools.h"
#include "core/encoding/JwtTools.h"
#include "core/errors/ToolException.h"

#include <QScopeGuard>
#include <QtTest>

#include <clocale>
#include <string>

using namespace dexaro;

namespace {

// A token whose header is {"alg":"none"} and whose payload is the given JSON.
QString tokenWithPayload(const QString &payload)
{
    // The payload is encoded exactly as written, so rows can hold JSON that a serializer wouldn't
    // produce, such as duplicate keys or 1e999. The last part is just a placeholder; the tests
    // expect decoding to succeed without a real signature.
    return Base64Tools::encodeText(u"{\"alg\":\"none\"}"_qs, true) + u'.' +
           Base64Tools::encodeText(payload, true) + u".sig"_qs;
}

QDateTime utc(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

class TestJwtTools : public QObject
{
    Q_OBJECT

private slots:
    void decodesRfc7519Example();
    void acceptsPastedForms_data();
    void acceptsPastedForms();
    void rejectsMalformedTokens_data();
    void rejectsMalformedTokens();
    void readsTimeClaims_data();
    void readsTimeClaims();
    // Qt Test finds a data function by adding _data to the slot name, so this forwarder makes the
    // locale test run over the same rows.
    void readsTimeClaimsUnderDecimalCommaLocale_data() { readsTimeClaims_data(); }
    void readsTimeClaimsUnderDecimalCommaLocale();
    void showsNonObjectSectionsUnchanged();
    void describesRelativeTime_data();
    void describesRelativeTime();
    void formatsLocalTime();
    void sampleTokenDecodes();
};

void TestJwtTools::decodesRfc7519Example()
{
    const QString token =
        u"eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9"
        ".eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnVlfQ"
        ".dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_qs;
    const DecodedJwt decoded = JwtTools::decode(token);
    // The source JSON is broken up with line breaks and spaces, and the expected text is indented
    // afresh. Keys keep their original order: "typ" stays ahead of "alg", where a QJsonObject
    // would sort them.
    QCOMPARE(decoded.header, u"{\n  \"typ\": \"JWT\",\n  \"alg\": \"HS256\"\n}"_qs);
    QCOMPARE(decoded.payload,
             u"{\n  \"iss\": \"joe\",\n  \"exp\": 1300819380,\n  \"http://example.com/is_root\": true\n}"_qs);
    // Only "exp" becomes a time claim here; "iss" and the boolean entry appear in the payload text
    // alone.
    QCOMPARE(decoded.claims.size(), 1);
    QCOMPARE(decoded.claims[0].name, u"exp"_qs);
    QCOMPARE(decoded.claims[0].time, QDateTime(QDate(2011, 3, 22), QTime(18, 43), Qt::UTC));
    QCOMPARE(decoded.expires, decoded.claims[0].time);
}

void TestJwtTools::acceptsPastedForms_data()
{
    QTest::addColumn<QString>("token");
    const QString plain = tokenWithPayload(u"{\"sub\":\"x\"}"_qs);
    QTest::newRow("plain") << plain;
    QTest::newRow("bearer") << u"Bearer "_qs + plain;
    // White space has to be removed before the prefix is looked for as well as after it, and the
    // prefix is matched whatever its case.
    QTest::newRow("lower-case bearer with white space") << u"  \n bearer   "_qs + plain + u"\r\n"_qs;
    // The cut keeps the last dot, so the token still has three parts, the third being empty.
    QTest::newRow("empty signature") << plain.left(plain.lastIndexOf(u'.') + 1);
    // The header is 14 bytes and the payload 11. Both leave a remainder of 2 modulo 3, so both
    // sections really do end in "=".
    QTest::newRow("padded standard alphabet") << Base64Tools::encodeText(u"{\"alg\":\"none\"}"_qs) + u'.' +
                                                     Base64Tools::encodeText(u"{\"sub\":\"x\"}"_qs) + u'.';
}

void TestJwtTools::acceptsPastedForms()
{
    QFETCH(QString, token);
    const DecodedJwt decoded = JwtTools::decode(token);
    QCOMPARE(decoded.header, u"{\n  \"alg\": \"none\"\n}"_qs);
    QCOMPARE(decoded.payload, u"{\n  \"sub\": \"x\"\n}"_qs);
    QVERIFY(decoded.claims.isEmpty());
    QVERIFY(!decoded.expires);
}

void TestJwtTools::rejectsMalformedTokens_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("message");
    // A valid section to put beside the broken one, so that the message has to name the right
    // half.
    const QString json = Base64Tools::encodeText(u"{}"_qs, true);
    // The parts are counted before their content is looked at: "a" alone isn't valid Base64
    // either, yet the count is what gets reported.
    QTest::newRow("two parts") << "a.b"
                               << "A JWT has three dot-separated parts; this has 2.";
    QTest::newRow("no dot") << "abc"
                            << "A JWT has three dot-separated parts; this has 1.";
    QTest::newRow("four parts") << "a.b.c.d"
                                << "A JWT has three dot-separated parts; this has 4.";
    QTest::newRow("encrypted") << "a.b.c.d.e"
                               << "This is an encrypted token (JWE), which can't be decoded without its key.";
    QTest::newRow("header not base64") << "a*b." + json + ".x"
                                       << "The header is not valid Base64URL.";
    QTest::newRow("payload length 4k+1") << json + ".abcde.x"
                                         << "The payload is not valid Base64URL.";
    // These bytes are correctly encoded, but FF never occurs in UTF-8. The failure shares its
    // message with malformed Base64.
    QTest::newRow("payload not utf-8") << json + u'.' + Base64Tools::encode("\xff\xfe", true) + ".x"
                                       << "The payload is not valid Base64URL.";
    QTest::newRow("header not json") << Base64Tools::encodeText(u"hello"_qs, true) + u'.' + json + ".x"
                                     << "The header is not valid JSON.";
    QTest::newRow("payload truncated json")
        << json + u'.' + Base64Tools::encodeText(u"{\"a\":"_qs, true) + ".x"
        << "The payload is not valid JSON.";
}

void TestJwtTools::rejectsMalformedTokens()
{
    QFETCH(QString, token);
    QFETCH(QString, message);
    try {
        JwtTools::decode(token);
        QFAIL("decode accepted the token");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestJwtTools::readsTimeClaims_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<qint64>>("msecs");
    // Claims come out in a fixed order (iat, nbf, exp, auth_time) however the payload lists them,
    // and seconds become milliseconds.
    QTest::newRow("fixed order") << R"({"auth_time":4,"exp":3,"nbf":2,"iat":1})"
                                 << QStringList{"iat", "nbf", "exp", "auth_time"}
                                 << QList<qint64>{1000, 2000, 3000, 4000};
    QTest::newRow("exp as string ignored")
        << R"({"exp":"1700000000","iat":true})" << QStringList{} << QList<qint64>{};
    QTest::newRow("half second") << R"({"exp":1.5})" << QStringList{"exp"} << QList<qint64>{1500};
    // -0.0005 s is -0.5 ms. Rounding by adding 0.5 and taking the floor would give 0, not the
    // expected -1.
    QTest::newRow("negative half rounds away from zero")
        << R"({"exp":-0.0005})" << QStringList{"exp"} << QList<qint64>{-1};
    // The limit is inclusive and applies to both signs: this value is kept, and one second more
    // drops the claim without failing the token.
    QTest::newRow("largest accepted")
        << R"({"exp":253402300799})" << QStringList{"exp"} << QList<qint64>{253402300799000};
    QTest::newRow("one second more dropped") << R"({"exp":253402300800})" << QStringList{} << QList<qint64>{};
    QTest::newRow("most negative accepted")
        << R"({"iat":-253402300799})" << QStringList{"iat"} << QList<qint64>{-253402300799000};
    // 1e999 is too large for a double and reads as infinity, so it has to be filtered out before
    // any conversion to an integer.
    QTest::newRow("infinity dropped") << R"({"exp":1e999})" << QStringList{} << QList<qint64>{};
    QTest::newRow("exponent form") << R"({"exp":1.7e9})" << QStringList{"exp"}
                                   << QList<qint64>{1700000000000};
    QTest::newRow("capital exponent")
        << R"({"exp":1.7672256E9})" << QStringList{"exp"} << QList<qint64>{1767225600000};
    // A double can't hold this value exactly, but the error is far below a millisecond, so
    // rounding the product brings back 123.
    QTest::newRow("fraction keeps milliseconds")
        << R"({"iat":1767225600.123})" << QStringList{"iat"} << QList<qint64>{1767225600123};
    QTest::newRow("duplicate: last counts")
        << R"({"exp":1,"exp":2})" << QStringList{"exp"} << QList<qint64>{2000};
    // The last duplicate decides even when it is unusable: the earlier number must not be taken as
    // a fallback.
    QTest::newRow("duplicate: last is a string")
        << R"({"exp":1,"exp":"2"})" << QStringList{} << QList<qint64>{};
    // The claims sit inside an array element, and nested objects aren't searched.
    QTest::newRow("array payload") << R"([{"exp":1}])" << QStringList{} << QList<qint64>{};
}

void TestJwtTools::readsTimeClaims()
{
    QFETCH(QString, payload);
    QFETCH(QStringList, names);
    QFETCH(QList<qint64>, msecs);
    const DecodedJwt decoded = JwtTools::decode(tokenWithPayload(payload));
    // Checked first so that the indexing below stays in range; a failing QCOMPARE leaves the slot.
    QCOMPARE(decoded.claims.size(), names.size());
    // Stays empty unless the row names "exp", so the checks after the loop demand an expiry
    // exactly when that claim was accepted.
    std::optional<qint64> expected;
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(decoded.claims[i].name, names[i]);
        QCOMPARE(decoded.claims[i].time.toMSecsSinceEpoch(), msecs[i]);
        if (names[i] == u"exp"_qs)
            expected = msecs[i];
    }
    QCOMPARE(decoded.expires.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(decoded.expires->toMSecsSinceEpoch(), *expected);
}

void TestJwtTools::readsTimeClaimsUnderDecimalCommaLocale()
{
    // The C library's number reading follows LC_NUMERIC, where "." may not
    // be the decimal separator; claims must read the same everywhere.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char *found = nullptr;
    // Locale names differ between systems, so the first one installed is used. A failed setlocale
    // returns null and leaves the locale as it was, which is why skipping needs no restore.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if ((found = std::setlocale(LC_ALL, name)))
            break;
    }
    if (!found)
        QSKIP("No decimal-comma locale is installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8).");
    // The guard also runs when a check returns early. It relies on previous being a std::string
    // copy, because later setlocale calls may overwrite the buffer the first one returned.
    const auto restore = qScopeGuard([&previous] { std::setlocale(LC_ALL, previous.c_str()); });
    // Proves that the comma is really in force; otherwise the rows would pass without testing
    // anything.
    QCOMPARE(std::localeconv()->decimal_point, std::string(","));
    readsTimeClaims();
}

void TestJwtTools::showsNonObjectSectionsUnchanged()
{
    const QString token =
        Base64Tools::encodeText(u"42"_qs, true) + u'.' + Base64Tools::encodeText(u"\"text\""_qs, true) + u'.';
    const DecodedJwt decoded = JwtTools::decode(token);
    // A bare number or string is valid JSON at the top level, so it is shown as it stands, quotes
    // included, and simply has no claims.
    QCOMPARE(decoded.header, u"42"_qs);
    QCOMPARE(decoded.payload, u"\"text\""_qs);
    QVERIFY(decoded.claims.isEmpty());
}

void TestJwtTools::describesRelativeTime_data()
{
    QTest::addColumn<qint64>("delta"); // milliseconds from now
    QTest::addColumn<QString>("text");
    const qint64 minute = 60'000, hour = 60 * minute, day = 24 * hour;
    QTest::newRow("now") << qint64(0) << "in 0 minutes";
    QTest::newRow("one minute") << minute << "in 1 minute";
    // Units are cut down, not rounded: one millisecond short of an hour is still 59 minutes.
    QTest::newRow("59 minutes") << 59 * minute + 59'999 << "in 59 minutes";
    QTest::newRow("one hour") << hour << "in 1 hour";
    QTest::newRow("five hours") << 5 * hour + 30 * minute << "in 5 hours";
    // 25 hours back is one whole day; the size is cut down in the past as well, and the singular
    // is used.
    QTest::newRow("one day ago") << -day - hour << "1 day ago";
    QTest::newRow("days ago") << -400 * day << "400 days ago";
    // Half a minute back counts as 0 minutes, yet the sign still selects "ago", while an exact
    // zero reads "in".
    QTest::newRow("seconds ago") << qint64(-30'000) << "0 minutes ago";
}

void TestJwtTools::describesRelativeTime()
{
    QFETCH(qint64, delta);
    QFETCH(QString, text);
    const QDateTime now = utc(1'767'225'600'000);
    QCOMPARE(JwtTools::relativeTime(now.addMSecs(delta), now), text);
}

void TestJwtTools::formatsLocalTime()
{
    const QDateTime instant = utc(1'767'225'600'123);
    const QDateTime local = instant.toLocalTime();
    // The expected text is built in the machine's own time zone, so the test holds in any zone
    // while still requiring the milliseconds.
    QCOMPARE(JwtTools::formatLocal(instant), local.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_qs));
    QCOMPARE(JwtTools::formatLocal(utc(253402300799000)).size(), 23);
}

void TestJwtTools::sampleTokenDecodes()
{
    const QString token = JwtTools::sampleToken();
    const QStringList parts = token.split(u'.');
    QCOMPARE(parts.size(), 3);
    // Padding would show that the sample was made with the standard encoding, not the URL-safe
    // one.
    QVERIFY(!token.contains(u'='));
    QCOMPARE(parts[2].size(), 30);
    const DecodedJwt decoded = JwtTools::decode(token);
    QCOMPARE(decoded.claims.size(), 2);
    // The claim order seen in the table applies here too, so "iat" is first and the expiry second.
    QCOMPARE(decoded.claims[0].name, u"iat"_qs);
    QCOMPARE(decoded.claims[0].time, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(decoded.expires, QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC));
    QVERIFY(decoded.payload.startsWith(u"{\n  \"sub\": \"1234567890\",\n  \"name\": "_qs));
}

QTEST_APPLESS_MAIN(TestJwtTools)
#include "tst_jwttools.moc"
