// dexaro-cli base64 encode|decode [--url-safe] [FILE]
#include "host/cli/CliCommand.h"

#include "core/encoding/Base64Tools.h"
#include "core/errors/ToolException.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption urlSafe(QStringList{QStringLiteral("u"), QStringLiteral("url-safe")},
                                     QStringLiteral("Encode with the URL-safe alphabet, without padding."));
    parser.addOption(urlSafe);
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("encode or decode."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Encodes bytes as Base64, or decodes Base64 to bytes.\n"
                                              "Decoding accepts white space, a data-URI prefix, either "
                                              "alphabet and missing padding.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2)
        throw ToolException(
            QStringLiteral("Give an action, encode or decode. Run dexaro-cli base64 --help."));
    const QString action = positional.first();
    const QString file = positional.value(1);
    if (action == QLatin1String("encode")) {
        QByteArray encoded = Base64Tools::encodeToBytes(CliContext::readInput(file), parser.isSet(urlSafe));
        encoded.append('\n');
        CliContext::writeBytes(encoded);
        return 0;
    }
    if (action == QLatin1String("decode")) {
        const std::optional<QByteArray> bytes = Base64Tools::decodeBytes(CliContext::readInput(file));
        if (!bytes)
            throw ToolException(QStringLiteral("Input is not valid Base64."));
        CliContext::writeBytes(*bytes);
        return 0;
    }
    throw ToolException(QStringLiteral("Unknown action \"%1\": use encode or decode.").arg(action));
}

const CliRegistration registration({QStringLiteral("base64"), QStringLiteral("Encode or decode Base64."),
                                    run});

} // namespace
} // namespace dexaro::cli
