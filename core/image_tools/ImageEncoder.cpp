#include "core/image_tools/ImageEncoder.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/GifWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace dexaro::image_encoder {
namespace {

QByteArray qtWriterFormat(ImageFormat format)
{
    switch (format) {
    case ImageFormat::png:
        return "png";
    case ImageFormat::jpeg:
        return "jpeg";
    case ImageFormat::bmp:
        return "bmp";
    case ImageFormat::tiff:
        return "tiff";
    case ImageFormat::gif:
        break;
    }
    return QByteArray();
}

// Qt's TIFF writer stores a 1-bit image as black and white whatever its
// palette says, and any palette without its transparency. Palette images
// therefore go in as direct colour (grey when the palette is grey and
// opaque), which holds every pixel exactly.
QImage withoutPalette(const QImage &image)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_Mono && format != QImage::Format_MonoLSB &&
        format != QImage::Format_Indexed8)
        return image;
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    return image.convertToFormat(image.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
}

} // namespace

QImage flattenOnWhite(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        throw std::bad_alloc();
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

QByteArray encode(const QImage &image, ImageFormat format, int quality)
{
    if (format == ImageFormat::gif)
        return gif::write(image);

    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtWriterFormat(format));
    if (format == ImageFormat::jpeg)
        writer.setQuality(qBound(5, quality, 100));
    if (!writer.write(format == ImageFormat::tiff ? withoutPalette(image) : image)) {
        QString reason = writer.errorString();
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw ToolException(QStringLiteral("The image couldn't be encoded as %1: %2.")
                                .arg(image_formats::info(format).label, reason));
    }
    return out;
}

} // namespace dexaro::image_encoder
