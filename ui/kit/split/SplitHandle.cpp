/*
 * Paints the grip between two panes and turns mouse movement into dragBy(), endDrag() and
 * resetFraction() calls on its AdaptiveSplit. Hovering and dragging both drive m_activeness, an
 * animated value from 0 to 1 that sets the grip's size and colour. The handle does not place
 * itself; the split moves it at each layout.
 */
#include "ui/kit/split/SplitHandle.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/split/AdaptiveSplit.h"

#include <QMouseEvent>
#include <QPainter>

namespace dexaro {
namespace {

QColor mix(const QColor &a, const QColor &b, double t)
{
    auto channel = [t](float from, float to) { return from + (to - from) * float(t); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()), channel(a.alphaF(), b.alphaF()));
}

} // namespace

SplitHandle::SplitHandle(AdaptiveSplit *split)
    : QWidget(split)
    , m_split(split)
{
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(QStringLiteral("Resize panes"));
    setToolTip(QString());
    m_animation.setDuration(animationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_activeness = value.toDouble();
        update();
    });
    kitstyle::followTheme(this);
}

void SplitHandle::animateTo(bool active)
{
    const double target = active ? 1.0 : 0.0;
    // A running animation toward the same target is left alone, as a restart would begin its full
    // duration again. Otherwise the new one starts from the current m_activeness, so a reversal
    // midway does not jump.
    if (m_animation.endValue().toDouble() == target && m_animation.state() == QAbstractAnimation::Running)
        return;
    m_animation.stop();
    m_animation.setStartValue(m_activeness);
    m_animation.setEndValue(target);
    m_animation.start();
}

void SplitHandle::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    const double t = m_activeness;
    // The grip grows from 2 by 32 pixels at rest to 4 by 48 when active; halfway it is 3 by 40.
    const double gripWidth = 2 + 2 * t;
    const double gripHeight = 32 + 16 * t;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(palette.border, palette.accent, t));
    const QRectF grip((width() - gripWidth) / 2, (height() - gripHeight) / 2, gripWidth, gripHeight);
    painter.drawRoundedRect(grip, 2, 2);
}

void SplitHandle::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    animateTo(true);
}

void SplitHandle::leaveEvent(QEvent *)
{
    m_hovered = false;
    animateTo(m_dragging);
}

void SplitHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_lastX = event->globalPosition().x();
    animateTo(true);
}

void SplitHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Global coordinates, because dragBy() moves this widget and local ones would shift with it.
    const double x = event->globalPosition().x();
    m_split->dragBy(x - m_lastX);
    m_lastX = x;
}

void SplitHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    animateTo(m_hovered);
    m_split->endDrag();
}

void SplitHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a press and release before the double click, so m_dragging is already false and the
    // second release does not call endDrag().
    if (event->button() == Qt::LeftButton)
        m_split->resetFraction();
}

} // namespace dexaro
