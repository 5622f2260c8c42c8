#pragma once

#include "core/image_tools/ImageFormat.h"

#include <QByteArray>

namespace dexaro {

// What the converter's worker receives: a plain copy of the source bytes,
// the target format and the JPEG quality (5-100, ignored by other formats).
struct ConvertRequest
{
    QByteArray source;
    ImageFormat format = ImageFormat::png;
    int quality = 85;
};

} // namespace dexaro
