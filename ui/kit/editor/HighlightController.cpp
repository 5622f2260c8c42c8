/*
 * Turns a set of highlight ranges into two lists ready for drawing: untinted matches, filtered to
 * be ordered and disjoint, and tinted ranges, cut into pieces that don't overlap. Both are built
 * once per set, and the change signal goes out only after the lists and the generation are up to
 * date.
 */
#include "ui/kit/editor/HighlightController.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace dexaro {
namespace {

// Sweeps the boundaries of the tinted ranges; at each piece the shortest
// range covering it wins (the later one among equals, so a group listed
// after the one it fills exactly shows).
QList<HighlightRange> flattenTints(const QList<HighlightRange> &ranges, qsizetype textSize)
{
    std::vector<HighlightRange> tinted;
    for (const HighlightRange &range : ranges) {
        if (range.tint > 0 && range.start >= 0 && range.end <= textSize && range.start < range.end)
            tinted.push_back(range);
    }
    // Stable, because the heap settles equal lengths by index: identical ranges must keep their
    // list order for the later one to show.
    std::stable_sort(tinted.begin(), tinted.end(),
                     [](const HighlightRange &a, const HighlightRange &b) { return a.start < b.start; });
    std::vector<qsizetype> points;
    points.reserve(tinted.size() * 2);
    for (const HighlightRange &range : tinted) {
        points.push_back(range.start);
        points.push_back(range.end);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    auto shownFirst = [&tinted](size_t a, size_t b) {
        const qsizetype lengthA = tinted[a].end - tinted[a].start;
        const qsizetype lengthB = tinted[b].end - tinted[b].start;
        return lengthA != lengthB ? lengthA > lengthB : a < b; // the heap's top is shown
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(shownFirst)> covering(shownFirst);
    QList<HighlightRange> pieces;
    size_t next = 0;
    // Tint 1 over 0 to 10 with tint 2 over 3 to 5 gives points 0, 3, 5, 10 and pieces 0-3, 3-5,
    // 5-10 tinted 1, 2, 1.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const qsizetype from = points[k];
        while (next < tinted.size() && tinted[next].start <= from)
            covering.push(next++);
        // Only the top needs checking; an expired range deeper in the heap does no harm until it
        // surfaces.
        while (!covering.empty() && tinted[covering.top()].end <= from)
            covering.pop();
        if (covering.empty())
            continue;
        const int tint = tinted[covering.top()].tint;
        if (!pieces.isEmpty() && pieces.last().end == from && pieces.last().tint == tint)
            pieces.last().end = points[k + 1];
        else
            pieces.append({from, points[k + 1], tint});
    }
    return pieces;
}

} // namespace

HighlightController::HighlightController(QObject *parent)
    : QObject(parent)
{}

void HighlightController::setHighlights(const QList<HighlightRange> &ranges, const QString &text)
{
    m_ranges = ranges;
    m_text = text;
    m_drawable.clear();
    qsizetype p = 0;
    for (const HighlightRange &range : ranges) {
        if (range.tint != 0)
            continue;
        // Starting p at 0 also rejects negative starts. After a match 2 to 6, one at 5 to 8 is
        // dropped, while an empty one at 6 is kept.
        if (range.start < p || range.end > text.size() || range.end < range.start)
            continue;
        m_drawable.append(range);
        p = std::max(p, range.end);
    }
    m_drawableTints = flattenTints(ranges, text.size());
    ++m_generation;
    emit changed();
}

} // namespace dexaro
