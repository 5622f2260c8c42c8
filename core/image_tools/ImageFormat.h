#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

// The formats the converter writes, in the order the page offers them.
enum class ImageFormat { png, jpeg, gif, bmp, tiff };

struct ImageFormatInfo
{
    QString label;     // shown on screen: "PNG"
    QString extension; // without dot: "png"
    QString mimeType;  // "image/png"
    bool hasQuality;   // the encoder takes a quality (JPEG)
    bool keepsAlpha;   // transparency survives; otherwise flattened on white
};

namespace image_formats {

const QList<ImageFormat> &all();
const ImageFormatInfo &info(ImageFormat format);

// Case-insensitive lookup by extension or label ("png", "jpg", "jpeg", "tif", ...).
std::optional<ImageFormat> byName(const QString &name);

} // namespace image_formats
} // namespace dexaro
