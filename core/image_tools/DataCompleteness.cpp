#include "core/image_tools/DataCompleteness.h"

#include "core/errors/ToolException.h"

namespace dexaro::image_data {
namespace {

// Reads little- and big-endian fields; any read past the end is damage.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes)
        : m_data(reinterpret_cast<const quint8 *>(bytes.constData()))
        , m_size(bytes.size())
    {}
    qsizetype size() const { return m_size; }
    quint8 at(qsizetype index) const
    {
        if (index < 0 || index >= m_size)
            damaged();
        return m_data[index];
    }
    quint32 le(qsizetype index, int width) const
    {
        quint32 value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | at(index + i);
        return value;
    }
    quint32 be(qsizetype index, int width) const
    {
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | at(index + i);
        return value;
    }

private:
    const quint8 *m_data;
    qsizetype m_size;
};

// Uncompressed rows must all be there; RLE must reach its end-of-bitmap
// mark (or fill every row) before the data runs out.
void checkBmp(const Bytes &bytes)
{
    const qint64 pixelOffset = bytes.le(10, 4);
    const quint32 headerSize = bytes.le(14, 4);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) { // the old OS/2 header
        width = bytes.le(18, 2);
        height = bytes.le(20, 2);
        bits = int(bytes.le(24, 2));
    } else {
        width = qint32(bytes.le(18, 4));
        height = qint32(bytes.le(22, 4));
        bits = int(bytes.le(28, 2));
        compression = bytes.le(30, 4);
    }
    if (width <= 0 || height == 0)
        damaged();
    height = qAbs(height);
    if (bits > 64)
        return; // no such BMP: the reader refuses it
    const bool rle = compression == 1 || compression == 2;
    if (!rle) {
        if (compression != 0 && compression != 3 && compression != 6)
            return; // embedded JPEG or PNG: their decoders report damage
        const qint64 stride = (width * bits + 31) / 32 * 4;
        if (stride > 0 && height > (bytes.size() - pixelOffset) / stride) // divided: no overflow
            damaged();
        return;
    }
    // The reader leaves pixels that no run sets (rows ended early, jumps, an
    // early end of bitmap) as whatever memory held: such files are refused.
    qint64 rows = 0;
    qint64 x = 0;
    for (qsizetype at = pixelOffset;;) {
        const quint8 count = bytes.at(at);
        const quint8 code = bytes.at(at + 1);
        at += 2;
        if (count > 0) { // a run of `count` pixels of one value
            x += count;
        } else if (code == 0 || code == 1) { // end of line, end of bitmap
            if (x < width)
                damaged();
            x = 0;
            if (++rows == height || code == 1)
                break;
        } else if (code == 2) {
            damaged(); // a jump leaves the pixels it skips unset
        } else {
            const qint64 literalBytes = compression == 1 ? code : (code + 1) / 2;
            at += (literalBytes + 1) / 2 * 2; // literal runs are padded to a word
            x += code;
        }
    }
    if (rows < height)
        damaged();
}

// The first image's data must end with its block terminator inside the file.
void checkGif(const Bytes &bytes)
{
    qsizetype at = 13;
    const quint8 screenFlags = bytes.at(10);
    if (screenFlags & 0x80)
        at += 3 * (qsizetype(2) << (screenFlags & 7));
    auto skipSubBlocks = [&] {
        for (quint8 length = bytes.at(at++); length != 0; length = bytes.at(at++))
            at += length;
    };
    for (;;) {
        const quint8 introducer = bytes.at(at++);
        if (introducer == 0x21) { // extension: label, then sub-blocks
            ++at;
            skipSubBlocks();
        } else if (introducer == 0x2C) {
            const qint64 width = bytes.le(at + 4, 2);
            const qint64 height = bytes.le(at + 6, 2);
            const quint8 flags = bytes.at(at + 8);
            at += 9;
            if (flags & 0x80)
                at += 3 * (qsizetype(2) << (flags & 7));
            ++at; // LZW minimum code size
            const qsizetype dataStart = at;
            skipSubBlocks();
            // LZW codes are at least 3 bits and one code gives at most 4096 pixels.
            if ((at - dataStart) * 8 / 3 * 4096 < width * height)
                damaged();
            return;
        } else {
            damaged(); // the trailer, or anything else, before any image
        }
    }
}

