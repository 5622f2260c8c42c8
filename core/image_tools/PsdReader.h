#pragma once

#include <QByteArray>
#include <QImage>

namespace dexaro::psd {

// Decodes the merged (composite) image of a Photoshop file. RGB files with
// 8 or 16 bits per channel, raw or RLE-compressed, are read; every other kind
// is refused with a message that names what the file uses.
QImage read(const QByteArray &bytes);

} // namespace dexaro::psd
