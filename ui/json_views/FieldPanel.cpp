/*
 * Paints a rounded, bordered background in the palette's field colour behind a single child
 * widget, which the layout insets so that it does not cover the corners.
 */
#include "ui/json_views/FieldPanel.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace dexaro {

FieldPanel::FieldPanel(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // Keeps the child inside the rounded corners.
    layout->setContentsMargins(1, radius / 2, 1, radius / 2);
    layout->addWidget(child);
    kitstyle::followTheme(this);
}

void FieldPanel::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.field);
    // The half-pixel inset centres the one-pixel pen on whole pixels, so the border stays inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace dexaro
