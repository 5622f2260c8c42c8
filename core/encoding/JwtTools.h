#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

// A time claim of a token: "iat", "nbf", "exp" or "auth_time".
struct JwtClaim
{
    QString name;
    QDateTime time; // UTC
};

struct DecodedJwt
{
    QString header;         // indented JSON
    QString payload;        // indented JSON
    QList<JwtClaim> claims; // iat, nbf, exp, auth_time: those present and usable
    std::optional<QDateTime> expires;
};

// Decodes JSON Web Tokens in compact form. The signature is never verified.
class JwtTools
{
public:
    // Throws ToolException with a user-facing message for anything that is
    // not a decodable three-part token.
    static DecodedJwt decode(const QString &token);

    // "in 5 hours", "1 day ago", "in 0 minutes".
    static QString relativeTime(const QDateTime &instant, const QDateTime &now);
    // The instant in local time as "2026-01-01 00:00:00.000".
    static QString formatLocal(const QDateTime &instant);
    // A token to try the decoder with; its signature part is a placeholder.
    static QString sampleToken();
};

} // namespace dexaro
