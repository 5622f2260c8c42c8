// JWT decoding. An odd first byte makes the rest a header and a payload
// separated by a NUL byte, which are Base64url-encoded into a token so the
// fuzzer reaches the JSON and claim handling quickly; an even one hands the
// rest over as the token text.
#include "FuzzSupport.h"

#include "core/encoding/Base64Tools.h"
#include "core/encoding/JwtTools.h"
#include "core/errors/ToolException.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString token;
    if (data[0] & 1) {
        const qsizetype split = rest.indexOf('\0');
        const QByteArray header = split < 0 ? rest : rest.left(split);
        const QByteArray payload = split < 0 ? QByteArray() : rest.mid(split + 1);
        token = Base64Tools::encode(header, true) + QLatin1Char('.') + Base64Tools::encode(payload, true) +
                QStringLiteral(".c2ln");
    } else {
        token = QString::fromUtf8(rest);
    }

    DecodedJwt decoded;
    try {
        decoded = JwtTools::decode(token);
    } catch (const ToolException &) {
        return 0;
    }
    const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    for (const JwtClaim &claim : decoded.claims) {
        FUZZ_CHECK(claim.time.isValid(), token);
        JwtTools::relativeTime(claim.time, now);
        FUZZ_CHECK(!JwtTools::formatLocal(claim.time).isEmpty(), token);
    }
    if (decoded.expires)
        FUZZ_CHECK(decoded.expires->isValid(), token);
    return 0;
}
