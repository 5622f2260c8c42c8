/*
 * Holds the styling helpers the kit's widgets share: colours, fonts, glyph icons, scroll bar
 * sheets and a hook for theme changes. Most are plain functions of their arguments.
 * styleScrollBars() writes the current palette's colours into a style sheet, so it has to run
 * again after a theme change, for example as the callback given to followTheme().
 */
#include "ui/kit/components/KitStyle.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

namespace dexaro::kitstyle {

QColor withAlpha(QColor color, double opacity)
{
    // Scales the alpha the colour already has: 0.5 with an opacity of 0.4 becomes 0.2.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QFont iconFont(int pixelSize)
{
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    // Without font merging, a glyph the icon font lacks is not borrowed from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon glyphIcon(char16_t glyph, const QColor &color, int size)
{
    // There may be no application object yet, in which case the ratio is 1. At ratio 2 an 18-pixel
    // icon gets a 36 by 36 pixmap, and since the ratio is set before painting starts, the drawing
    // below still uses 18 by 18 coordinates.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(iconFont(size));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

QFont smallBody(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(12);
    return font;
}

QFont smallTitle(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont mediumTitle(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    return font;
}

QString css(const QColor &color)
{
    // The alpha is written as an integer from 0 to 255, not a fraction: opaque red is rgba(255, 0,
    // 0, 255).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void styleScrollBars(QAbstractScrollArea *area)
{
    const Palette &p = Palette::current();
    const QString sheet =
        QStringLiteral("QScrollBar { background: transparent; border: none; margin: 2px; }"
                       "QScrollBar:vertical { width: 10px; } QScrollBar:horizontal { height: 10px; }"
                       "QScrollBar::handle { background: %1; border-radius: 3px; }"
                       "QScrollBar::handle:hover { background: %2; }"
                       "QScrollBar::handle:vertical { min-height: 28px; }"
                       "QScrollBar::handle:horizontal { min-width: 28px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(css(withAlpha(p.muted, 0.35)), css(withAlpha(p.muted, 0.6)));
    // Added only once, so restyling does not pile up widgets; the area takes ownership of it.
    if (!area->cornerWidget())
        area->setCornerWidget(new QWidget); // transparent, unlike the default corner
    area->verticalScrollBar()->setStyleSheet(sheet);
    area->horizontalScrollBar()->setStyleSheet(sheet);
}

void followTheme(QWidget *widget, std::function<void()> restyle)
{
    if (!restyle)
        restyle = [widget] { widget->update(); };
    // The callback runs at once, often inside a constructor, so whatever it uses must already
    // exist.
    restyle();
    // With the widget as context, the connection ends when the widget is destroyed.
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, widget, restyle);
}

} // namespace dexaro::kitstyle
