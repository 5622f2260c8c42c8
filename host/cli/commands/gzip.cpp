// dexaro-cli gzip compress|decompress [--format gzip|zlib|raw] [--level N] [FILE] [-o OUT]
#include "host/cli/CliCommand.h"

#include "core/compression/CompressionStreams.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dexaro::cli {
namespace {

// Streams bytes through a compressor or decompressor, from a file or standard input to a file, a
// device or standard output. run checks the action and the format, takes the level from
// levelOption, which falls back to 6, and passes everything to convert. That function picks the
// destination and reports open, write and commit failures as exceptions, so run reaches its return
// of 0 only when none was thrown.
int levelOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    if (!parser.isSet(option))
        return 6;
    bool ok = false;
    const int level = parser.value(option).toInt(&ok);
    // toInt clears ok for text that is not a whole number, so "9x" is refused in the same way as 0
    // or 10.
    if (!ok || level < 1 || level > 9)
        throw UsageError(QStringLiteral("--level takes 1 to 9, not \"%1\".").arg(parser.value(option)));
    return level;
}

// Streams the result into OUT: a regular or new file is replaced only when
// everything succeeded; standard output ("-" or no -o) is written as it comes.
void convert(bool compress, CompressionFormat format, int level, const QString &in, const QString &out)
{
    QFile input;
    CliContext::openInput(input, in);
    // Both directions share this lambda, so each output branch below only has to supply a sink.
    // The pass consumes input, so it must run once per call of convert.
    auto run = [&](const ByteSink &sink) {
        if (compress)
            CompressionStreams::compress(input, sink, format, level);
        else
            CompressionStreams::decompress(input, sink, format);
    };
    // An absent -o arrives as an empty string, because the option has no default value.
    if (out.isEmpty() || out == QLatin1String("-")) {
        run([](QByteArrayView bytes) { CliContext::writeBytes(bytes.toByteArray()); });
        return;
    }
    const QFileInfo info(out);
    // Builds the exception without throwing it; the callers throw, after picking the error text of
    // the file object that failed.
    auto failed = [&out](const QString &reason) {
        return ToolException(QStringLiteral("Could not write %1: %2").arg(out, reason));
    };
    // An existing target that is not a regular file, such as /dev/null, is opened directly,
    // because QSaveFile would put a new file in its place. A directory also comes here, and its
    // open fails with a reason.
    if (info.exists() && !info.isFile()) {
        QFile device(out);
        if (!device.open(QIODevice::WriteOnly))
            throw failed(device.errorString());
        run([&](QByteArrayView bytes) {
            if (device.write(bytes.data(), bytes.size()) != bytes.size())
                throw failed(device.errorString());
        });
        return;
    }
    // QSaveFile collects the bytes in a temporary file. If run throws, the destructor drops that
    // file without a commit and an existing OUT keeps its old content.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    run([&](QByteArrayView bytes) {
        if (file.write(bytes.data(), bytes.size()) != bytes.size())
            throw failed(file.errorString());
    });
    // Only commit moves the temporary file to OUT, so its failure has to be reported like a failed
    // write.
    if (!file.commit())
        throw failed(file.errorString());
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption format(
        QStringLiteral("format"), QStringLiteral("gzip (default), zlib or raw (deflate without a wrapper)."),
        QStringLiteral("NAME"));
    // The parser gets no default here; the 6 in this help text has to agree with the one in
    // levelOption.
    const QCommandLineOption level(
        QStringLiteral("level"), QStringLiteral("Compression level, 1 (fastest) to 9 (smallest); default 6."),
        QStringLiteral("N"));
    const QCommandLineOption output(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the result to OUT (standard output if absent or -)."), QStringLiteral("OUT"));
    parser.addOptions({format, level, output});
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("compress or decompress."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(
            parser,
            QStringLiteral("Compresses or decompresses bytes as gzip, zlib or raw deflate, streaming. "
                           "A gzip file of several members decompresses whole; decompressing stops "
                           "with an error past 1 GB of output.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2)
        throw UsageError(
            QStringLiteral("Give an action, compress or decompress. Run dexaro-cli gzip --help."));
    const QString action = positional.first();
    if (action != QLatin1String("compress") && action != QLatin1String("decompress"))
        throw UsageError(QStringLiteral("Unknown action \"%1\": use compress or decompress.").arg(action));
    CompressionFormat chosen = CompressionFormat::gzip;
    if (parser.isSet(format)) {
        const std::optional<CompressionFormat> named = compressionFormatNamed(parser.value(format));
        if (!named)
            throw UsageError(
                QStringLiteral("Unknown format \"%1\": use gzip, zlib or raw.").arg(parser.value(format)));
        chosen = *named;
    }
    // With only an action given, value(1) is an empty string, which stands for standard input. The
    // level is checked for decompress as well, and before convert opens anything, so a bad one
    // leaves OUT untouched.
    convert(action == QLatin1String("compress"), chosen, levelOption(parser, level), positional.value(1),
            parser.value(output));
    return 0;
}

const CliRegistration registration({QStringLiteral("gzip"),
                                    QStringLiteral("Compress or decompress gzip, zlib or raw deflate."),
                                    run});

} // namespace
} // namespace dexaro::cli
