// dexaro-cli url encode|decode [--full] [--plus] [FILE]
#include "host/cli/CliCommand.h"
#include "host/cli/UrlBytes.h"

#include "core/encoding/UrlTools.h"
#include "core/errors/ToolException.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Percent-encodes or decodes the contents of a file or standard input. The two actions share one
// parser but not their input type: encode works on raw bytes, decode on text. Each drops one final
// line break, converts the rest and writes the result as a line, and any other action word ends in
// a UsageError.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption full(QStringList{QStringLiteral("f"), QStringLiteral("full")},
                                  QStringLiteral("Encode a whole URL: keep ; , / ? : @ & = + $ #."));
    const QCommandLineOption plus(QStringList{QStringLiteral("p"), QStringLiteral("plus")},
                                  QStringLiteral("When decoding, read + as a space."));
    // Both options are accepted with either action, but --full is consulted only by encode and
    // --plus only by decode.
    parser.addOption(full);
    parser.addOption(plus);
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("encode or decode."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Percent-encodes text, or decodes percent escapes.\n"
                                              "One final line break of the input is ignored.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    // One entry is the action alone, two are the action and a file; the action is therefore
    // present when first() is called below.
    if (positional.isEmpty() || positional.size() > 2)
        throw UsageError(QStringLiteral("Give an action, encode or decode. Run dexaro-cli url --help."));
    const QString action = positional.first();
    if (action == QLatin1String("encode")) {
        // The bytes as given: a byte that is not UTF-8 is encoded as itself.
        QByteArray bytes = CliContext::readInput(positional.value(1));
        // Without this, the line break that echo or an editor adds would be encoded as part of the
        // text. Only one goes: "a\r\n" becomes "a", and "a\n\n" becomes "a\n". A lone final
        // carriage return stays.
        if (bytes.endsWith('\n'))
            bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
        CliContext::writeLine(
            percentEncodeBytes(bytes, parser.isSet(full) ? UrlScope::fullUrl : UrlScope::component));
        return 0;
    }
    if (action == QLatin1String("decode")) {
        QString text = CliContext::readText(positional.value(1));
        // Same rule as for encode, applied to characters: two are removed for a CRLF ending, one
        // for a bare line feed.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        CliContext::writeLine(UrlTools::decode(text, parser.isSet(plus)));
        return 0;
    }
    // Reached only when neither branch above returned, and no input has been read by then.
    throw UsageError(QStringLiteral("Unknown action \"%1\": use encode or decode.").arg(action));
}

const CliRegistration registration({QStringLiteral("url"),
                                    QStringLiteral("Percent-encode or decode URL text."), run});

} // namespace
} // namespace dexaro::cli
