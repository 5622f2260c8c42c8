// dexaro-cli hash [--algorithm NAME] [FILE]: MD5, SHA-1, SHA-256 and SHA-512.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/HashTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption algorithm(QStringList{QStringLiteral("a"), QStringLiteral("algorithm")},
                                       QStringLiteral("Print only this digest: md5, sha1, sha256 or sha512."),
                                       QStringLiteral("NAME"));
    parser.addOption(algorithm);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Prints the message digests of the input's bytes.")))
        return context.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw ToolException(QStringLiteral("Give at most one file. Run dexaro-cli hash --help."));

    const QByteArray bytes = CliContext::readInput(parser.positionalArguments().value(0));
    if (parser.isSet(algorithm)) {
        const QString wanted = parser.value(algorithm).toUpper().remove(QLatin1Char('-'));
        for (const HashTools::Algorithm &candidate : HashTools::algorithms()) {
            if (QString(candidate.name).remove(QLatin1Char('-')) == wanted) {
                CliContext::writeLine(
                    QString::fromLatin1(QCryptographicHash::hash(bytes, candidate.algorithm).toHex()));
                return 0;
            }
        }
        throw ToolException(QStringLiteral("Unknown algorithm \"%1\": use md5, sha1, sha256 or sha512.")
                                .arg(parser.value(algorithm)));
    }
    for (const NamedDigest &digest : HashTools::digestsOfBytes(bytes))
        CliContext::writeLine(QStringLiteral("%1%2").arg(digest.algorithm, -9).arg(digest.hex));
    return 0;
}

const CliRegistration registration({QStringLiteral("hash"),
                                    QStringLiteral("Print MD5, SHA-1, SHA-256 and SHA-512."), run});

} // namespace
} // namespace dexaro::cli
