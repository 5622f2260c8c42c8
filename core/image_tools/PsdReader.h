#pragma once

#include <QByteArray>
#include <QImage>

namespace dexaro::psd {

// Decodes the merged (composite) image of a Photoshop file. RGB and Grayscale
// files with 8 or 16 bits per channel, raw or RLE-compressed, are read, with
// alpha only when the file has a transparency channel; every other kind is
// refused with a message that names what the file uses.
QImage read(const QByteArray &bytes);

} // namespace dexaro::psd