// Every segment up to the end-of-image marker must be there; entropy-coded
// data must hold at least one bit for each 8 × 8 block of the image.
void checkJpeg(const Bytes &bytes)
{
    qint64 blocks = 0;
    bool huffman = true;
    qsizetype entropyBytes = 0;
    qsizetype at = 2;
    for (;;) {
        while (bytes.at(at) != 0xFF) // stray bytes before a marker: the decoder skips them too
            ++at;
        quint8 marker = bytes.at(at + 1);
        while (marker == 0xFF) // fill bytes
            marker = bytes.at(++at + 1);
        at += 2;
        if (marker == 0xD9)
            break; // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        const qsizetype length = bytes.be(at, 2);
        if (length < 2)
            damaged();
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            const qint64 height = bytes.be(at + 3, 2);
            const qint64 width = bytes.be(at + 5, 2);
            blocks = ((width + 7) / 8) * ((height + 7) / 8);
            huffman = marker < 0xC9; // arithmetic coding can pack blocks tighter
        }
        at += length;
        if (marker != 0xDA)
            continue;
        // Start of scan: entropy-coded bytes up to the next marker other than
        // a stuffed zero or a restart.
        const qsizetype scanStart = at;
        while (!(bytes.at(at) == 0xFF && bytes.at(at + 1) != 0 &&
                 !(bytes.at(at + 1) >= 0xD0 && bytes.at(at + 1) <= 0xD7)))
            ++at;
        entropyBytes += at - scanStart;
    }
    if (huffman && entropyBytes * 8 < blocks)
        damaged();
}

// Run-length packets must cover every pixel before the data ends (raw TGA
// is checked when the format is recognised).
void checkTga(const Bytes &bytes)
{
    const int imageType = bytes.at(2);
    if (imageType < 9)
        return;
    const int idLength = bytes.at(0);
    const int colorMapType = bytes.at(1);
    const qint64 mapLength = bytes.le(5, 2);
    const int mapBits = bytes.at(7);
    const qint64 pixels = qint64(bytes.le(12, 2)) * bytes.le(14, 2);
    const int pixelBytes = (bytes.at(16) + 7) / 8;
    qsizetype at = 18 + idLength + (colorMapType ? mapLength * ((mapBits + 7) / 8) : 0);
    // A packet of 1 + pixelBytes bytes gives at most 128 pixels: a header
    // that declares more than the data could give is refused before walking.
    if ((bytes.size() - at) / (1 + pixelBytes) * 128 < pixels)
        damaged();
    for (qint64 covered = 0; covered < pixels;) {
        const quint8 packet = bytes.at(at++);
        const int count = (packet & 0x7F) + 1;
        at += (packet & 0x80) ? pixelBytes : qsizetype(count) * pixelBytes;
        covered += count;
    }
    if (at > bytes.size())
        damaged();
}

} // namespace

QString damagedMessage()
{
    return QStringLiteral("This image couldn't be decoded: the file is damaged or incomplete.");
}

void damaged()
{
    throw ToolException(damagedMessage());
}

void requireComplete(SourceFormat format, const QByteArray &data)
{
    const Bytes bytes(data);
    switch (format) {
    case SourceFormat::bmp:
        checkBmp(bytes);
        break;
    case SourceFormat::gif:
        checkGif(bytes);
        break;
    case SourceFormat::jpeg:
        checkJpeg(bytes);
        break;
    case SourceFormat::tga:
        checkTga(bytes);
        break;
    default:
        break;
    }
}

} // namespace dexaro::image_data
