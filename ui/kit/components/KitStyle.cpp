#include "ui/kit/components/KitStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace dexaro::kitstyle {

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QFont iconFont(int pixelSize)
{
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon glyphIcon(char16_t glyph, const QColor &color, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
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
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void followTheme(QWidget *widget, std::function<void()> restyle)
{
    if (!restyle)
        restyle = [widget] { widget->update(); };
    restyle();
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, widget, restyle);
}

} // namespace dexaro::kitstyle
