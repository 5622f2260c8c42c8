// dexaro-cli hash [--algorithm NAME|all] [--hmac-key K | --hmac-key-file F] [--tag] [FILE...]
// dexaro-cli hash --check LIST: digests and HMACs of files, streamed, and
// checksum lists in the formats of the coreutils *sum tools.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/ChecksumLine.h"
#include "core/hash_tools/FileHasher.h"
#include "host/cli/HashCheck.h"

#include <QCommandLineParser>
#include <QFile>

namespace dexaro::cli {
namespace {

// Prints digests or HMACs of files and standard input, or hands a checksum list to checkList. run
// fetches the key first, because both ways use it. For printing, chosenAlgorithms turns the option
// into a list, hashInput returns the digests in the order of that list, and the loop writes bare
// values or checksum lines. With several inputs a ToolException for one of them is reported and
// the loop goes on; with a single input it leaves run.
QList<HashAlgorithm> chosenAlgorithms(const QString &value)
{
    // An absent option gives an empty value, which selects the default set and not all algorithms.
    if (value.isEmpty())
        return HashAlgorithm::classic();
    if (value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return HashAlgorithm::all();
    const auto algorithm = HashAlgorithm::find(value);
    if (!algorithm)
        throw UsageError(QStringLiteral("Unknown algorithm \"%1\": use %2 or all.")
                             .arg(value, HashAlgorithm::commandNames().join(QStringLiteral(", "))));
    return {*algorithm};
}

// The key's bytes: the text of --hmac-key as UTF-8, or the bytes of the key
// file exactly as stored (a final line break is part of the key).
std::optional<QByteArray> hmacKey(const QCommandLineParser &parser, const QCommandLineOption &keyText,
                                  const QCommandLineOption &keyFile)
{
    if (parser.isSet(keyText) && parser.isSet(keyFile))
        throw UsageError(QStringLiteral("Give --hmac-key or --hmac-key-file, not both."));
    // The test is isSet and not emptiness, so an explicitly empty key still returns a filled
    // optional. That differs from nullopt at the end, which means that no key was asked for.
    if (parser.isSet(keyText))
        return parser.value(keyText).toUtf8();
    if (parser.isSet(keyFile)) {
        QFile file(parser.value(keyFile));
        if (!file.open(QIODevice::ReadOnly))
            throw ToolException(QStringLiteral("Could not read the key file %1: %2")
                                    .arg(parser.value(keyFile), file.errorString()));
        return file.readAll();
    }
    return std::nullopt;
}

QList<NamedDigest> hashInput(const QString &file, const QList<HashAlgorithm> &algorithms,
                             const std::optional<QByteArray> &key)
{
    // run puts a dash in an empty file list, so standard input without arguments takes this branch
    // too.
    if (file.isEmpty() || file == QLatin1String("-")) {
        QFile input;
        CliContext::openInput(input, file);
        return *FileHasher::hashDevice(input, QStringLiteral("standard input"), algorithms, key);
    }
    return *FileHasher::hashFile(file, algorithms, key);
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption algorithm(
        QStringList{QStringLiteral("a"), QStringLiteral("algorithm")},
        QStringLiteral("Only this digest: %1; or all of them. Default: md5, sha1, sha256 and sha512.")
            .arg(HashAlgorithm::commandNames().join(QStringLiteral(", "))),
        QStringLiteral("NAME"));
    const QCommandLineOption keyText(QStringLiteral("hmac-key"),
                                     QStringLiteral("Print HMACs with this key (its UTF-8 bytes)."),
                                     QStringLiteral("K"));
    const QCommandLineOption keyFile(QStringLiteral("hmac-key-file"),
                                     QStringLiteral("Print HMACs with the bytes of this file as the key."),
                                     QStringLiteral("F"));
    const QCommandLineOption tag(QStringLiteral("tag"),
                                 QStringLiteral("Write BSD-style lines: SHA256 (FILE) = digest."));
    const QCommandLineOption check(
        QStringList{QStringLiteral("c"), QStringLiteral("check")},
        QStringLiteral("Check the files listed in LIST, as sha256sum, md5sum and the like write "
                       "it (with or without --tag); exit 1 when any fails."),
        QStringLiteral("LIST"));
    parser.addOptions({algorithm, keyText, keyFile, tag, check});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input files (standard input if absent, or -)."),
                                 QStringLiteral("[FILE...]"));
    if (!context.parse(parser, QStringLiteral("Prints message digests (or HMACs) of the bytes of files or "
                                              "standard input, or checks a checksum list.")))
        return context.exitCode();

    // Key errors surface here, before a list is checked or a first line is printed.
    const std::optional<QByteArray> key = hmacKey(parser, keyText, keyFile);
    if (parser.isSet(check)) {
        if (!parser.positionalArguments().isEmpty() || parser.isSet(tag))
            throw UsageError(QStringLiteral("--check takes the list only. Run dexaro-cli hash --help."));
        // Stays empty without --algorithm, so checkList can tell a named algorithm from no choice.
        std::optional<HashAlgorithm> only;
        if (parser.isSet(algorithm)) {
            const QList<HashAlgorithm> chosen = chosenAlgorithms(parser.value(algorithm));
            // A named algorithm gives a list of exactly one. The word all gives more and is
            // refused.
            if (chosen.size() != 1)
                throw UsageError(QStringLiteral("--check takes one algorithm, not all."));
            only = chosen.first();
        }
        return checkList(parser.value(check), only, key);
    }

    const QList<HashAlgorithm> chosen = chosenAlgorithms(parser.value(algorithm));
    QStringList files = parser.positionalArguments();
    // Decided before the dash is added below. Two files, or one with --tag, get lines that carry
    // the file name; a single input without --tag gets the digests without it.
    const bool listed = files.size() > 1 || parser.isSet(tag);
    if (files.isEmpty())
        files.append(QStringLiteral("-"));
    // Like the *sum tools, a file that cannot be read is reported and the
    // others are still hashed; the exit code tells that one failed.
    int exitCode = 0;
    for (const QString &file : files) {
        QList<NamedDigest> digests;
        try {
            digests = hashInput(file, chosen, key);
        } catch (const ToolException &error) {
            // A lone input has nothing left to go on with, so its error leaves run and the caller
            // deals with it.
            if (files.size() == 1)
                throw;
            CliContext::writeError(error.message());
            // Later files that succeed do not reset this, so one failure among many still shows in
            // the exit code.
            exitCode = 1;
            continue;
        }
        // digests[i] is taken as the result for chosen[i], so hashInput has to keep the order of
        // the algorithms it is given.
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            const QString &hex = digests[i].hex;
            // One input and one algorithm print the bare hex digits, which suits scripts. With
            // several algorithms each line starts with the name, padded on the right to 12
            // columns: a name of six characters gets six spaces. The listed forms go out as bytes,
            // because encodeName gives the file name in the file system's encoding and not as
            // text.
            if (!listed)
                CliContext::writeLine(
                    chosen.size() == 1 ? hex : QStringLiteral("%1%2").arg(chosen[i].name, -12).arg(hex));
            else if (chosen.size() == 1 && !parser.isSet(tag))
                CliContext::writeBytes(ChecksumLine::format(hex, QFile::encodeName(file)) + '\n');
            else // several digests per file need the tag to tell them apart
                CliContext::writeBytes(ChecksumLine::formatTagged(chosen[i], hex, QFile::encodeName(file)) +
                                       '\n');
        }
    }
    return exitCode;
}

// The anonymous namespace keeps this object and run local to the file, so other commands can use
// the same two names without a clash at link time.
const CliRegistration registration({QStringLiteral("hash"),
                                    QStringLiteral("Print or check digests and HMACs (MD5 to BLAKE2b)."),
                                    run});

} // namespace
} // namespace dexaro::cli
