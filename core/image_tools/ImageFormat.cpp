/*
 * Keeps one fixed table of the writable formats and resolves a typed name to an entry in it.
 * byName checks two spelling aliases first, then walks all() and compares extensions through
 * info(), so a new format needs both a list entry and a table row.
 */
#include "core/image_tools/ImageFormat.h"

namespace dexaro::image_formats {

const QList<ImageFormat> &all()
{
    static const QList<ImageFormat> formats{ImageFormat::png, ImageFormat::jpeg, ImageFormat::gif,
                                            ImageFormat::bmp, ImageFormat::tiff};
    return formats;
}

const ImageFormatInfo &info(ImageFormat format)
{
    // Rows follow the enum order because the enum value is the index: tiff is 4 and picks the
    // fifth row.
    static const ImageFormatInfo table[] = {
        {QStringLiteral("PNG"), QStringLiteral("png"), QStringLiteral("image/png"), false, true},
        {QStringLiteral("JPEG"), QStringLiteral("jpg"), QStringLiteral("image/jpeg"), true, false},
        {QStringLiteral("GIF"), QStringLiteral("gif"), QStringLiteral("image/gif"), false, true},
        {QStringLiteral("BMP"), QStringLiteral("bmp"), QStringLiteral("image/bmp"), false, false},
        {QStringLiteral("TIFF"), QStringLiteral("tiff"), QStringLiteral("image/tiff"), false, true},
    };
    return table[static_cast<int>(format)];
}

std::optional<ImageFormat> byName(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    if (wanted == QLatin1String("jpeg"))
        return ImageFormat::jpeg;
    if (wanted == QLatin1String("tif"))
        return ImageFormat::tiff;
    for (ImageFormat format : all()) {
        if (info(format).extension == wanted)
            return format;
    }
    return std::nullopt;
}

} // namespace dexaro::image_formats
