#pragma once

#include <QString>

namespace dexaro {

// The type of an image recognised by its signature.
struct DetectedImage
{
    QString extension; // without dot: "png"
    QString mimeType;  // "image/png"

    bool operator==(const DetectedImage &other) const = default;
};

} // namespace dexaro
