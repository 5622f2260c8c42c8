/*
 * Draws one clickable row with a glyph and a label, and leaves click handling to QAbstractButton.
 * The fill depends on selection, press and hover, so setSelected() and the enter and leave events
 * ask for a repaint. Colours are read from the palette while painting, which is why a theme change
 * needs no more than an update.
 */
#include "app/shell/SidebarEntry.h"

#include "app/shell/IconFont.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"

#include <QKeyEvent>

#include <QPainter>

namespace dexaro {

SidebarEntry::SidebarEntry(QChar glyph, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the entry but a mouse click does not move the focus to it; setFocus() from code
    // still works.
    setFocusPolicy(Qt::TabFocus);
    // Ignored lets the row take whatever width the layout has, whatever the label's length; the
    // height stays at 34.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void SidebarEntry::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize SidebarEntry::sizeHint() const
{
    return {200, height};
}
QSize SidebarEntry::minimumSizeHint() const
{
    return {40, height};
}

void SidebarEntry::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the entry, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SidebarEntry::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void SidebarEntry::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void SidebarEntry::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 1, -0.5, -1);
    if (m_selected || isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        // Selection wins over hover and press, so a selected row keeps its colour under the mouse.
        painter.setBrush(m_selected ? palette.selection : palette.subtle);
        painter.drawRoundedRect(box, 8, 8);
    }
    if (focusring::shown(this))
        focusring::paint(painter, box, 8);
    const QRect glyphBox(10, 0, glyphSize, height);
    painter.setFont(iconFont(glyphSize));
    painter.setPen(m_selected ? palette.accent : palette.muted);
    painter.drawText(glyphBox, Qt::AlignCenter, QString(m_glyph));

    QFont labelFont = font();
    if (m_selected)
        labelFont.setWeight(QFont::Medium);
    painter.setFont(labelFont);
    painter.setPen(palette.text);
    // The glyph box covers 10 to 27, so the text starts at 38 and stops 8 short of the right edge:
    // a row 234 wide leaves 188 for the label. Longer labels end in an ellipsis.
    const QRect textBox(glyphBox.right() + 11, 0, width() - glyphBox.right() - 19, height);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(labelFont).elidedText(text(), Qt::ElideRight, textBox.width()));
}

} // namespace dexaro
