#include "core/image_tools/PngMetadataFilter.h"

#include "core/image_tools/ImageBudget.h"

#include <QtEndian>

#include <zlib.h>

namespace dexaro::png_metadata {
namespace {

constexpr qsizetype signatureSize = 8;

// Inflates `compressed` into a scratch buffer, counting; stops as soon as the
// count passes `limit`. Returns the count (past the limit when too large).
qint64 inflatedSize(QByteArrayView compressed, qint64 limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return limit + 1;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    unsigned char scratch[16384];
    qint64 total = 0;
    for (;;) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        const int result = inflate(&stream, Z_NO_FLUSH);
        total += qint64(sizeof scratch - stream.avail_out);
        if (total > limit || result != Z_OK)
            break; // done, too large, or damaged (which the reader reports itself)
    }
    inflateEnd(&stream);
    return total;
}

// Where the compressed part of a metadata chunk starts, or -1 when the
// chunk holds nothing compressed.
qsizetype compressedStart(QByteArrayView type, QByteArrayView data)
{
    const qsizetype keywordEnd = data.indexOf('\0');
    if (keywordEnd < 0)
        return -1;
    if (type == "zTXt" || type == "iCCP")
        return keywordEnd + 2; // compression method byte
    // iTXt: compression flag, method, language tag and translated keyword.
    if (keywordEnd + 2 >= data.size() || data[keywordEnd + 1] == 0)
        return -1;
    qsizetype at = keywordEnd + 3;
    for (int field = 0; field < 2; ++field) {
        const qsizetype end = data.sliced(at).indexOf('\0');
        if (end < 0)
            return -1;
        at += end + 1;
    }
    return at;
}

} // namespace

QByteArray withoutOversizeMetadata(const QByteArray &png)
{
    QByteArray kept;
    qsizetype copiedUpTo = 0; // bytes of `png` already accounted for in `kept`
    qint64 budgetLeft = image_budget::maxMetadataBytes;
    qsizetype at = signatureSize;
    while (at + 12 <= png.size()) {
        const qint64 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArrayView type(png.constData() + at + 4, 4);
        const qint64 end = at + 12 + length;
        if (end > png.size())
            break; // a damaged file: the reader reports it
        if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
            const QByteArrayView data(png.constData() + at + 8, length);
            const qsizetype start = compressedStart(type, data);
            if (start >= 0 && start <= data.size()) {
                const qint64 size = inflatedSize(data.sliced(start), budgetLeft);
                if (size > budgetLeft) {
                    kept += QByteArrayView(png).sliced(copiedUpTo, at - copiedUpTo);
                    copiedUpTo = qsizetype(end);
                } else {
                    budgetLeft -= size;
                }
            }
        }
        at = qsizetype(end);
    }
    if (copiedUpTo == 0)
        return png;
    kept += QByteArrayView(png).sliced(copiedUpTo);
    return kept;
}

} // namespace dexaro::png_metadata
