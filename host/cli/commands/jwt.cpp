// dexaro-cli jwt [FILE]: header, payload and time claims of a token.
#include "host/cli/CliCommand.h"

#include "core/encoding/JwtTools.h"
#include "core/errors/ToolException.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Decodes one token, read from the named file or from standard input, and prints its header,
// payload, time claims and expiry. Everything printed comes from a single JwtTools::decode call;
// the command only lays it out. An expired token still ends with exit code 0, so a script has to
// read the output to notice the expiry.
int run(CliContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("File holding the token (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Decodes a JSON Web Token: header, payload, time claims in "
                                              "local time and expiry.\nThe signature is not verified.")))
        return context.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one file. Run dexaro-cli jwt --help."));

    const DecodedJwt decoded = JwtTools::decode(CliContext::readText(parser.positionalArguments().value(0)));
    CliContext::writeLine(QStringLiteral("Header:"));
    CliContext::writeLine(decoded.header);
    CliContext::writeLine(QStringLiteral("Payload:"));
    CliContext::writeLine(decoded.payload);
    // The width of -11 pads the name on the right to 11 columns so the times line up: "exp" is
    // followed by eight spaces.
    for (const JwtClaim &claim : decoded.claims)
        CliContext::writeLine(
            QStringLiteral("%1%2").arg(claim.name, -11).arg(JwtTools::formatLocal(claim.time)));
    if (decoded.expires) {
        // One reading of the clock serves both the relative time and the comparison, so the two
        // can't disagree when the expiry is moments away.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString when = JwtTools::relativeTime(*decoded.expires, now);
        CliContext::writeLine(
            (*decoded.expires < now ? QStringLiteral("Expired ") : QStringLiteral("Expires ")) + when);
    }
    CliContext::writeLine(
        QStringLiteral("The signature is not verified. Decoding doesn't prove that a token is authentic."));
    return 0;
}

const CliRegistration registration({QStringLiteral("jwt"), QStringLiteral("Decode a JSON Web Token."), run});

} // namespace
} // namespace dexaro::cli
