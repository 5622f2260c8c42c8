/*
 * Keeps one child inside a layout whose margins leave room for the rounded frame that paintEvent
 * draws around it.
 */
#include "ui/kit/components/OutlinedBox.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace dexaro {

OutlinedBox::OutlinedBox(QWidget *child, int radius, int padding, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    auto *column = new QVBoxLayout(this);
    // Even with a padding of 0 the child starts 1 in from the edge, so it does not cover the
    // outline.
    const int inset = std::max(1, padding);
    column->setContentsMargins(inset, inset, inset, inset);
    kitstyle::followTheme(this);
    setChild(child);
}

void OutlinedBox::setChild(QWidget *child)
{
    if (m_child) {
        layout()->removeWidget(m_child);
        // The box owns its child: a replaced one is deleted when control is back in the event
        // loop. Null leaves the box empty.
        m_child->deleteLater();
    }
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

void OutlinedBox::setFilled(bool filled)
{
    m_filled = filled;
    update();
}

void OutlinedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::current().border, 1));
    painter.setBrush(m_filled ? QBrush(Palette::current().field) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

} // namespace dexaro
