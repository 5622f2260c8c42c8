/*
 * Works out when a widget should show the keyboard-focus ring, and in which colour. An
 * application-wide event filter keeps one bit per window, Qt's WA_KeyboardFocusChange attribute,
 * which `shown` combines with the widget's own focus. Painting is separate: `paint` does not ask
 * `shown`, so callers decide first and draw second.
 */
#include "app/theme/FocusRing.h"

#include "app/theme/Palette.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace dexaro::focusring {
namespace {

double channel(double c)
{
    // Undoes the sRGB gamma for a value from 0 to 1: near-black values lie on a straight segment,
    // the others on a power curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Marks a window as steered by the keyboard when focus moves by Tab,
// Backtab or a shortcut, and as steered by the mouse on a click: Qt sets
// the window's keyboard-focus flag only for the Tab key itself.
class KeyboardFocusTracker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // An application filter also sees objects that are not widgets, hence the checked
            // cast.
            if (auto *widget = qobject_cast<QWidget *>(watched);
                widget && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::ShortcutFocusReason))
                widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        } else if (event->type() == QEvent::MouseButtonPress) {
            if (auto *widget = qobject_cast<QWidget *>(watched))
                widget->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        }
        // Only observes: returning true would keep the event from its widget.
        return false;
    }
};

} // namespace

void trackKeyboardFocus()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    // Set only once qApp exists, so a call made too early can be repeated later.
    installed = true;
    qApp->installEventFilter(new KeyboardFocusTracker(qApp));
}

QColor color(const Palette &palette)
{
    const bool darkSurface = palette.window.lightnessF() < 0.5;
    // On the light palette's accent 0xFF007AFF, darker(125) divides the HSV value by 1.25, so blue
    // 255 becomes 204.
    return darkSurface ? palette.accent.lighter(118) : palette.accent.darker(125);
}

QColor color()
{
    return color(Palette::current());
}

bool shown(const QWidget *widget)
{
    trackKeyboardFocus();
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QPainter &painter, const QRectF &box, qreal radius, const QColor &ringColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ringColor.isValid() ? ringColor : color(), width));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so moving in by half its width (1 of 2 pixels) keeps the stroke
    // inside `box`.
    const qreal inset = width / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance first makes the argument order irrelevant; black and white give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace dexaro::focusring
