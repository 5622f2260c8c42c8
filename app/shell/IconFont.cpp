/*
 * Supplies the shell's icons as glyphs of one font, either as a QFont for text drawing or rendered
 * into a QIcon. The font file is loaded when the family name is first needed, and that name is
 * kept for the rest of the run.
 */
#include "app/shell/IconFont.h"

#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace dexaro {
namespace {

const QString fontPath =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

QString loadFamily()
{
    // addApplicationFont() gives -1 on failure. The fixed name returned then still works if the
    // system has that family installed.
    const int id = QFontDatabase::addApplicationFont(fontPath);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Could not load the icon font ") + fontPath;
        return QStringLiteral("Material Icons");
    }
    return families.constFirst();
}

const QString &family()
{
    // Initialised once, on the first call, so a failed load is logged once and not retried.
    static const QString name = loadFamily();
    return name;
}

} // namespace

QFont iconFont(int pixelSize)
{
    QFont font(family());
    font.setPixelSize(pixelSize);
    // Keeps Qt from taking a missing glyph from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool iconFontAvailable()
{
    return QFontDatabase::families().contains(family());
}

QIcon glyphIcon(char16_t glyph, int pixelSize, const QColor &color)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At a ratio of 2 a 24 pixel icon gets 48x48 real pixels, while the painter still works in
    // 24x24 logical ones.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(iconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

} // namespace dexaro
