/*
 * Reduces an image to one palette index per pixel, with at most 256 palette entries.
 * quantizeForGif reserves the transparent slot if needed, then tries exactPalette, and falls back
 * to medianCut when the colours don't fit. The fallback counts pixels in a coarse histogram,
 * splits it into boxes and uses each box's mean as a palette colour. Both passes fill the same
 * IndexedImage, so its size and transparent slot must be set before either runs.
 */
#include "core/image_tools/PaletteQuantizer.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace dexaro {
namespace {

constexpr int maxColors = 256;
constexpr int alphaThreshold = 128;

bool isTransparent(QRgb pixel)
{
    return qAlpha(pixel) < alphaThreshold;
}

// 5 bits per channel: 32768 histogram cells.
int cellOf(QRgb pixel)
{
    // Red takes the top five bits, then green, then blue: (255, 128, 0) becomes 31, 16, 0 and
    // lands in cell 32256.
    return ((qRed(pixel) >> 3) << 10) | ((qGreen(pixel) >> 3) << 5) | (qBlue(pixel) >> 3);
}
int cellChannel(int cell, int channel)
{
    return (cell >> (10 - 5 * channel)) & 31;
}

struct Cell
{
    quint64 count = 0;
    // Sums of the full 8-bit values, so a mean regains the precision that the 5-bit cell drops.
    quint64 sum[3] = {0, 0, 0};
};

struct Box
{
    std::vector<int> cells; // occupied histogram cells
    quint64 population = 0;
    int longestAxis = 0;
    // In cell steps, 0 to 31; a box with a single cell has 0.
    int longestSide = 0;
};

void measure(Box &box, const std::vector<Cell> &histogram)
{
    int low[3] = {31, 31, 31};
    int high[3] = {0, 0, 0};
    box.population = 0;
    for (int cell : box.cells) {
        box.population += histogram[size_t(cell)].count;
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], cellChannel(cell, c));
            high[c] = std::max(high[c], cellChannel(cell, c));
        }
    }
    box.longestAxis = 0;
    for (int c = 1; c < 3; ++c) {
        // The strict comparison settles ties in favour of red, then green.
        if (high[c] - low[c] > high[box.longestAxis] - low[box.longestAxis])
            box.longestAxis = c;
    }
    box.longestSide = high[box.longestAxis] - low[box.longestAxis];
}

// Splits at the population median along the longest side.
std::pair<Box, Box> split(Box box, const std::vector<Cell> &histogram)
{
    const int axis = box.longestAxis;
    std::sort(box.cells.begin(), box.cells.end(),
              [axis](int a, int b) { return cellChannel(a, axis) < cellChannel(b, axis); });
    quint64 seen = 0;
    size_t cut = 1;
    // Stopping before the last cell leaves at least one for the second half, so the box must hold
    // two or more. Counts 10, 50, 40 cut after the second cell, where 60 × 2 reaches 100.
    for (size_t i = 0; i + 1 < box.cells.size(); ++i) {
        seen += histogram[size_t(box.cells[i])].count;
        cut = i + 1;
        if (seen * 2 >= box.population)
            break;
    }
    Box first;
    Box second;
    first.cells.assign(box.cells.begin(), box.cells.begin() + qsizetype(cut));
    second.cells.assign(box.cells.begin() + qsizetype(cut), box.cells.end());
    measure(first, histogram);
    measure(second, histogram);
    return {std::move(first), std::move(second)};
}

QRgb meanColor(const Box &box, const std::vector<Cell> &histogram)
{
    quint64 sum[3] = {0, 0, 0};
    quint64 count = 0;
    for (int cell : box.cells) {
        const Cell &entry = histogram[size_t(cell)];
        count += entry.count;
        for (int c = 0; c < 3; ++c)
            sum[c] += entry.sum[c];
    }
    if (count == 0)
        return qRgb(0, 0, 0);
    // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels gives 3, not 2.
    return qRgb(int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
                int((sum[2] + count / 2) / count));
}

