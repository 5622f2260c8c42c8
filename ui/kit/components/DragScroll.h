#pragma once

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace dexaro {

// While text is selected by dragging, a pointer above or below the viewport
// scrolls the area by one line, so the selection can grow past the screen.
inline void scrollWhileDragging(QAbstractScrollArea *area, const QPoint &viewportPoint, int lineHeight)
{
    QScrollBar *bar = area->verticalScrollBar();
    if (viewportPoint.y() < 0)
        bar->setValue(bar->value() - lineHeight);
    else if (viewportPoint.y() > area->viewport()->height())
        bar->setValue(bar->value() + lineHeight);
}

} // namespace dexaro
