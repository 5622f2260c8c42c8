// Decompression of any bytes in all three formats: the data inflates or
// gives a ToolException, never more output than the limit, and fed in
// pieces gives what it gives whole.
#include "FuzzSupport.h"

#include "core/compression/Deflate.h"
#include "core/errors/ToolException.h"

using namespace dexaro;

namespace {

constexpr qint64 limit = 1 << 20;

struct Outcome
{
    QByteArray bytes;
    QString error;
    bool operator==(const Outcome &) const = default;
};

Outcome inflate(QByteArrayView input, CompressionFormat format, qsizetype piece)
{
    Outcome outcome;
    try {
        Inflater inflater(format, limit);
        for (qsizetype at = 0; at < input.size(); at += piece)
            inflater.feed(input.sliced(at, std::min(piece, input.size() - at)),
                          [&](QByteArrayView bytes) { outcome.bytes += bytes; });
        inflater.finish();
    } catch (const ToolException &error) {
        outcome.error = error.message();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const CompressionFormat format :
         {CompressionFormat::gzip, CompressionFormat::zlib, CompressionFormat::raw}) {
        const Outcome whole = inflate(input, format, std::max<qsizetype>(1, input.size()));
        FUZZ_CHECK(whole.bytes.size() <= limit, whole.error);
        const Outcome pieces = inflate(input, format, 7);
        FUZZ_CHECK(whole.error.isEmpty() == pieces.error.isEmpty(), whole.error + pieces.error);
        if (whole.error.isEmpty())
            FUZZ_CHECK(whole.bytes == pieces.bytes, QString());
    }
    return 0;
}
