/*
 * Shows labelled figures as rounded tiles and places them by hand, without a layout. The
 * container's height depends on its width: a resize positions the tiles and then fixes the height
 * to match. The height calculation and the placement must therefore use the same column count, gap
 * and tile height.
 */
#include "ui/text_views/StatTiles.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace dexaro {

StatTile::StatTile(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_value(new QLabel(QStringLiteral("0"), this))
    , m_label(new Hint(label, this))
{
    QFont font = m_value->font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    m_value->setFont(font);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(2);
    layout->addWidget(m_value);
    layout->addWidget(m_label);
    // The text colour is copied into the label's palette and must be set again for a new theme;
    // border and fill are read while painting, so a repaint is enough.
    kitstyle::followTheme(this, [this] {
        QPalette colours = m_value->palette();
        colours.setColor(QPalette::WindowText, Palette::current().text);
        m_value->setPalette(colours);
        update();
    });
}

void StatTile::setValue(const QString &value)
{
    m_value->setText(value);
}

QString StatTile::value() const
{
    return m_value->text();
}

QString StatTile::label() const
{
    return m_label->text();
}

void StatTile::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.field);
    // The half-pixel inset centres the 1-pixel pen on whole pixels; on the bare rectangle half of
    // the line would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

StatTiles::StatTiles(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    for (const QString &label : labels) {
        auto *tile = new StatTile(label, this);
        tile->setObjectName(label);
        m_tiles << tile;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The first tile's hint stands for all of them, and no tiles means zero height.
int StatTiles::tileHeight() const
{
    return m_tiles.isEmpty() ? 0 : m_tiles.first()->sizeHint().height();
}

int StatTiles::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 5 tiles in 4 columns give (5 + 3) / 4 = 2 rows. With no tiles there are 0 rows,
    // and qMax keeps the gaps from going negative.
    const int rows = (count() + columns - 1) / columns;
    return rows * tileHeight() + qMax(0, rows - 1) * gap;
}

QSize StatTiles::sizeHint() const
{
    // One pixel over the threshold, so the preferred size is the four-column one.
    return {wideThreshold + 1, heightForWidth(wideThreshold + 1)};
}

QSize StatTiles::minimumSizeHint() const
{
    return {200, heightForWidth(width() > 0 ? width() : 200)};
}

void StatTiles::resizeEvent(QResizeEvent *)
{
    relayout();
    // Fixing the height causes another resize event; the comparison ends that loop once the height
    // fits.
    if (height() != heightForWidth(width()))
        setFixedHeight(heightForWidth(width()));
}

void StatTiles::relayout()
{
    const int columns = columnsFor(width());
    const double tileWidth = (width() - (columns * gap - gap)) / double(columns);
    const int height = tileHeight();
    for (int i = 0; i < count(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Both edges are cut from exact positions, so rounding does not add up. At width 705 a
        // tile is 168.75 wide: the lefts are 0, 178, 357 and 536, and the last tile ends exactly
        // at 705.
        const int left = int(column * (tileWidth + gap));
        const int right = int((column + 1) * (tileWidth + gap) - gap);
        m_tiles[i]->setGeometry(left, row * (height + gap), right - left, height);
    }
}

} // namespace dexaro
