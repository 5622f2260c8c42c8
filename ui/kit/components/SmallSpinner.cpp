/*
 * Feeds the value of an endlessly repeating animation into the start angle of an arc that covers
 * three quarters of a circle.
 */
#include "ui/kit/components/SmallSpinner.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {

SmallSpinner::SmallSpinner(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(16, 16);
    setAccessibleName(QStringLiteral("Working"));
    m_rotation.setStartValue(0.0);
    m_rotation.setEndValue(360.0);
    m_rotation.setDuration(900);
    m_rotation.setLoopCount(-1);
    connect(&m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
    kitstyle::followTheme(this);
}

void SmallSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_rotation.start();
}

void SmallSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_rotation.stop();
}

void SmallSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Palette::current().accent, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Half of the pen's width is 1, so an inset of 1.5 keeps the stroke inside the widget with 0.5
    // to spare.
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // drawArc counts in sixteenths of a degree, anticlockwise when positive. An angle of 90 gives
    // a start of -1440, so the arc turns clockwise.
    painter.drawArc(circle, int(-m_angle * 16), 270 * 16);
}

} // namespace dexaro
