/*
 * Draws a dialog button by hand in one of two looks, a filled one for the main action and a plain
 * one that gets a background only under the mouse or while pressed. Clicks and the pressed state
 * come from QAbstractButton, and painting reads the state and the palette afresh each time.
 */
#include "ui/saved_inputs_view/DialogButton.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {

DialogButton::DialogButton(const QString &label, Kind kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the mouse enters or leaves, which the underMouse colours depend on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    labelFont.setWeight(QFont::DemiBold);
    setFont(labelFont);
    kitstyle::followTheme(this);
}

QSize DialogButton::sizeHint() const
{
    // The text gets 16 on either side, with 76 as the least width: a text 30 wide gives 62 and so
    // 76, one 60 wide gives 92.
    return {std::max(76, fontMetrics().horizontalAdvance(text()) + 32), 32};
}

void DialogButton::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor text = palette.accent;
    if (m_kind == Kind::main) {
        QColor fill = isEnabled() ? palette.accent : kitstyle::withAlpha(palette.text, 0.12);
        // Pressed is tested before hover, since a pressed button is usually under the mouse as
        // well.
        if (isEnabled() && isDown())
            fill = fill.darker(115);
        else if (isEnabled() && underMouse())
            fill = fill.lighter(110);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
        text = isEnabled() ? QColor(Qt::white) : kitstyle::withAlpha(palette.text, 0.38);
    } else {
        if (isEnabled() && (isDown() || underMouse())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? kitstyle::withAlpha(palette.text, 0.12) : palette.subtle);
            painter.drawRoundedRect(box, 8, 8);
        }
        if (!isEnabled())
            text = kitstyle::withAlpha(palette.text, 0.38);
    }
    if (focusring::shown(this)) {
        // On the filled button the ring is white and lies 2 inside the edge; its radius of 6
        // follows the fill's corner of 8 less that inset.
        if (m_kind == Kind::main && isEnabled())
            focusring::paint(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 6, Qt::white);
        else
            focusring::paint(painter, QRectF(rect()), 8);
    }
    painter.setPen(text);
    painter.drawText(rect(), Qt::AlignCenter, this->text());
}

} // namespace dexaro
