/*
 * Draws a checkbox row by hand on top of QAbstractButton, which keeps the checked state and turns
 * clicks into toggles. The painting reads the palette, hover, focus, checked and enabled states
 * afresh at each paint, so a repaint is enough to show a change.
 */
#include "ui/kit/components/CheckLabel.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {
namespace {

constexpr int boxSize = 16;
constexpr int rowHeight = 28;

} // namespace

CheckLabel::CheckLabel(const QString &label, bool checked, QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(checked);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Repaints on pointer enter and leave; without it the underMouse() background in paintEvent
    // could go stale.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    kitstyle::followTheme(this);
}

QSize CheckLabel::sizeHint() const
{
    // These paddings mirror the offsets in paintEvent: the text starts at 8 + 16 + 8 = 32, and the
    // last 8 is space on the right. Change both together.
    return {8 + boxSize + 8 + fontMetrics().horizontalAdvance(text()) + 8, rowHeight};
}

void CheckLabel::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.subtle);
        painter.drawRoundedRect(whole, 6, 6);
    }
    if (focusring::shown(this))
        focusring::paint(painter, QRectF(rect()), 6);
    // The top edge is (28 - 16) / 2 + 0.5 = 6.5; half-pixel edges keep the box sharp under
    // antialiasing.
    const QRectF box(8.5, (rowHeight - boxSize) / 2.0 + 0.5, boxSize - 1, boxSize - 1);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? palette.accent : kitstyle::withAlpha(palette.muted, 0.5));
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(Qt::white);
        painter.setFont(kitstyle::iconFont(14));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(glyph::check)));
    } else {
        painter.setPen(QPen(palette.muted, 1.5));
        painter.setBrush(palette.field);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette.text : palette.muted);
    painter.drawText(QRect(8 + boxSize + 8, 0, width() - boxSize - 16, rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace dexaro
