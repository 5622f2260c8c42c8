/*
 * Compresses and decompresses text held in memory, arbitrary devices and files. Text travels as
 * Base64 on its compressed side and is handled in one go, whereas devices are read in pieces that
 * pass through a Deflater or Inflater into a sink given by the caller. File conversion is built on
 * the device functions, with a sink that writes to the output file. Problems found here are raised
 * as ToolException, and a failed file conversion leaves the output path as it was.
 */
#include "core/compression/CompressionStreams.h"

#include "core/encoding/Base64Tools.h"
#include "core/encoding/StrictUtf8.h"
#include "core/errors/ToolException.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dexaro {

namespace {

constexpr qint64 chunkSize = 1 << 20;

// Calls `use` with each piece of `input` until its end.
template <typename Use> qint64 readAll(QIODevice &input, Use use)
{
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 read = input.read(buffer.data(), chunkSize);
        if (read < 0)
            throw ToolException(QStringLiteral("Could not read the input: %1").arg(input.errorString()));
        if (read == 0)
            return total;
        total += read;
        // The view points into the buffer that the next read overwrites, so `use` must be done
        // with the bytes when it returns.
        use(QByteArrayView(buffer).first(read));
    }
}

} // namespace

CompressedText CompressionStreams::compressText(const QString &text, CompressionFormat format, int level)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray compressed = Compression::compress(utf8, format, level);
    // The sizes are bytes of UTF-8 and of compressed data, not the length of the Base64 text,
    // which is about a third longer than the latter.
    return {Base64Tools::encode(compressed), utf8.size(), compressed.size()};
}

CompressedText CompressionStreams::decompressText(const QString &base64, CompressionFormat format)
{
    const std::optional<QByteArray> compressed = Base64Tools::decode(base64);
    if (!compressed)
        throw ToolException(QStringLiteral("Input is not valid Base64."));
    QByteArray bytes;
    try {
        // The limit bounds memory, because a small compressed input can expand to a huge output.
        bytes = Compression::decompress(*compressed, format, textLimit);
    } catch (const OutputLimitExceeded &error) {
        throw ToolException(error.message() + QStringLiteral(" Decompress it as a file instead."));
    }
    // Decoding is strict so that binary data is reported instead of being shown as text full of
    // replacement characters.
    std::optional<QString> text = decodeStrictUtf8(bytes);
    if (!text)
        throw ToolException(QStringLiteral("Decompressed %1 bytes of binary data that isn't UTF-8 text; "
                                           "decompress it as a file instead.")
                                .arg(bytes.size()));
    return {*text, bytes.size(), compressed->size()};
}

StreamSizes CompressionStreams::compress(QIODevice &input, const ByteSink &output, CompressionFormat format,
                                         int level)
{
    StreamSizes sizes;
    // Wraps the caller's sink to add up the output size. Both feed and finish must go through it,
    // or the total would miss bytes.
    const ByteSink counted = [&](QByteArrayView bytes) {
        sizes.output += bytes.size();
        output(bytes);
    };
    Deflater deflater(format, level);
    sizes.input = readAll(input, [&](QByteArrayView piece) { deflater.feed(piece, counted); });
    // Must follow the last feed: the compressor may still hold data, and the end of the stream can
    // be written only once all input is known.
    deflater.finish(counted);
    return sizes;
}

StreamSizes CompressionStreams::decompress(QIODevice &input, const ByteSink &output, CompressionFormat format,
                                           qint64 outputLimit)
{
    StreamSizes sizes;
    Inflater inflater(format, outputLimit);
    sizes.input = readAll(input, [&](QByteArrayView piece) { inflater.feed(piece, output); });
    inflater.finish();
    sizes.output = inflater.outputSize();
    return sizes;
}

StreamSizes CompressionStreams::convertFile(const QString &inputPath, const QString &outputPath,
                                            bool compress, CompressionFormat format, int level)
{
    QFile input(inputPath);
    // Opening comes before the path comparison because canonicalFilePath is empty for a missing
    // file; two missing files would otherwise compare as the same one.
    if (!input.open(QIODevice::ReadOnly))
        throw ToolException(QStringLiteral("Could not open %1: %2")
                                .arg(QFileInfo(inputPath).fileName(), input.errorString()));
    // Canonical paths resolve symbolic links and relative parts, so the same file is noticed under
    // another spelling. An output that does not exist yet gives an empty path and passes.
    if (QFileInfo(inputPath).canonicalFilePath() == QFileInfo(outputPath).canonicalFilePath())
        throw ToolException(QStringLiteral("The output file must not be the input file."));
    // QSaveFile writes to a temporary file and replaces the target only on commit. An exception on
    // the way leaves without commit, so an existing file keeps its content.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        throw ToolException(QStringLiteral("Could not write %1: %2")
                                .arg(QFileInfo(outputPath).fileName(), output.errorString()));
    const ByteSink write = [&](QByteArrayView bytes) {
        if (output.write(bytes.data(), bytes.size()) != bytes.size())
            throw ToolException(QStringLiteral("Could not write %1: %2")
                                    .arg(QFileInfo(outputPath).fileName(), output.errorString()));
    };
    // The class name is needed because the bool parameter `compress` hides the function of that
    // name.
    const StreamSizes sizes = compress ? CompressionStreams::compress(input, write, format, level)
                                       : decompress(input, write, format);
    // Errors can still surface when the file is put in place, so the sizes are returned only after
    // this succeeds.
    if (!output.commit())
        throw ToolException(QStringLiteral("Could not write %1: %2")
                                .arg(QFileInfo(outputPath).fileName(), output.errorString()));
    return sizes;
}

} // namespace dexaro
