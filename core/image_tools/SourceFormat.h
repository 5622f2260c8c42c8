#pragma once

#include <QByteArray>

namespace dexaro {

// The image types the tools read, recognised by signature only.
enum class SourceFormat { none, png, jpeg, gif, bmp, tiff, webp, ico, cur, tga, psd };

// Looks at the first bytes (and for TGA the header's plausibility); decodes no pixels.
SourceFormat sniffSourceFormat(const QByteArray &bytes);

} // namespace dexaro