int nearest(const QList<QRgb> &palette, int skip, int r, int g, int b)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        // Without this, dark opaque pixels could match the black transparent slot and vanish. A
        // skip of -1 excludes nothing.
        if (i == skip)
            continue;
        const int dr = qRed(palette[i]) - r;
        const int dg = qGreen(palette[i]) - g;
        const int db = qBlue(palette[i]) - b;
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Few colours: keep them exactly. Returns false when there are too many.
bool exactPalette(const QImage &image, int limit, IndexedImage &out)
{
    QHash<QRgb, int> slotOf;
    const int offset = out.transparentIndex >= 0 ? 1 : 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *target = out.indices.data() + qsizetype(y) * image.width();
        for (int x = 0; x < image.width(); ++x) {
            if (isTransparent(line[x])) {
                target[x] = char(out.transparentIndex);
                continue;
            }
            // Alpha is forced to opaque so that the same colour at alpha 200 and 255 shares one
            // slot.
            const QRgb color = line[x] | 0xff000000u;
            auto slot = slotOf.constFind(color);
            if (slot == slotOf.constEnd()) {
                // Leaves a partly filled palette and index buffer behind; the caller trims the
                // palette and medianCut rewrites the indices.
                if (slotOf.size() >= limit)
                    return false;
                // The size is read before the insertion, so with the offset it equals the position
                // the next line appends to.
                slot = slotOf.insert(color, int(slotOf.size()) + offset);
                out.palette.append(color);
            }
            target[x] = char(*slot);
        }
    }
    return true;
}

void medianCut(const QImage &image, int limit, IndexedImage &out)
{
    std::vector<Cell> histogram(32768);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (isTransparent(line[x]))
                continue;
            Cell &cell = histogram[size_t(cellOf(line[x]))];
            ++cell.count;
            cell.sum[0] += quint64(qRed(line[x]));
            cell.sum[1] += quint64(qGreen(line[x]));
            cell.sum[2] += quint64(qBlue(line[x]));
        }
    }
    std::vector<Box> boxes(1);
    for (int cell = 0; cell < 32768; ++cell) {
        if (histogram[size_t(cell)].count)
            boxes[0].cells.push_back(cell);
    }
    measure(boxes[0], histogram);
    while (int(boxes.size()) < limit) {
        // Split the box that holds the most error: many pixels over a wide range.
        auto widest = boxes.end();
        quint64 bestScore = 0;
        for (auto box = boxes.begin(); box != boxes.end(); ++box) {
            // 300 pixels over a side of 10 score 3000 and are split before 1000 pixels over a side
            // of 2.
            const quint64 score = box->population * quint64(box->longestSide);
            if (box->cells.size() > 1 && score > bestScore) {
                bestScore = score;
                widest = box;
            }
        }
        // Every box is down to one cell, so the palette may end up smaller than the limit.
        if (widest == boxes.end())
            break;
        // The first half goes back into the old place before push_back, which may reallocate and
        // invalidate `widest`.
        auto [first, second] = split(std::move(*widest), histogram);
        *widest = std::move(first);
        boxes.push_back(std::move(second));
    }

    // Caches the palette index per cell, -1 meaning not looked up yet, so nearest() runs once per
    // occupied cell instead of once per pixel.
    std::vector<qint16> cellIndex(32768, -1);
    for (const Box &box : boxes)
        out.palette.append(meanColor(box, histogram));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *target = out.indices.data() + qsizetype(y) * image.width();
        for (int x = 0; x < image.width(); ++x) {
            if (isTransparent(line[x])) {
                target[x] = char(out.transparentIndex);
                continue;
            }
            const int cell = cellOf(line[x]);
            qint16 &index = cellIndex[size_t(cell)];
            if (index < 0) {
                const Cell &entry = histogram[size_t(cell)];
                // The count can't be zero: the histogram pass counted this same pixel. The closest
                // colour may belong to a different box than the cell's own.
                index = qint16(nearest(out.palette, out.transparentIndex, int(entry.sum[0] / entry.count),
                                       int(entry.sum[1] / entry.count), int(entry.sum[2] / entry.count)));
            }
            target[x] = char(index);
        }
    }
}

} // namespace

IndexedImage quantizeForGif(const QImage &source)
{
    // The row loops read pixels as QRgb with unmultiplied colour, which this format guarantees.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    out.indices.resize(qsizetype(out.width) * out.height);

    bool anyTransparent = false;
    if (image.hasAlphaChannel()) {
        for (int y = 0; y < image.height() && !anyTransparent; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (isTransparent(line[x])) {
                    anyTransparent = true;
                    break;
                }
            }
        }
    }
    if (anyTransparent) {
        out.transparentIndex = 0;
        out.palette.append(qRgb(0, 0, 0));
    }
    const int limit = maxColors - (anyTransparent ? 1 : 0);
    if (!exactPalette(image, limit, out)) {
        // Drops the colours of the failed exact attempt but keeps the reserved slot 0.
        out.palette.resize(anyTransparent ? 1 : 0);
        medianCut(image, limit, out);
    }
    return out;
}

} // namespace dexaro
