#include "ui/kit/components/FilledButton.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {

FilledButton::FilledButton(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFont(kitstyle::smallTitle(this));
    kitstyle::followTheme(this);
}

QSize FilledButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 32, 28};
}

void FilledButton::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.accent;
    if (!isEnabled())
        fill = kitstyle::withAlpha(fill, 0.4);
    else if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    if (hasFocus()) {
        painter.setPen(QPen(kitstyle::withAlpha(palette.text, 0.5), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace dexaro
