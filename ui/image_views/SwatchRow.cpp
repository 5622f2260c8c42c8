/*
 * Paints a title followed by a row of colour circles and lets the mouse or the arrow keys pick
 * one. Painting, hit testing and the focus ring take their geometry from circleRect, so the circle
 * drawn is the one that reacts. User input goes through setSelected and then emits chosen; calling
 * setSelected from code repaints without a signal.
 */
#include "ui/image_views/SwatchRow.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace dexaro {

SwatchRow::SwatchRow(const QString &title, const QList<quint32> &colours, quint32 selected, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_colours(colours)
    , m_selected(selected)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    kitstyle::followTheme(this);
}

void SwatchRow::setSelected(quint32 colour)
{
    m_selected = colour;
    update();
}

QRect SwatchRow::circleRect(int index) const
{
    // Centred vertically and laid out in steps of 36 px: circle 2 starts at 100 + 2 * 36 = 172.
    const int top = (height() - diameter) / 2;
    return {titleWidth + index * (diameter + gap), top, diameter, diameter};
}

QSize SwatchRow::sizeHint() const
{
    // The 8 px of extra height leave 4 px above and below a circle, which is what the focus ring
    // takes up.
    return {titleWidth + int(m_colours.size()) * (diameter + gap), diameter + 8};
}

void SwatchRow::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette.text);
    painter.drawText(QRect(0, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    for (int i = 0; i < m_colours.size(); ++i) {
        const bool selected = m_colours[i] == m_selected;
        const qreal border = selected ? 3 : 1;
        // A pen is drawn half on each side of its path, so the circle shrinks by half the border
        // to stay inside its square: by 1.5 px for the 3 px border.
        const QRectF circle =
            QRectF(circleRect(i)).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.setPen(QPen(selected ? palette.accent : palette.muted, border));
        painter.setBrush(QColor::fromRgb(m_colours[i]));
        painter.drawEllipse(circle);
    }
    if (focusring::shown(this)) {
        const int index = int(m_colours.indexOf(m_selected));
        if (index >= 0) {
            const QRectF ring = QRectF(circleRect(index)).adjusted(-4, -4, 4, 4);
            focusring::paint(painter, ring, ring.height() / 2);
        }
    }
}

void SwatchRow::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_colours.size(); ++i) {
        // The test uses the bounding square, so its corners count as well.
        if (circleRect(i).contains(event->position().toPoint())) {
            setSelected(m_colours[i]);
            emit chosen(m_colours[i]);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void SwatchRow::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || m_colours.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int index = int(m_colours.indexOf(m_selected));
    // Adding the size before the modulo wraps at both ends: with 5 colours, Left on index 0 gives
    // (0 - 1 + 5) % 5 = 4.
    const int next = int((index + step + m_colours.size()) % m_colours.size());
    setSelected(m_colours[next]);
    emit chosen(m_colours[next]);
}

} // namespace dexaro
