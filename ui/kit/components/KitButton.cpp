/*
 * Draws a compact button in one of three looks: text, icon, or icon with text. The look decides
 * the size, the tooltip and what is painted, so setLook() refreshes all three. The label is kept
 * in m_label for measuring and painting, and is also handed to the base class and to
 * accessibility. Colours come from the current palette at each paint.
 */
#include "ui/kit/components/KitButton.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

namespace dexaro {

KitButton::KitButton(const QString &label, char16_t glyph, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_look(look)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Reached by Tab only: a click presses the button without taking focus from, say, an editor.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    labelFont.setWeight(QFont::Medium);
    setFont(labelFont);
    setLabel(label);
    kitstyle::followTheme(this);
}

KitButton::KitButton(const QString &label, QWidget *parent)
    : KitButton(label, 0, Look::text, parent)
{}

// An icon button paints no label, so the accessible name and the tooltip are what carry it there.
void KitButton::setLabel(const QString &label)
{
    m_label = label;
    setText(label);
    setAccessibleName(label);
    if (m_look == Look::icon)
        setToolTip(label);
    updateGeometry();
    update();
}

void KitButton::setGlyph(char16_t glyph)
{
    m_glyph = glyph;
    update();
}

void KitButton::setLook(Look look)
{
    m_look = look;
    // The other looks show their label, so the tooltip is cleared for them.
    setToolTip(look == Look::icon ? m_label : QString());
    updateGeometry();
    update();
}

void KitButton::focusInEvent(QFocusEvent *event)
{
    // Shift+Tab arrives as the backtab reason. Focus given for another reason, such as a
    // setFocus() call, clears the flag, and the ring is then left to focusring::shown().
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

QSize KitButton::sizeHint() const
{
    if (m_look == Look::icon)
        return {buttonHeight, buttonHeight};
    // Rounded up with a little room, so the label is never elided at its own size.
    int width = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_label))) + 22;
    // The 22 is the 10 on each side used in paintEvent() plus 2 spare. A label 40.3 wide gives 41
    // + 22 = 63, or 87 with an icon. These paddings must change together with those in
    // paintEvent().
    if (m_look == Look::iconText)
        width += iconSize + 6;
    return {width, buttonHeight};
}

void KitButton::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? kitstyle::withAlpha(palette.text, 0.12) : palette.subtle);
        painter.drawRoundedRect(box, 8, 8);
    }
    if (hasFocus() && (m_keyboardFocus || focusring::shown(this)))
        focusring::paint(painter, QRectF(rect()), 8);
    QColor colour = m_look == Look::icon ? palette.text : palette.accent;
    // Disabled uses the faded text colour in every look, replacing the accent.
    if (!isEnabled())
        colour = kitstyle::withAlpha(palette.text, 0.38);
    painter.setPen(colour);

    if (m_look == Look::icon) {
        painter.setFont(kitstyle::iconFont(iconSize));
        painter.drawText(rect(), Qt::AlignCenter, QString(QChar(m_glyph)));
        return;
    }
    int x = 10;
    if (m_look == Look::iconText) {
        painter.setFont(kitstyle::iconFont(iconSize));
        painter.drawText(QRect(x, 0, iconSize, height()), Qt::AlignCenter, QString(QChar(m_glyph)));
        x += iconSize + 6;
    }
    painter.setFont(font());
    // Cuts the label only if the button is narrower than its hint: at width 63 a text button has
    // 43 left for a label of 41.
    const QString shown = fontMetrics().elidedText(m_label, Qt::ElideRight, width() - x - 10);
    painter.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace dexaro
