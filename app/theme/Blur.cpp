/*
 * Blurs an image by running box blurs of nearly equal size, each over the rows and then the
 * columns. Every line is averaged with a sliding sum, so the cost per pixel does not grow with the
 * radius.
 */
#include "app/theme/Blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace dexaro {
namespace {

// Widths of three box blurs whose sequence approximates the Gaussian.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    // Widths must be odd so that each box has a centre pixel. For sigma 2 the ideal is 4.12, lower
    // becomes 3 and upper 5, m rounds to 2, and the radii are 1, 1, 2.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4 * lower - 4));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box blur along a line of `count` pixels spaced `stride` apart.
void blurLine(QRgb *line, int count, int stride, int radius, std::vector<QRgb> &scratch)
{
    scratch.resize(count);
    // The copy is needed because the window still reads pixels that the loop below has already
    // overwritten.
    for (int i = 0; i < count; ++i)
        scratch[i] = line[i * stride];
    const int window = 2 * radius + 1;
    auto at = [&](int i) { return scratch[std::clamp(i, 0, count - 1)]; };
    int a = 0, r = 0, g = 0, b = 0;
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        line[i * stride] = qRgba(r / window, g / window, b / window, a / window);
        const QRgb in = at(i + radius + 1), out = at(i - radius);
        a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
        g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
    }
}

} // namespace

QImage gaussianBlur(const QImage &image, double sigma)
{
    // Averaging premultiplied values keeps the colour of transparent pixels from bleeding into
    // their neighbours.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || result.isNull())
        return result;
    const int width = result.width(), height = result.height();
    const int stride = int(result.bytesPerLine() / sizeof(QRgb));
    auto *pixels = reinterpret_cast<QRgb *>(result.bits());
    std::vector<QRgb> scratch;
    for (int radius : boxRadii(sigma)) {
        // A small sigma can give only zero radii, as 0.5 does, and the image then comes back
        // unblurred.
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            blurLine(pixels + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            blurLine(pixels + x, height, stride, radius, scratch);
    }
    return result;
}

} // namespace dexaro
