#pragma once

#include "core/compression/Deflate.h"

#include <QString>

class QIODevice;

namespace dexaro {

struct StreamSizes
{
    qint64 input = 0;
    qint64 output = 0;
};

// A text compressed to Base64, or Base64 decompressed to a text, with the
// byte sizes on both sides.
struct CompressedText
{
    QString text;
    qint64 textBytes = 0;       // UTF-8
    qint64 compressedBytes = 0; // before Base64
};

// Compression of whole texts (as Base64) and of streams (files, pipes),
// a piece at a time so memory stays flat however large the data.
class CompressionStreams
{
public:
    // Texts decompress to at most this much: a small input may be decoded on
    // the UI thread and the result goes into an editor. Files and pipes go
    // up to Inflater::defaultLimit.
    static constexpr qint64 textLimit = 10LL * 1000 * 1000;

    static CompressedText compressText(const QString &text, CompressionFormat format, int level);
    // Throws ToolException: "Input is not valid Base64.", the inflater's
    // messages, or a note that the result is binary, not UTF-8 text.
    static CompressedText decompressText(const QString &base64, CompressionFormat format);

    // Reads `input` to its end and hands the result to `output`. Throws
    // ToolException on read errors and on what Inflater throws.
    static StreamSizes compress(QIODevice &input, const ByteSink &output, CompressionFormat format,
                                int level);
    static StreamSizes decompress(QIODevice &input, const ByteSink &output, CompressionFormat format,
                                  qint64 outputLimit = Inflater::defaultLimit);
    // File to file; the output is replaced only when everything succeeded.
    static StreamSizes convertFile(const QString &inputPath, const QString &outputPath, bool compress,
                                   CompressionFormat format, int level);
};

} // namespace dexaro
