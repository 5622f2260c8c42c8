/*
 * Draws a compact selection control and the pop-up list that belongs to it. The control owns the
 * labels and the current index; the menu holds just a hovered index and reads the rest from its
 * owner. A pick in the menu, or an arrow key on the closed control, goes through choose(), which
 * closes the menu, updates the index and then reports the user's choice. The menu is created on
 * first opening and afterwards hidden and shown again.
 */
#include "ui/kit/components/Dropdown.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/DropdownMenu.h"
#include "ui/kit/components/KitStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace dexaro {

// An empty list gives index 0, for which currentText() returns an empty string.
Dropdown::Dropdown(const QStringList &labels, int current, QWidget *parent)
    : QWidget(parent)
    , m_labels(labels)
    , m_current(std::clamp(current, 0, std::max(0, int(labels.size()) - 1)))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(currentText());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kitstyle::followTheme(this);
}

void Dropdown::setItems(const QStringList &labels)
{
    m_labels = labels;
    // A shorter list pulls the index back to its last entry without emitting a signal: index 4
    // with three new labels becomes 2.
    m_current = std::clamp(m_current, 0, std::max(0, int(labels.size()) - 1));
    updateGeometry();
    update();
}

void Dropdown::setCurrentIndex(int index)
{
    // Setting the same index again is silent, and so is one out of range. Calls from code emit
    // currentIndexChanged but not activated.
    if (index < 0 || index >= m_labels.size() || index == m_current)
        return;
    m_current = index;
    setAccessibleName(currentText());
    update();
    emit currentIndexChanged(index);
}

void Dropdown::choose(int index)
{
    closeMenu();
    // An index of -1, meaning no entry, just closes the menu.
    if (index < 0 || index >= m_labels.size())
        return;
    setCurrentIndex(index);
    // Sent even when the entry was already current, in which case currentIndexChanged stays
    // silent. The callback given to of() hangs on this signal.
    emit activated(index);
}

QSize Dropdown::sizeHint() const
{
    QFont large = font();
    large.setPixelSize(14);
    large.setWeight(QFont::Medium);
    const QFontMetricsF surrounding(font());
    const QFontMetricsF largeLabel(large);
    double widest = 0;
    // Labels are measured in the widget's font and at 14 pixels medium, and the wider result
    // counts. A widest label of 60 gives 60 + 38 = 98; one of 80 gives 118, which the default cap
    // cuts to 110, and paintEvent then elides the text.
    for (const QString &label : m_labels)
        widest =
            std::max({widest, surrounding.horizontalAdvance(label), largeLabel.horizontalAdvance(label)});
    return {std::min(m_widthCap, int(std::ceil(widest + extraWidth))), controlHeight};
}

void Dropdown::setWidthCap(int cap)
{
    m_widthCap = cap;
    updateGeometry();
}

bool Dropdown::isMenuOpen() const
{
    return m_menu && m_menu->isVisible();
}

void Dropdown::openMenu()
{
    if (m_labels.isEmpty())
        return;
    if (!m_menu)
        m_menu = new DropdownMenu(this);
    m_menu->popup();
    update();
}

void Dropdown::closeMenu()
{
    if (m_menu)
        m_menu->hide();
    update();
}

void Dropdown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (isMenuOpen())
        closeMenu();
    else
        openMenu();
}

void Dropdown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openMenu();
        break;
    // On the closed control the arrows select the neighbouring entry directly, without opening the
    // menu, and stop at either end.
    case Qt::Key_Up:
        if (m_current > 0)
            choose(m_current - 1);
        break;
    case Qt::Key_Down:
        if (m_current + 1 < m_labels.size())
            choose(m_current + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Dropdown::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = isMenuOpen() ? kitstyle::withAlpha(palette.text, 0.25) : palette.border;
    painter.setPen(QPen(border, 1));
    painter.setBrush(palette.field);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (hasFocus() && !isMenuOpen())
        focusring::paint(painter, QRectF(rect()), 8);

    const int chevron = 16;
    // Leaves 10 on the left and 16 + 8 for the chevron, 34 in all; extraWidth in sizeHint() must
    // stay at least that large or labels that should fit would be elided.
    const QRect textBox(10, 0, width() - 10 - chevron - 8, height());
    painter.setPen(palette.text);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, textBox.width()));
    painter.setPen(palette.muted);
    painter.setFont(kitstyle::iconFont(chevron));
    painter.drawText(QRect(width() - chevron - 8, 0, chevron, height()), Qt::AlignCenter,
                     QString(QChar(glyph::unfoldMore)));
}

DropdownMenu::DropdownMenu(Dropdown *owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_owner(owner)
{
    // Lets the corners outside the rounded panel show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFont(owner->font());
}

QRect DropdownMenu::entryRect(int index) const
{
    // Painting and hit testing share this geometry. Entry 2 starts at 4 + 2 * 30 = 64, and the
    // margin of 4 above and below is the 8 that popup() adds to the height.
    return {4, 4 + index * Dropdown::itemHeight, width() - 8, Dropdown::itemHeight};
}

int DropdownMenu::indexAt(const QPoint &pos) const
{
    for (int i = 0; i < m_owner->items().size(); ++i) {
        if (entryRect(i).contains(pos))
            return i;
    }
    return -1;
}

void DropdownMenu::popup()
{
    // Starts the highlight on the current entry, so the arrow keys move on from there.
    m_hovered = m_owner->currentIndex();
    const QPoint below = m_owner->mapToGlobal(QPoint(0, m_owner->height() + 4));
    setGeometry(below.x(), below.y(), m_owner->width(),
                int(m_owner->items().size()) * Dropdown::itemHeight + 8);
    show();
    setFocus();
}

void DropdownMenu::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.glassBorder, 1));
    painter.setBrush(palette.popup);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QStringList &labels = m_owner->items();
    for (int i = 0; i < labels.size(); ++i) {
        const QRect entry = entryRect(i);
        // The current entry keeps its stronger tint even while hovered.
        const double tint = i == m_owner->currentIndex() ? 0.12 : i == m_hovered ? 0.06 : 0;
        if (tint > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kitstyle::withAlpha(palette.text, tint));
            painter.drawRoundedRect(entry, 6, 6);
        }
        painter.setPen(palette.text);
        const QRect textBox = entry.adjusted(8, 0, -8, 0);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(labels[i], Qt::ElideRight, textBox.width()));
    }
}

void DropdownMenu::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index != m_hovered) {
        m_hovered = index;
        update();
    }
}

void DropdownMenu::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // A release on the margin or outside the entries picks nothing and leaves the menu as it is.
    if (index >= 0)
        m_owner->choose(index);
}

void DropdownMenu::keyPressEvent(QKeyEvent *event)
{
    const int count = int(m_owner->items().size());
    switch (event->key()) {
    case Qt::Key_Escape:
        m_owner->closeMenu();
        break;
    case Qt::Key_Up:
        // The pointer may have left -1 here; Up and Down both bring that back to entry 0, while
        // Enter on -1 closes the menu without choosing.
        m_hovered = std::max(0, m_hovered - 1);
        update();
        break;
    case Qt::Key_Down:
        m_hovered = std::min(count - 1, m_hovered + 1);
        update();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_owner->choose(m_hovered);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DropdownMenu::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A popup can also be closed by a click outside it, which bypasses closeMenu(); the owner must
    // still repaint its border and focus ring.
    m_owner->update();
}

} // namespace dexaro
