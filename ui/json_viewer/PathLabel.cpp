/*
 * Keeps the whole path in m_path and shows a form of it cut to the current width. Setting a path,
 * a resize and a font change all lead to relayout(), which starts again from the whole path, as
 * the shown text may have lost its middle.
 */
#include "ui/json_viewer/PathLabel.h"

#include <QEvent>

namespace dexaro {

PathLabel::PathLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The width comes from the layout, never from the path's length.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PathLabel::setPath(const QString &path)
{
    m_path = path;
    setToolTip(path);
    relayout();
}

QString PathLabel::twoLines(const QString &path, const QFontMetrics &metrics, int width)
{
    if (width <= 0 || metrics.horizontalAdvance(path) <= width)
        return path;
    // The longest start that fits on the first line, never splitting a surrogate pair.
    qsizetype low = 1;
    qsizetype high = path.size() - 1;
    while (low < high) {
        // Rounds up so that low = middle still advances when high is low + 1. With ten characters
        // of 10 px and a width of 60, low and high go 1 and 9, 5 and 9, 5 and 6, then 6 and 6.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(path.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    qsizetype fits = low;
    if (fits > 1 && path.at(fits - 1).isHighSurrogate())
        --fits;
    const QString rest = path.mid(fits);
    return path.left(fits) + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideLeft, width);
}

void PathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void PathLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void PathLabel::relayout()
{
    const QString shown = twoLines(m_path, fontMetrics(), contentsRect().width());
    // Setting the text asks for a new layout pass, so an unchanged one is left alone.
    if (shown != text())
        setText(shown);
}

} // namespace dexaro
