/*
 * Paints a pill-shaped button by hand on top of QAbstractButton, which supplies the click and key
 * handling. Hover is tracked in the enter and leave events, and each change requests a repaint;
 * paintEvent() then picks colours from state and look. sizeHint() and paintEvent() share the same
 * measurements and must change together.
 */
#include "ui/image_views/ActionButton.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {
namespace {

constexpr int buttonHeight = 32;
constexpr int padding = 16;
constexpr int glyphSize = 18;
constexpr int glyphGap = 6;

} // namespace

ActionButton::ActionButton(const QString &label, Look look, char16_t glyph, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_glyph(glyph)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(kitstyle::smallTitle(this));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kitstyle::followTheme(this);
}

QSize ActionButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A 60-pixel label gives 92, or 116 with a glyph and its gap.
    return {padding * 2 + textWidth + (m_glyph ? glyphSize + glyphGap : 0), buttonHeight};
}

void ActionButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ActionButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ActionButton::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QColor fill;
    QColor ink;
    if (!isEnabled()) {
        fill = kitstyle::withAlpha(palette.text, 0.08);
        ink = kitstyle::withAlpha(palette.text, 0.38);
    } else if (m_look == Look::filled) {
        fill = palette.accent;
        // A factor below 100 darkens, so pressing dims the fill while hovering brightens it;
        // pressed wins when both apply.
        if (m_hovered || isDown())
            fill = fill.lighter(isDown() ? 90 : 112);
        // Picks readable ink by brightness: pure yellow has a grey value of 215 and gets black,
        // pure blue has 39 and gets white.
        ink = qGray(palette.accent.rgb()) > 150 ? QColor(Qt::black) : QColor(Qt::white);
    } else {
        fill = kitstyle::withAlpha(palette.accent, m_hovered || isDown() ? 0.24 : 0.15);
        ink = palette.accent;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), buttonHeight / 2.0,
                            buttonHeight / 2.0);
    if (focusring::shown(this))
        focusring::paint(painter, QRectF(rect()), buttonHeight / 2.0);

    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Centres glyph and label as one group. At the hinted width of 116 this is (116 - 60 - 24) / 2
    // = 16, exactly the padding.
    int x = (width() - textWidth - (m_glyph ? glyphSize + glyphGap : 0)) / 2;
    painter.setPen(ink);
    if (m_glyph) {
        painter.setFont(kitstyle::iconFont(glyphSize));
        painter.drawText(QRect(x, 0, glyphSize, buttonHeight), Qt::AlignCenter, QString(QChar(m_glyph)));
        x += glyphSize + glyphGap;
    }
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, buttonHeight), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace dexaro
