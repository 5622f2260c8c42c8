/*
 * Names the type of an image held in memory from its leading bytes. The Photoshop signature is
 * tested first, then Qt is asked, and the TGA check comes last because it rests on plausibility
 * alone. An ICO or CUR answer from Qt counts only if the directory's first entry holds up;
 * otherwise the bytes go on to the TGA check. Input that passes no test gives none.
 */
#include "core/image_tools/SourceFormat.h"

#include <QBuffer>
#include <QImageReader>

namespace dexaro {
namespace {

// The caller must have checked that at + 1 lies inside the array. The quint8 casts keep bytes from
// 0x80 up from being sign-extended and spoiling the other half.
quint16 le16(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// TGA has no magic number: accept only a header whose every field is one a
// writer could produce, and whose uncompressed data actually fits the file.
bool looksLikeTga(const QByteArray &bytes)
{
    if (bytes.size() < 18)
        return false;
    const int idLength = quint8(bytes[0]);
    const int colorMapType = quint8(bytes[1]);
    const int imageType = quint8(bytes[2]);
    const int mapLength = le16(bytes, 5);
    const int mapBits = quint8(bytes[7]);
    const int width = le16(bytes, 12);
    const int height = le16(bytes, 14);
    const int bits = quint8(bytes[16]);
    if (colorMapType > 1 || width == 0 || height == 0)
        return false;
    const bool mapped = imageType == 1 || imageType == 9;
    const bool trueColor = imageType == 2 || imageType == 10;
    const bool gray = imageType == 3 || imageType == 11;
    if (!mapped && !trueColor && !gray)
        return false;
    if (mapped && (colorMapType != 1 || bits != 8 || mapLength == 0))
        return false;
    if (colorMapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
        return false;
    if (trueColor && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (gray && bits != 8 && bits != 16)
        return false;
    // Pixel data follows the 18-byte header, the ID field and the colour map, whose entries take
    // whole bytes: 256 entries of 24 bits and no ID give 18 + 256 * 3 = 786.
    const qint64 header = 18 + idLength + (colorMapType ? qint64(mapLength) * ((mapBits + 7) / 8) : 0);
    const bool compressed = imageType >= 9;
    // The length of run-length data can't be known without decoding, so only two bytes are asked
    // for: a packet header and the least one pixel can take. The 64-bit product holds even 65535 x
    // 65535 at 4 bytes.
    const qint64 needed = compressed ? header + 2 : header + qint64(width) * height * ((bits + 7) / 8);
    return bytes.size() >= needed;
}

quint32 le32(const QByteArray &bytes, int at)
{
    return quint32(le16(bytes, at)) | (quint32(le16(bytes, at + 2)) << 16);
}

// ICO/CUR share their first four bytes with common TGA headers (0, 0, 2, 0);
// a real icon directory names at least one image that lies inside the file.
bool isIconDirectory(const QByteArray &bytes)
{
    if (bytes.size() < 22)
        return false;
    const int count = le16(bytes, 4);
    if (count == 0)
        return false;
    // The first 16-byte entry starts at 6, with its data size at 8 and its file offset at 12
    // within it, hence the 22-byte minimum above.
    const qint64 size = le32(bytes, 6 + 8);
    const qint64 offset = le32(bytes, 6 + 12);
    // Image data can't start inside the directory: with two entries the offset must be at least 6
    // + 32 = 38. The sum is 64-bit, so it can't wrap.
    return size > 0 && offset >= 6 + 16 * qint64(count) && offset + size <= bytes.size();
}

} // namespace

SourceFormat sniffSourceFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("8BPS"))
        return SourceFormat::psd;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray qtFormat = QImageReader::imageFormat(&buffer).toLower();
    if (qtFormat == "png")
        return SourceFormat::png;
    if (qtFormat == "jpeg" || qtFormat == "jpg")
        return SourceFormat::jpeg;
    if (qtFormat == "gif")
        return SourceFormat::gif;
    if (qtFormat == "bmp")
        return SourceFormat::bmp;
    if (qtFormat == "tiff" || qtFormat == "tif")
        return SourceFormat::tiff;
    if (qtFormat == "webp")
        return SourceFormat::webp;
    if ((qtFormat == "ico" || qtFormat == "cur") && isIconDirectory(bytes))
        return bytes.size() >= 4 && le16(bytes, 2) == 2 ? SourceFormat::cur : SourceFormat::ico;
    return looksLikeTga(bytes) ? SourceFormat::tga : SourceFormat::none;
}

} // namespace dexaro
