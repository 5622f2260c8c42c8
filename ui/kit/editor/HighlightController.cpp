#include "ui/kit/editor/HighlightController.h"

namespace dexaro {

HighlightController::HighlightController(QObject *parent)
    : QObject(parent)
{}

void HighlightController::setHighlights(const QList<HighlightRange> &ranges, const QString &text)
{
    m_ranges = ranges;
    m_text = text;
    emit changed();
}

} // namespace dexaro
