#pragma once

#include <QByteArray>
#include <QImage>

namespace dexaro::image_decoder {

// Decodes any image the tools read (PNG, JPEG, GIF, WebP, BMP, TIFF, ICO, CUR,
// TGA, PSD) with its EXIF orientation applied, refusing images beyond the
// memory budget. Throws ToolException with a message for the user.
QImage decode(const QByteArray &bytes);

} // namespace dexaro::image_decoder
