#pragma once

#include <QSize>
#include <QtGlobal>

namespace dexaro::image_budget {

// The largest image decoded anywhere in the image tools. A few kilobytes of
// compressed data can describe gigapixels; refusing by the declared size keeps
// such files from exhausting memory. 100 megapixels covers every camera.
inline constexpr qint64 maxPixels = 100'000'000;

// What the metadata of one image (text, colour profile) may inflate to in
// all: far more than any real file carries, far less than the pixels may take.
inline constexpr qint64 maxMetadataBytes = 8'000'000;

// Throws ToolException with a clear message when `size` exceeds the budget
// or is not a real image size.
void check(QSize size);

} // namespace dexaro::image_budget
