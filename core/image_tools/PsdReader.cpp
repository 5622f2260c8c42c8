#include "core/image_tools/PsdReader.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/ImageBudget.h"

#include <QtEndian>

namespace dexaro::psd {
namespace {

struct Header
{
    int version = 0;
    int channels = 0;
    int height = 0;
    int width = 0;
    int depth = 0;
    int mode = 0;
    int compression = 0;
    qsizetype dataOffset = 0; // first byte after the compression field
};

[[noreturn]] void damaged()
{
    throw ToolException(QStringLiteral("This PSD file is damaged or incomplete."));
}

class Cursor
{
public:
    explicit Cursor(const QByteArray &bytes)
        : m_bytes(bytes)
    {}
    quint32 be(int width)
    {
        if (m_at + width > m_bytes.size())
            damaged();
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | quint8(m_bytes[m_at++]);
        return value;
    }
    void skip(qint64 count)
    {
        if (count < 0 || m_at + count > m_bytes.size())
            damaged();
        m_at += count;
    }
    qsizetype position() const { return m_at; }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

Header readHeader(const QByteArray &bytes)
{
    Cursor cursor(bytes);
    Header header;
    cursor.skip(4); // "8BPS"
    header.version = int(cursor.be(2));
    cursor.skip(6);
    header.channels = int(cursor.be(2));
    header.height = int(cursor.be(4));
    header.width = int(cursor.be(4));
    header.depth = int(cursor.be(2));
    header.mode = int(cursor.be(2));
    if (header.version != 1)
        return header; // the large-document variant: refused before its sections are read
    for (int section = 0; section < 3; ++section) // colour mode data, resources, layers
        cursor.skip(cursor.be(4));
    header.compression = int(cursor.be(2));
    header.dataOffset = cursor.position();
    return header;
}

QString modeName(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("Bitmap");
    case 1:
        return QStringLiteral("Grayscale");
    case 2:
        return QStringLiteral("Indexed");
    case 4:
        return QStringLiteral("CMYK");
    case 7:
        return QStringLiteral("Multichannel");
    case 8:
        return QStringLiteral("Duotone");
    case 9:
        return QStringLiteral("Lab");
    default:
        return QStringLiteral("unknown");
    }
}

void refuseUnsupported(const Header &header)
{
    if (header.version != 1)
        throw ToolException(QStringLiteral("Large Document Format (PSB) files can't be read."));
    if (header.mode != 3 && header.mode != 1)
        throw ToolException(
            QStringLiteral("This PSD file uses the %1 colour mode; only RGB and Grayscale PSD "
                           "files can be read.")
                .arg(modeName(header.mode)));
    if (header.depth != 8 && header.depth != 16)
        throw ToolException(
            QStringLiteral("This PSD file has %1 bits per channel; only 8- and 16-bit PSD files can be read.")
                .arg(header.depth));
    if (header.compression > 1)
        throw ToolException(QStringLiteral("This PSD file uses ZIP compression, which can't be read."));
    if (header.channels < (header.mode == 3 ? 3 : 1) || header.channels > 56)
        damaged();
}

// One PackBits row of `count` output bytes; returns the new input position.
qsizetype unpackRow(const QByteArray &bytes, qsizetype at, qsizetype end, uchar *out, qsizetype count)
{
    qsizetype written = 0;
    while (written < count) {
        if (at >= end)
            damaged();
        const int n = qint8(bytes[at++]);
        if (n >= 0) {
            if (at + n + 1 > end || written + n + 1 > count)
                damaged();
            memcpy(out + written, bytes.constData() + at, size_t(n + 1));
            at += n + 1;
            written += n + 1;
        } else if (n != -128) {
            if (at >= end || written + 1 - n > count)
                damaged();
            memset(out + written, quint8(bytes[at++]), size_t(1 - n));
            written += 1 - n;
        }
    }
    return at;
}

// Walks the planar channels of the merged image row by row, raw or PackBits,
// handing each row's samples (big-endian when 16-bit) to `take`.
template <typename Take>
void forEachRow(const QByteArray &bytes, const Header &header, int channels, Take take)
{
    const qsizetype rowBytes = qsizetype(header.width) * (header.depth / 8);
    QByteArray row(rowBytes, Qt::Uninitialized);
    const auto *rowData = reinterpret_cast<const uchar *>(row.constData());
    if (header.compression == 0) {
        for (int channel = 0; channel < channels; ++channel)
            for (int y = 0; y < header.height; ++y)
                take(channel, y,
                     reinterpret_cast<const uchar *>(bytes.constData()) + header.dataOffset +
                         (qsizetype(channel) * header.height + y) * rowBytes);
        return;
    }
    // The packed rows follow a table of their lengths, channel after channel.
    qsizetype at = header.dataOffset + qsizetype(header.channels) * header.height * 2;
    for (int channel = 0; channel < channels; ++channel) {
        for (int y = 0; y < header.height; ++y) {
            const qsizetype count = qFromBigEndian<quint16>(bytes.constData() + header.dataOffset +
                                                            (qsizetype(channel) * header.height + y) * 2);
            if (at + count > bytes.size())
                damaged();
            unpackRow(bytes, at, at + count, reinterpret_cast<uchar *>(row.data()), rowBytes);
            at += count;
            take(channel, y, rowData);
        }
    }
}

// Photoshop stores the merged image of a document with transparency matted
// on white; other writers store the colours as they are. Matted data never
// falls below the white its alpha lets through, so one pixel that does shows
// the colours are straight and must be kept.
bool mattedOnWhite(const QImage &image)
{
    bool semiTransparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *pixel = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (alpha == 0 || alpha == 255)
                continue;
            semiTransparent = true;
            for (int c = 0; c < 3; ++c)
                if (pixel[c] + 1 < 255 - alpha)
                    return false;
        }
    }
    return semiTransparent;
}

