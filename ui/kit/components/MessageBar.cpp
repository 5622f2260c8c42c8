/*
 * Shows short messages in a bar laid over the bottom of a window. showError finds the window of a
 * visible widget, gets its bar through of() and passes the text to showMessage. That stores the
 * text, places and raises the bar, and starts a timer that hides it again. An event filter on the
 * window repeats the placing when the window is resized while the bar is visible.
 */
#include "ui/kit/components/MessageBar.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/ShowError.h"

#include <QEvent>
#include <QPainter>

namespace dexaro {
namespace {

constexpr int margin = 16;
constexpr int padding = 14;
constexpr int maxWidth = 560;

} // namespace

MessageBar *MessageBar::of(QWidget *window)
{
    // The bar is a direct child of its window, so the search need not go deeper, and the window
    // deletes it as its parent.
    if (auto *bar = window->findChild<MessageBar *>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return new MessageBar(window);
}

MessageBar::MessageBar(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("messageBar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    kitstyle::followTheme(this);
    hide();
}

void MessageBar::showMessage(const QString &message, int milliseconds)
{
    m_message = message;
    place();
    raise();
    show();
    update();
    // Starting a running timer restarts it, so a second message gets its full time, not what was
    // left of the first.
    m_timer.start(milliseconds);
}

void MessageBar::place()
{
    const QWidget *window = parentWidget();
    // A window 400 wide gives min(560, 400 - 32) = 368; from 592 upwards the bar stays at 560 and
    // is centred.
    const int width = std::min(maxWidth, window->width() - 2 * margin);
    const QRect textBox =
        fontMetrics().boundingRect(QRect(0, 0, width - 2 * padding, 10000), Qt::TextWordWrap, m_message);
    const int height = textBox.height() + 2 * padding;
    setGeometry((window->width() - width) / 2, window->height() - height - margin, width, height);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void MessageBar::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.glassBorder, 1));
    // Inverted colours stand out against either theme, as snack bars do.
    painter.setBrush(ThemeNotifier::instance().isDark() ? palette.text : QColor(0x32, 0x32, 0x36));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.setPen(ThemeNotifier::instance().isDark() ? palette.window : QColor(Qt::white));
    painter.drawText(rect().adjusted(padding, padding, -padding, -padding),
                     Qt::TextWordWrap | Qt::AlignVCenter, m_message);
}

void showError(QWidget *context, const QString &message)
{
    if (!context || !context->isVisible())
        return;
    MessageBar::of(context->window())->showMessage(message, errorMessageMs);
}

} // namespace dexaro
