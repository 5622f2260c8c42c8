#include "ui/saved_inputs_view/FramedDialog.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegion>
#include <QWindow>

namespace dexaro {

FramedDialog::FramedDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    kitstyle::followTheme(this, [this] {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Palette::current().popup);
        colours.setColor(QPalette::WindowText, Palette::current().text);
        colours.setColor(QPalette::Text, Palette::current().text);
        setPalette(colours);
        update();
    });
}

void FramedDialog::paintSurface(QPainter &painter)
{
    const Palette &palette = Palette::current();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The popup colour is nearly opaque; laid over the window colour it is
    // fully opaque, so nothing behind the dialog shows through.
    painter.fillRect(rect(), palette.window);
    painter.fillRect(rect(), palette.popup);
    painter.setPen(QPen(palette.glassBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.restore();
}

void FramedDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSurface(painter);
}

void FramedDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Rounded corners by mask: honoured by every window system, composited or not.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void FramedDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove())
        return;
    QDialog::mousePressEvent(event);
}

void FramedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect host = parentWidget()->window()->geometry();
        move(host.center() - rect().center());
    }
    // Whatever has the focus when a dialog opens is where typing goes: show it.
    setAttribute(Qt::WA_KeyboardFocusChange);
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(100);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace dexaro
