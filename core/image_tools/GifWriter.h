#pragma once

#include <QByteArray>
#include <QImage>

namespace dexaro::gif {

// Encodes one frame as GIF89a with a median-cut palette; fully transparent
// pixels (alpha below 128) keep their transparency through a reserved index.
QByteArray write(const QImage &image);

} // namespace dexaro::gif
