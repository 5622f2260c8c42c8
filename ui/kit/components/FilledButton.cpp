/*
 * Sizes and paints a button filled with the accent colour, with an optional glyph before the
 * label. The constructor fixes the label font, and sizeHint() and paintEvent() both measure with
 * it, so the hint and the drawn content agree. Colours are read from the current palette at every
 * paint, so a theme change needs only the repaint that followTheme() arranges.
 */
#include "ui/kit/components/FilledButton.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {

FilledButton::FilledButton(const QString &label, QWidget *parent)
    : FilledButton(label, 0, parent)
{}

FilledButton::FilledButton(const QString &label, char16_t glyph, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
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
    // A glyph of 0 means no icon, so neither its width nor its gap is counted.
    const int icon = m_glyph ? iconSize + iconGap : 0;
    return {fontMetrics().horizontalAdvance(text()) + icon + 32, 28};
}

void FilledButton::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The states are ranked: disabled wins over pressed, and pressed over hover.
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
    if (focusring::shown(this)) {
        // White inside the accent fill: the ring stays clear of the fill itself.
        focusring::paint(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 4, Qt::white);
    }
    // White on the accent; dimmed with the fill when disabled, in both themes.
    painter.setPen(isEnabled() ? QColor(Qt::white) : kitstyle::withAlpha(Qt::white, 0.6));
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int contentWidth = textWidth + (m_glyph ? iconSize + iconGap : 0);
    // Centres icon and label as one block: at width 116 with a 60-wide label and a glyph, the
    // content is 84, the icon starts at 16 and the label at 40.
    int x = (width() - contentWidth) / 2;
    if (m_glyph) {
        painter.setFont(kitstyle::iconFont(iconSize));
        painter.drawText(QRect(x, 0, iconSize, height()), Qt::AlignCenter, QString(QChar(m_glyph)));
        // The label was measured in the button's own font, so that font must be back before it is
        // drawn.
        painter.setFont(font());
        x += iconSize + iconGap;
    }
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace dexaro