void removeWhiteMatte(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (alpha == 0 || alpha == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = uchar(qBound(0, ((pixel[c] - (255 - alpha)) * 255 + alpha / 2) / alpha, 255));
        }
    }
}

// The merged image: RGB or grey, the first extra channel as transparency.
QImage readMerged(const QByteArray &bytes, const Header &header)
{
    const bool grey = header.mode == 1;
    const int colours = grey ? 1 : 3;
    const bool alpha = header.channels > colours;
    const QImage::Format format = alpha  ? QImage::Format_RGBA8888
                                  : grey ? QImage::Format_Grayscale8
                                         : QImage::Format_RGBX8888;
    QImage image(header.width, header.height, format);
    if (image.isNull())
        throw std::bad_alloc();
    image.fill(Qt::white);
    const int step = format == QImage::Format_Grayscale8 ? 1 : 4;
    const int sampleBytes = header.depth / 8;
    forEachRow(bytes, header, colours + (alpha ? 1 : 0), [&](int channel, int y, const uchar *samples) {
        uchar *out = image.scanLine(y);
        // Grey is copied into R, G and B; the alpha plane goes to the fourth byte.
        const int first = channel == colours ? 3 : channel;
        const int last = channel == colours ? 3 : grey && step == 4 ? 2 : channel;
        for (int x = 0; x < header.width; ++x, samples += sampleBytes, out += step)
            for (int c = first; c <= last; ++c)
                out[c] = samples[0]; // the high byte of a 16-bit sample
    });
    if (alpha && mattedOnWhite(image))
        removeWhiteMatte(image);
    return image;
}
// A file cut short must not decode as zeros: check that it is all there.
void requireCompleteData(const QByteArray &bytes, const Header &header)
{
    const qint64 available = bytes.size() - header.dataOffset;
    if (header.compression == 0) {
        const qint64 needed = qint64(header.channels) * header.width * header.height * (header.depth / 8);
        if (available < needed)
            damaged();
        return;
    }
    const qint64 rows = qint64(header.channels) * header.height;
    if (available < rows * 2)
        damaged();
    // A PackBits packet of two bytes gives at most 128 bytes of a row, so a
    // shorter row cannot fill the width: refused before any pixel is allocated.
    const qint64 rowBytes = qint64(header.width) * (header.depth / 8);
    const qint64 shortestRow = (rowBytes + 127) / 128 * 2;
    qint64 packed = 0;
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 count = qFromBigEndian<quint16>(bytes.constData() + header.dataOffset + row * 2);
        if (count < shortestRow)
            damaged();
        packed += count;
    }
    if (available < rows * 2 + packed)
        damaged();
}

} // namespace

QImage read(const QByteArray &bytes)
{
    const Header header = readHeader(bytes);
    refuseUnsupported(header);
    image_budget::check(QSize(header.width, header.height));
    requireCompleteData(bytes, header);
    return readMerged(bytes, header);
}

} // namespace dexaro::psd
