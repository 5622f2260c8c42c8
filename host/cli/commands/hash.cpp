// dexaro-cli hash [--algorithm NAME] [FILE]: MD5, SHA-1, SHA-256 and SHA-512.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/HashTools.h"

#include <QCommandLineParser>
#include <QFile>

#include <memory>
#include <vector>

namespace dexaro::cli {
namespace {

// Feeds the file (or standard input) through the hashes a megabyte at a time,
// so a large file is never held in memory whole.
void hashStream(const QString &file, std::vector<std::unique_ptr<QCryptographicHash>> &hashes)
{
    QFile input;
    CliContext::openInput(input, file);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = input.read(buffer.data(), buffer.size());
        if (read < 0)
            throw ToolException(QStringLiteral("Could not read %1: %2").arg(file, input.errorString()));
        if (read == 0)
            break;
        for (auto &hash : hashes)
            hash->addData(QByteArrayView(buffer.constData(), read));
    }
}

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
        throw UsageError(QStringLiteral("Give at most one file. Run dexaro-cli hash --help."));

    QList<HashTools::Algorithm> chosen = HashTools::algorithms();
    if (parser.isSet(algorithm)) {
        const QString wanted = parser.value(algorithm).toUpper().remove(QLatin1Char('-'));
        chosen.removeIf([&](const HashTools::Algorithm &candidate) {
            return QString(candidate.name).remove(QLatin1Char('-')) != wanted;
        });
        if (chosen.isEmpty())
            throw UsageError(QStringLiteral("Unknown algorithm \"%1\": use md5, sha1, sha256 or sha512.")
                                 .arg(parser.value(algorithm)));
    }
    std::vector<std::unique_ptr<QCryptographicHash>> hashes;
    for (const HashTools::Algorithm &candidate : chosen)
        hashes.push_back(std::make_unique<QCryptographicHash>(candidate.algorithm));
    hashStream(parser.positionalArguments().value(0), hashes);

    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const QString hex = QString::fromLatin1(hashes[size_t(i)]->result().toHex());
        CliContext::writeLine(chosen.size() == 1 ? hex
                                                 : QStringLiteral("%1%2").arg(chosen[i].name, -9).arg(hex));
    }
    return 0;
}

const CliRegistration registration({QStringLiteral("hash"),
                                    QStringLiteral("Print MD5, SHA-1, SHA-256 and SHA-512."), run});

} // namespace
} // namespace dexaro::cli
