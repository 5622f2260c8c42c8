#pragma once

#include <QImage>

namespace dexaro {

// A Gaussian blur of standard deviation `sigma` (pixels), approximated by three
// box blurs per direction; edges repeat their outermost pixel.
QImage gaussianBlur(const QImage &image, double sigma);

} // namespace dexaro
