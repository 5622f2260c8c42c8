#pragma once

#include <QByteArray>
#include <QImage>

namespace dexaro::stb {

// Decodes with stb_image (TGA in every variant, RGB PSD) after checking the
// declared size against the memory budget.
QImage read(const QByteArray &bytes);

} // namespace dexaro::stb
