/*
 * Supplies small themed pieces for the shell: a divider line, a flat icon button and a slim scroll
 * bar style. Their colours come from Palette::current(), and a connection to
 * ThemeNotifier::changed keeps them current. The divider only has to repaint, while the button and
 * the scroll bar hold a finished icon or style sheet that must be made again.
 */
#include "app/shell/ShellWidgets.h"

#include "app/shell/IconFont.h"
#include "app/theme/Palette.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace dexaro {

Divider::Divider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Palette::current().border);
}

QToolButton *glyphButton(char16_t glyph, int size, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIconSize(QSize(size, size));
    // The colour is drawn into the icon, so a theme change needs a new one. With the button as
    // context, the connection ends when the button is destroyed.
    const auto paint = [button, glyph, size] {
        button->setIcon(glyphIcon(glyph, size, Palette::current().muted));
    };
    paint();
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, button, paint);
    return button;
}

void useSlimScrollBar(QAbstractScrollArea *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    const auto style = [bar] {
        QColor handle = Palette::current().muted;
        handle.setAlpha(90);
        // A width of 8 less the margin of 2 on both sides leaves a handle 4 wide, which the radius
        // of 2 rounds fully. HexArgb keeps the alpha of 90, so a grey #808080 becomes #5a808080.
        bar->setStyleSheet(
            QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
                           "QScrollBar::handle:vertical { background: %1; border-radius: 2px;"
                           " min-height: 24px; }"
                           "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                           "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                .arg(handle.name(QColor::HexArgb)));
    };
    style();
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, bar, style);
}

} // namespace dexaro
