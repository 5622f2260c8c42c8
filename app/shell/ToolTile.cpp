/*
 * Paints a tool's icon on a gradient tile with a shadow, all derived from the current accent
 * colour, and repaints when the tool or theme changes.
 */
#include "app/shell/ToolTile.h"

#include "app/shell/IconFont.h"
#include "app/theme/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dexaro {

ToolTile::ToolTile(QWidget *parent)
    : QWidget(parent)
{
    // Room around the tile for its soft shadow.
    setFixedSize(size + 6, size + 6);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void ToolTile::setTool(Tool tool)
{
    m_tool = tool;
    update();
}

void ToolTile::paintEvent(QPaintEvent *)
{
    const QColor accent = Palette::current().accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 36-pixel tile sits in a 42-pixel widget with 3 pixels free at each side, 2 above and 4
    // below.
    const QRectF tile(3, 2, size, size);

    // A soft accent shadow: a few widening, fading outlines below the tile.
    for (int i = 3; i >= 1; --i) {
        QColor shade = accent;
        // The widest outline comes first at alpha 0.07 and the narrowest last at 0.21. With i = 3
        // the shadow reaches 4 pixels below the tile, exactly the widget's edge.
        shade.setAlphaF(0.07 * (4 - i));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(tile.adjusted(-i * 0.7, -i * 0.3 + 1.5, i * 0.7, i + 1.0), radius + i,
                                radius + i);
    }

    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, accent.lighter(125));
    gradient.setColorAt(1, accent.darker(125));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 56), 1));
    painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    painter.setFont(iconFont(glyphSize));
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, QString(tools::icon(m_tool)));
}

} // namespace dexaro
