#pragma once

// Small images built in memory, byte by byte where Qt has no writer, so the
// tests need no files from elsewhere.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace fixtures {

inline constexpr int width = 16;
inline constexpr int height = 8;

// Left half red, right half blue; with alpha, the top-left 4 × 4 corner is
// fully transparent.
inline QImage reference(bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb color = x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            if (alpha && x < 4 && y < 4)
                color = qRgba(0, 0, 0, 0);
            image.setPixel(x, y, color);
        }
    }
    return image;
}

inline QByteArray qtEncoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (QByteArray(format) == "webp")
        writer.setQuality(100); // lossless
    writer.write(image);
    return bytes;
}

inline void appendLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

inline void appendBe(QByteArray &out, quint32 value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

// 32-bit BGRA TGA, raw or run-length encoded, stored bottom-up or top-down.
inline QByteArray tga(const QImage &image, bool rle, bool topDown)
{
    QByteArray out;
    out.append(char(0));            // no id
    out.append(char(0));            // no colour map
    out.append(char(rle ? 10 : 2)); // true colour
    out.append(5, char(0));         // colour map fields
    appendLe16(out, 0);
    appendLe16(out, 0);
    appendLe16(out, image.width());
    appendLe16(out, image.height());
    out.append(char(32));
    out.append(char(8 | (topDown ? 0x20 : 0)));
    for (int i = 0; i < image.height(); ++i) {
        const int y = topDown ? i : image.height() - 1 - i;
        int x = 0;
        while (x < image.width()) {
            const QRgb color = image.pixel(x, y);
            int run = 1;
            while (rle && x + run < image.width() && run < 128 && image.pixel(x + run, y) == color)
                ++run;
            if (rle)
                out.append(char(0x80 | (run - 1)));
            for (int k = 0; k < (rle ? 1 : run); ++k) {
                out.append(char(qBlue(color)));
                out.append(char(qGreen(color)));
                out.append(char(qRed(color)));
                out.append(char(qAlpha(color)));
            }
            x += run;
        }
    }
    return out;
}

struct PsdOptions
{
    int channels = 3;
    int depth = 8;
    int mode = 3; // RGB
    int version = 1;
    bool rle = false;
    bool matted = false; // colours stored blended on white, as Photoshop does
};

// The merged image of a Photoshop file: planar channels R, G, B (, A), or
// for Grayscale (mode 1) the grey of each pixel (, A).
inline QByteArray psd(const QImage &image, PsdOptions options)
{
    QByteArray out("8BPS");
    appendBe(out, quint32(options.version), 2);
    out.append(6, char(0));
    appendBe(out, quint32(options.channels), 2);
    appendBe(out, quint32(image.height()), 4);
    appendBe(out, quint32(image.width()), 4);
    appendBe(out, quint32(options.depth), 2);
    appendBe(out, quint32(options.mode), 2);
    appendBe(out, 0, 4); // colour mode data
    appendBe(out, 0, 4); // image resources
    appendBe(out, 0, 4); // layers and masks
    appendBe(out, options.rle ? 1 : 0, 2);

    auto channelValue = [&options](QRgb color, int channel) {
        const int colours = options.mode == 1 ? 1 : 3;
        if (channel >= colours)
            return qAlpha(color);
        const int value = options.mode == 1 ? qGray(color)
                          : channel == 0    ? qRed(color)
                          : channel == 1    ? qGreen(color)
                                            : qBlue(color);
        if (!options.matted)
            return value;
        return (value * qAlpha(color) + 255 * (255 - qAlpha(color)) + 127) / 255;
    };
    QList<QByteArray> rows;
    for (int channel = 0; channel < options.channels; ++channel) {
        for (int y = 0; y < image.height(); ++y) {
            QByteArray row;
            for (int x = 0; x < image.width(); ++x) {
                const int value = channelValue(image.pixel(x, y), channel);
                row.append(char(value));
                if (options.depth == 16)
                    row.append(char(value)); // 0xVV -> 0xVVVV
            }
            rows.append(row);
        }
    }
    if (!options.rle) {
        for (const QByteArray &row : rows)
            out.append(row);
        return out;
    }
    // PackBits: a repeat packet for a run of equal bytes, a literal packet otherwise.
    QList<QByteArray> packed;
    for (const QByteArray &row : rows) {
        QByteArray p;
        int i = 0;
        while (i < row.size()) {
            int run = 1;
            while (i + run < row.size() && run < 128 && row[i + run] == row[i])
                ++run;
            if (run >= 2) {
                p.append(char(1 - run));
                p.append(row[i]);
                i += run;
            } else {
                p.append(char(0));
                p.append(row[i]);
                ++i;
            }
        }
        packed.append(p);
    }
    for (const QByteArray &p : packed)
        appendBe(out, quint32(p.size()), 2);
    for (const QByteArray &p : packed)
        out.append(p);
    return out;
}

inline quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void appendPngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    appendBe(out, quint32(data.size()), 4);
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    appendBe(out, crc32Of(typed), 4);
}

// A valid PNG header that declares width × height pixels but carries only a
// few bytes of compressed data: the shape of a decompression bomb.
inline QByteArray pngDeclaring(int w, int h)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBe(header, quint32(w), 4);
    appendBe(header, quint32(h), 4);
    header.append("\x08\x06\x00\x00\x00", 5);
    appendPngChunk(out, "IHDR", header);
    appendPngChunk(out, "IDAT", qCompress(QByteArray(1024, '\0')).mid(4));
    appendPngChunk(out, "IEND", QByteArray());
    return out;
}

// A JPEG of `image` carrying an EXIF orientation tag.
inline QByteArray jpegWithOrientation(const QImage &image, int orientation)
{
    const QByteArray jpeg = qtEncoded(image, "jpeg");
    QByteArray exif("Exif\0\0", 6);
    exif.append("MM\0*", 4);
    appendBe(exif, 8, 4); // first IFD
    appendBe(exif, 1, 2); // one entry
    appendBe(exif, 0x0112, 2);
    appendBe(exif, 3, 2); // SHORT
    appendBe(exif, 1, 4);
    appendBe(exif, quint32(orientation), 2);
    appendBe(exif, 0, 2);
    appendBe(exif, 0, 4); // no next IFD
    QByteArray segment("\xff\xe1", 2);
    appendBe(segment, quint32(exif.size() + 2), 2);
    segment.append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace fixtures
