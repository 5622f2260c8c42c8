/*
 * Shows a row of choices painted by a single strip inside a sideways scroll area. Segmented holds
 * the labels and the current index; the strip reads them to measure, paint and find the segment
 * under the mouse. Clicks, arrow keys and the QActions all go through choose, which calls
 * setCurrentIndex and then emits activated. Code that calls setCurrentIndex directly causes no
 * activated signal, so listeners can tell a user's choice from a programmed one.
 */
#include "ui/kit/components/Segmented.h"

#include <QAction>

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace dexaro {

constexpr int segmentHeight = 32;
constexpr int segmentPadding = 14;

// The painted segments inside the scroll area.
class SegmentStrip : public QWidget
{
public:
    explicit SegmentStrip(Segmented *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QRect segment(int index) const
    {
        // Adds up the widths to the left: with widths of 60, 80 and 70, segment 2 starts at x =
        // 140.
        int x = 0;
        for (int i = 0; i < index; ++i)
            x += width(i);
        return {x, 0, width(index), segmentHeight};
    }

    QSize sizeHint() const override
    {
        int total = 0;
        for (int i = 0; i < m_owner->m_labels.size(); ++i)
            total += width(i);
        return {total + 1, segmentHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &palette = Palette::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With segments 210 wide in all, the size hint is 211 and the outline runs from 0.5 to
        // 209.5, which centres a pen of 1 on whole pixels.
        const QRectF outline = QRectF(0.5, 0.5, sizeHint().width() - 2, segmentHeight - 1);
        QPainterPath shape;
        shape.addRoundedRect(outline, 8, 8);
        painter.fillPath(shape, palette.field);
        painter.save();
        // The clip rounds the outer corners of the first and last fills. It is lifted before the
        // outline is drawn, or the outer half of that stroke would be cut away.
        painter.setClipPath(shape);
        for (int i = 0; i < m_owner->m_labels.size(); ++i) {
            const QRect box = segment(i);
            if (i == m_owner->m_current)
                painter.fillRect(box, palette.selection);
            else if (i == m_hovered)
                painter.fillRect(box, palette.subtle);
            // Each divider is drawn at the left edge of its segment, so the first has none.
            if (i > 0) {
                painter.setPen(QPen(palette.border, 1));
                painter.drawLine(QPointF(box.left() + 0.5, 0), QPointF(box.left() + 0.5, segmentHeight));
            }
            QFont labelFont = font();
            labelFont.setWeight(i == m_owner->m_current ? QFont::DemiBold : QFont::Normal);
            painter.setFont(labelFont);
            painter.setPen(palette.text);
            painter.drawText(box, Qt::AlignCenter, m_owner->m_labels[i]);
        }
        painter.restore();
        const bool ring = focusring::shown(this);
        painter.setPen(QPen(ring ? focusring::color() : palette.border, ring ? focusring::width : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int index = indexAt(event->position().toPoint());
        if (index != m_hovered) {
            m_hovered = index;
            update();
        }
    }

    void leaveEvent(QEvent *) override
    {
        m_hovered = -1;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the segments gives -1, which choose ignores.
        if (event->button() == Qt::LeftButton)
            m_owner->choose(indexAt(event->position().toPoint()));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // choose rejects an index before the first or after the last segment, so the arrow keys
        // stop at the ends and do not wrap round.
        if (event->key() == Qt::Key_Left)
            m_owner->choose(m_owner->m_current - 1);
        else if (event->key() == Qt::Key_Right)
            m_owner->choose(m_owner->m_current + 1);
        else
            QWidget::keyPressEvent(event);
    }

private:
    int width(int index) const
    {
        // Each label is measured in the weight used for the current one, so segments keep their
        // widths when the selection moves.
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        return QFontMetrics(bold).horizontalAdvance(m_owner->m_labels[index]) + 2 * segmentPadding;
    }

    int indexAt(const QPoint &pos) const
    {
        for (int i = 0; i < m_owner->m_labels.size(); ++i) {
            if (segment(i).contains(pos))
                return i;
        }
        return -1;
    }

    Segmented *m_owner;
    int m_hovered = -1;
};

// The index is clamped to the labels: with three of them 5 becomes 2. With none it is 0, which
// matches no segment.
Segmented::Segmented(const QStringList &labels, int current, QWidget *parent)
    : QScrollArea(parent)
    , m_labels(labels)
    , m_current(std::clamp(current, 0, std::max(0, int(labels.size()) - 1)))
    , m_strip(new SegmentStrip(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps its own size and scrolls when the viewport is narrower. It must therefore be
    // resized by hand whenever the labels change, as setItems does.
    setWidgetResizable(false);
    setWidget(m_strip);
    viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    m_strip->resize(m_strip->sizeHint());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    kitstyle::followTheme(m_strip);
    offerChoicesAsActions();
    // The size hint counts the scroll bar while it shows; the layout must
    // hear when it comes and goes, or a bar shown for a moment (choices added
    // before the layout widened the control) leaves the control that much taller.
    horizontalScrollBar()->installEventFilter(this);
}

bool Segmented::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

// Each choice is also a QAction of the widget, so the command palette can
// list and choose it like a button.
void Segmented::offerChoicesAsActions()
{
    // actions() returns a list of its own, so removing actions from the widget does not disturb
    // the loop.
    for (QAction *action : actions()) {
        removeAction(action);
        delete action;
    }
    for (int i = 0; i < m_labels.size(); ++i) {
        // Action texts mark mnemonics with '&'; a label's own '&' is doubled.
        auto *action = new QAction(QString(m_labels.at(i)).replace(u'&', QStringLiteral("&&")), this);
        connect(action, &QAction::triggered, this, [this, i] { choose(i); });
        addAction(action);
    }
}

QWidget *Segmented::strip() const
{
    return m_strip;
}

void Segmented::setItems(const QStringList &labels)
{
    m_labels = labels;
    // An index that still exists is kept, otherwise the last segment becomes current: index 3 with
    // two new labels becomes 1. currentIndexChanged is not emitted here.
    m_current = std::clamp(m_current, 0, std::max(0, int(labels.size()) - 1));
    m_strip->resize(m_strip->sizeHint());
    updateGeometry();
    m_strip->update();
    offerChoicesAsActions();
}

void Segmented::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_current)
        return;
    m_current = index;
    m_strip->update();
    // The strip may be scrolled, so the middle of the new segment is brought into view.
    ensureVisible(segmentRect(index).center().x(), 0);
    emit currentIndexChanged(index);
}

void Segmented::choose(int index)
{
    if (index < 0 || index >= m_labels.size())
        return;
    // Choosing the current segment again changes nothing here, but activated is still emitted
    // below.
    setCurrentIndex(index);
    emit activated(index);
}

QRect Segmented::segmentRect(int index) const
{
    return m_strip->segment(index);
}

QSize Segmented::sizeHint() const
{
    const QSize strip = m_strip->sizeHint();
    return {strip.width(),
            strip.height() + (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0)};
}

QSize Segmented::minimumSizeHint() const
{
    // The minimum does not grow with the labels, so a narrow layout can squeeze the control and
    // let it scroll.
    return {60, segmentHeight};
}

} // namespace dexaro
