/*
 * Places items in wrapping rows and reports the height those rows need. One routine, arrange(),
 * does both jobs: heightForWidth() runs it as a dry run and setGeometry() runs it with placement
 * on, so the measured and the real rows break at the same items. Empty items, such as hidden
 * widgets, take no room in a row.
 */
#include "ui/kit/components/FlowLayout.h"

#include <QWidget>

namespace dexaro {

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent)
    , m_horizontal(horizontalSpacing)
    , m_vertical(verticalSpacing)
{}

// The layout owns its items. takeAt() removes the item from the list before it is deleted, and its
// null result on an empty list ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    // The preferred size is everything on one row: items 50 and 30 wide with a spacing of 8 ask
    // for 88, plus margins.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width > 0 ? m_horizontal : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    // Any item may end up alone on a row, so the widest and the tallest minimum are enough.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    int y = area.top();
    qsizetype rowStart = 0;
    while (rowStart < m_items.size()) {
        // Gather one row, then place it centred on its tallest item.
        int x = area.left();
        int rowHeight = 0;
        qsizetype rowEnd = rowStart;
        for (; rowEnd < m_items.size(); ++rowEnd) {
            const QLayoutItem *item = m_items[rowEnd];
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            // The first item of a row is taken whatever its width. QRect::right() is left + width
            // - 1, hence the + 1. With width 100, spacing 10 and items 40, 50 and 30, the second
            // ends exactly at 100 and fits, while the third would end at 140 and wraps.
            if (x > area.left() && x + hint.width() > area.right() + 1)
                break;
            x += hint.width() + m_horizontal;
            rowHeight = std::max(rowHeight, hint.height());
        }
        if (apply) {
            x = area.left();
            for (qsizetype i = rowStart; i < rowEnd; ++i) {
                QLayoutItem *item = m_items[i];
                if (item->isEmpty())
                    continue;
                const QSize hint = item->sizeHint();
                // Only an item wider than the whole area is narrowed here.
                const int width = std::min(hint.width(), area.width());
                item->setGeometry(QRect(x, y + (rowHeight - hint.height()) / 2, width, hint.height()));
                x += width + m_horizontal;
            }
        }
        if (rowEnd == rowStart)
            ++rowEnd; // an item wider than the row still takes a row of its own
        rowStart = rowEnd;
        y += rowHeight + m_vertical;
    }
    // Every row added a spacing below itself, so the last one is taken off: rows of 28 and 20 with
    // a spacing of 6 use 54.
    const int used = y - area.top() - (m_items.isEmpty() ? 0 : m_vertical);
    return std::max(0, used) + margins.top() + margins.bottom();
}

} // namespace dexaro
