/*
 * Paints a pill-shaped button entirely by hand. Size and drawing both derive from the button's
 * text and the current palette, and hover, press and keyboard focus are read at paint time, so no
 * visual state is stored here.
 */
#include "ui/cron_view/PresetChip.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {

PresetChip::PresetChip(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFont(kitstyle::smallBody(this));
    kitstyle::followTheme(this);
}

QSize PresetChip::sizeHint() const
{
    // The 24 leaves 12 pixels on each side of the label, so a 50-pixel label gives a chip 74 wide.
    return {fontMetrics().horizontalAdvance(text()) + 24, 30};
}

void PresetChip::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, which keeps it sharp under
    // antialiasing and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hot = isEnabled() && (isDown() || underMouse());
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(isDown() ? kitstyle::withAlpha(palette.accent, 0.18)
                     : hot    ? palette.selection
                              : palette.field);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    if (focusring::shown(this))
        focusring::paint(painter, QRectF(rect()), rect().height() / 2.0);
    painter.setPen(hot ? palette.accent : palette.text);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace dexaro
