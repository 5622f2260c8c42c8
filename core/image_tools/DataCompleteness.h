#pragma once

#include "core/image_tools/SourceFormat.h"

#include <QByteArray>

namespace dexaro::image_data {

// The codecs accept some damaged files silently: a BMP or GIF cut short
// leaves rows of uninitialised memory, a JPEG cut short turns grey, a TGA
// cut short turns black. Before anything is decoded, this walks the file's
// own structure and throws ToolException (damagedMessage) when the data ends
// before the pixels the header declares, or cannot possibly fill them, so
// neither a damaged image nor a few bytes declaring gigabytes reach a
// decoder. Formats whose decoders report damage themselves pass unchecked.
void requireComplete(SourceFormat format, const QByteArray &bytes);

// "This image couldn't be decoded: the file is damaged or incomplete."
QString damagedMessage();
[[noreturn]] void damaged();

} // namespace dexaro::image_data
