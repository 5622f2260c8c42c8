#include "ui/kit/editor/HighlightController.h"

namespace dexaro {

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
        if (range.start < p || range.end > text.size() || range.end < range.start)
            continue;
        m_drawable.append(range);
        p = std::max(p, range.end);
    }
    ++m_generation;
    emit changed();
}

} // namespace dexaro
