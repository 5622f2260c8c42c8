#pragma once

#include "core/image_tools/ImageFormat.h"

#include <QByteArray>
#include <QImage>

namespace dexaro::image_encoder {

// Encodes with the codec's defaults; `quality` (5-100) is used for JPEG only.
QByteArray encode(const QImage &image, ImageFormat format, int quality);

// The image on an opaque white background, for targets without alpha.
QImage flattenOnWhite(const QImage &image);

} // namespace dexaro::image_encoder
