#pragma once

#include <QByteArray>

namespace dexaro::png_metadata {

// A few hundred bytes of compressed text (zTXt, iTXt) or colour profile
// (iCCP) can inflate to gigabytes, and the PNG reader inflates them whole.
// Returns the PNG without the compressed metadata chunks that inflate past
// the metadata budget; the pixels are untouched, and a file without such
// chunks comes back unchanged (without a copy).
QByteArray withoutOversizeMetadata(const QByteArray &png);

} // namespace dexaro::png_metadata
