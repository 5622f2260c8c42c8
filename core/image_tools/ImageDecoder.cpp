/*
 * Decodes image bytes by recognising their format and handing them to the matching reader. The
 * data is checked for completeness before any reader sees it, and PNG data also has oversize
 * metadata filtered out. PSD and TGA have their own readers; the other formats go through Qt, with
 * the pixel budget applied both before and after decoding. Failures surface as ToolException.
 */
#include "core/image_tools/ImageDecoder.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/DataCompleteness.h"
#include "core/image_tools/ImageBudget.h"
#include "core/image_tools/PngMetadataFilter.h"
#include "core/image_tools/PsdReader.h"
#include "core/image_tools/SourceFormat.h"
#include "core/image_tools/StbReader.h"

#include <QBuffer>
#include <QImageReader>

#include <mutex>

namespace dexaro::image_decoder {
namespace {

QByteArray qtFormatName(SourceFormat format)
{
    switch (format) {
    case SourceFormat::png:
        return "png";
    case SourceFormat::jpeg:
        return "jpeg";
    case SourceFormat::gif:
        return "gif";
    case SourceFormat::bmp:
        return "bmp";
    case SourceFormat::tiff:
        return "tiff";
    case SourceFormat::webp:
        return "webp";
    case SourceFormat::ico:
    case SourceFormat::cur:
        return "ico";
    // An empty name leaves QImageReader to detect the format from the content.
    default:
        return QByteArray();
    }
}

// The reader's reason is placed inside a sentence that brings its own full stop.
QString withoutFinalStop(QString text)
{
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QImage decodeWithQt(const QByteArray &bytes, const QByteArray &format)
{
    // Qt's own ceiling must not be lower than ours (16-bit images take 8 bytes a pixel).
    static std::once_flag raiseLimit;
    // The limit is global to the process and counted in megabytes, so it is set once: 800,000,000
    // bytes divide down to 762, and the added 1 makes up for the rounding.
    std::call_once(raiseLimit, [] {
        QImageReader::setAllocationLimit(int(image_budget::maxPixels * 8 / (1024 * 1024)) + 1);
    });

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Applies the orientation stored in the metadata, which may swap width and height.
    reader.setAutoTransform(true);
    // The declared size is checked before pixels are decoded, so an oversized image is refused
    // before its memory is allocated. Some files give no valid size here; the check after reading
    // covers those.
    const QSize declared = reader.size();
    if (declared.isValid())
        image_budget::check(declared);

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        const QString reason = withoutFinalStop(reader.errorString());
        throw ToolException(QStringLiteral("This image couldn't be decoded: %1.")
                                .arg(reason.isEmpty() ? QStringLiteral("unknown error") : reason));
    }
    image_budget::check(image.size());
    return image;
}

} // namespace

QImage decode(const QByteArray &bytes)
{
    const SourceFormat format = sniffSourceFormat(bytes);
    if (format == SourceFormat::none)
        throw ToolException(QStringLiteral("This file couldn't be read as an image."));
    // Must run before the switch, since some readers accept truncated data without reporting an
    // error.
    image_data::requireComplete(format, bytes);
    switch (format) {
    case SourceFormat::png:
        return decodeWithQt(png_metadata::withoutOversizeMetadata(bytes), "png");
    case SourceFormat::psd:
        return psd::read(bytes);
    case SourceFormat::tga:
        // stb reads every TGA variant in either row order; Qt's reader only some.
        return stb::read(bytes);
    default:
        return decodeWithQt(bytes, qtFormatName(format));
    }
}

} // namespace dexaro::image_decoder
