/*
 * Splits a compact token at its dots, decodes the first two parts from Base64 to UTF-8 to JSON,
 * and returns them re-indented together with the time claims found in the payload. The third part
 * is only counted, not decoded. Failures in the token's form, Base64 or JSON surface as
 * ToolException, whereas an unusable time claim is merely left out. The remaining functions word
 * an instant relative to another, print it in local time and build an example token.
 */
#include "core/encoding/JwtTools.h"

#include "core/encoding/Base64Tools.h"
#include "core/encoding/StrictUtf8.h"
#include "core/json/JsonTools.h"

#include <cmath>

namespace dexaro {

namespace {

// 9999-12-31T23:59:59Z: the last second a four-digit year can show.
constexpr double latestSeconds = 253402300799.0;

// Bad Base64 and bytes that aren't UTF-8 both leave text empty and share one message; name tells
// the user which part failed.
JsonValuePtr section(const QString &part, const QString &name)
{
    const std::optional<QByteArray> bytes = Base64Tools::decode(part);
    std::optional<QString> text = bytes ? decodeStrictUtf8(*bytes) : std::nullopt;
    if (!text)
        throw ToolException(QStringLiteral("The %1 is not valid Base64URL.").arg(name));
    try {
        return JsonTools::parse(*text);
    } catch (const JsonParseException &) {
        throw ToolException(QStringLiteral("The %1 is not valid JSON.").arg(name));
    }
}

std::optional<QDateTime> claimTime(const JsonObject &payload, QStringView name)
{
    // The loop runs to the end on purpose: when a key occurs twice, its last value counts.
    const JsonValue *last = nullptr;
    for (const JsonMember &member : payload.entries()) {
        if (member.key == name)
            last = member.value;
    }
    const JsonNumber *number = last ? last->asNumber() : nullptr;
    if (!number)
        return std::nullopt;
    // QString reads numbers the C way whatever the user's locale; std::strtod
    // would stop at the "." where the decimal separator is a comma. Overflow
    // gives an infinity, which the range test drops.
    const double seconds = number->text().toDouble();
    // Written as a negated <= so that a NaN, which fails every comparison, is dropped as well. The
    // bound also keeps the milliseconds below well inside 64 bits.
    if (!(std::fabs(seconds) <= latestSeconds))
        return std::nullopt;
    // Fractions of a second survive to the millisecond: 1767225600.5 becomes 1767225600500.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

QString plural(qint64 amount, const QString &unit)
{
    return QStringLiteral("%1 %2%3").arg(amount).arg(unit, amount == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

DecodedJwt JwtTools::decode(const QString &token)
{
    QString text = token.trimmed();
    if (text.startsWith(QLatin1String("bearer "), Qt::CaseInsensitive))
        text = text.sliced(7).trimmed();

    // Empty parts are kept, so a token that ends in a dot, with an empty signature, still counts
    // as three parts.
    const QStringList parts = text.split(u'.');
    if (parts.size() == 5)
        throw ToolException(
            QStringLiteral("This is an encrypted token (JWE), which can't be decoded without its key."));
    if (parts.size() != 3)
        throw ToolException(
            QStringLiteral("A JWT has three dot-separated parts; this has %1.").arg(parts.size()));

    const JsonValuePtr header = section(parts[0], QStringLiteral("header"));
    const JsonValuePtr payload = section(parts[1], QStringLiteral("payload"));

    DecodedJwt decoded;
    // A payload that is valid JSON but not an object is still shown, just without claims.
    if (const JsonObject *object = payload->asObject()) {
        // This list, not the payload, sets the order of the claims.
        for (const QString &name : {QStringLiteral("iat"), QStringLiteral("nbf"), QStringLiteral("exp"),
                                    QStringLiteral("auth_time")}) {
            const std::optional<QDateTime> time = claimTime(*object, name);
            if (!time)
                continue;
            decoded.claims.append({name, *time});
            if (name == QLatin1String("exp"))
                decoded.expires = time;
        }
    }
    const QString indent = QStringLiteral("  ");
    decoded.header = JsonTools::serialize(*header, indent);
    decoded.payload = JsonTools::serialize(*payload, indent);
    return decoded;
}

QString JwtTools::relativeTime(const QDateTime &instant, const QDateTime &now)
{
    // Units are cut off, not rounded, and the largest non-zero one wins: 90 minutes ahead gives
    // days 0 and hours 1, so "in 1 hour", and 47 hours gives "in 1 day". Less than a minute reads
    // as 0 minutes, and equal instants count as the future.
    const qint64 micros = (instant.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) * 1000;
    const qint64 magnitude = micros < 0 ? -micros : micros;
    const qint64 days = magnitude / 86'400'000'000;
    const qint64 hours = magnitude / 3'600'000'000;
    const qint64 minutes = magnitude / 60'000'000;
    const QString amount = days >= 1   ? plural(days, QStringLiteral("day"))
                           : hours < 1 ? plural(minutes, QStringLiteral("minute"))
                                       : plural(hours, QStringLiteral("hour"));
    return micros >= 0 ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
}

QString JwtTools::formatLocal(const QDateTime &instant)
{
    const QDateTime local = instant.toLocalTime();
    // Date and time must both come from the converted value, since the local day can differ from
    // the UTC day.
    const QDate date = local.date();
    const QTime time = local.time();
    // Years outside 0-9999 keep their sign and all their digits.
    const QString year = date.year() < 0 ? QStringLiteral("-%1").arg(-date.year(), 4, 10, QLatin1Char('0'))
                                         : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3 %4")
        .arg(year)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.toString(QStringLiteral("HH:mm:ss.zzz")));
}

QString JwtTools::sampleToken()
{
    // Built once, on the first call. The exp value is the start of 2100 in UTC.
    static const QString token = [] {
        const auto part = [](const char *json) { return Base64Tools::encode(QByteArray(json), true); };
        return QStringList{part(R"({"alg":"HS256","typ":"JWT"})"),
                           part(R"({"sub":"1234567890","name":"Ada Lovelace","admin":true,)"
                                R"("iat":1767225600,"exp":4102444800})"),
                           part("signature not verified")}
            .join(u'.');
    }();
    return token;
}

} // namespace dexaro
