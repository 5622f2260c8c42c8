/*
 * Feeds the palette's list view and paints its rows. The model keeps the full command list and,
 * separately, the ranked hits; a row is a hit, and its index leads to the command. Commands are
 * set first and hits afterwards, because the hits index into them. The delegate reads the glyph,
 * matched positions and detail through the model's custom roles, so it never touches the command
 * itself.
 */
#include "app/shell/PaletteListModel.h"

#include "app/shell/IconFont.h"
#include "app/theme/Palette.h"

#include <QPainter>
#include <QTextLayout>

namespace dexaro {

void PaletteListModel::setCommands(QList<PaletteCommand> commands)
{
    beginResetModel();
    m_commands = std::move(commands);
    // Old hits index into the previous list and could point past the end of the new one, so the
    // model has no rows until setHits() is called.
    m_hits.clear();
    endResetModel();
}

void PaletteListModel::setHits(QList<PaletteHit> hits)
{
    beginResetModel();
    // The indexes are not checked here: the hits must have been ranked from the commands the model
    // holds now.
    m_hits = std::move(hits);
    endResetModel();
}

// Returns null for a row out of range, including the -1 of an invalid index. The pointer goes into
// m_commands, so it must not be kept across setCommands().
const PaletteCommand *PaletteListModel::commandAt(int row) const
{
    if (row < 0 || row >= m_hits.size())
        return nullptr;
    return &m_commands.at(m_hits.at(row).index);
}

int PaletteListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant PaletteListModel::data(const QModelIndex &index, int role) const
{
    const PaletteCommand *command = commandAt(index.row());
    if (!command)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return command->title;
    case Qt::ToolTipRole:
    case detailRole:
        return command->detail;
    case glyphRole:
        return command->glyph;
    case positionsRole:
        // Wrapped as a QList<int>, the type the delegate unpacks. The row is known to be in range,
        // since commandAt() returned a command for it.
        return QVariant::fromValue(m_hits.at(index.row()).match.positions);
    case idRole:
        return command->id;
    default:
        return {};
    }
}

void PaletteDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const Palette &colors = Palette::current();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(option.rect).adjusted(4, 1, -4, -1);
    // Selection is tested first, so a row both selected and under the mouse gets the selection
    // colour.
    if (option.state & QStyle::State_Selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.selection);
        painter->drawRoundedRect(box, 8, 8);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.subtle);
        painter->drawRoundedRect(box, 8, 8);
    }

    constexpr int glyphSize = 20;
    const QRect glyphBox(option.rect.left() + 14, option.rect.top(), glyphSize, option.rect.height());
    painter->setFont(iconFont(glyphSize));
    painter->setPen((option.state & QStyle::State_Selected) ? colors.accent : colors.muted);
    painter->drawText(glyphBox, Qt::AlignCenter, QString(index.data(PaletteListModel::glyphRole).toChar()));

    // The title, its matched letters in bold; then the detail, elided.
    const QString title = index.data(Qt::DisplayRole).toString();
    const auto positions = index.data(PaletteListModel::positionsRole).value<QList<int>>();
    QFont regular = option.font;
    QFont bold = regular;
    bold.setBold(true);
    QList<QTextLayout::FormatRange> ranges;
    for (int position : positions) {
        // Adjacent letters are merged into one range: positions 2, 3, 4 and 7 become a range of
        // length 3 at 2 and one of length 1 at 7.
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == position) {
            ++ranges.last().length;
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = position;
        range.length = 1;
        range.format.setFontWeight(QFont::Bold);
        ranges.append(range);
    }
    QTextLayout layout(title, regular);
    layout.setFormats(ranges);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A width this large keeps the title on one line; it is not elided.
    line.setLineWidth(1e6);
    layout.endLayout();
    const int textLeft = glyphBox.right() + 12;
    const qreal baselineTop = option.rect.top() + (option.rect.height() - line.height()) / 2.0;
    painter->setPen(colors.text);
    layout.draw(painter, QPointF(textLeft, baselineTop));

    const QString detail = index.data(PaletteListModel::detailRole).toString();
    // In a row 400 wide starting at 0, the title begins at 33 + 12 = 45. If it is 100 wide, the
    // detail begins at 157 and has 399 - 14 - 157 = 228 left.
    const int detailLeft = textLeft + int(line.naturalTextWidth()) + 12;
    const int detailWidth = option.rect.right() - 14 - detailLeft;
    // With 40 pixels or less the detail is left out, as little more than the ellipsis would fit.
    if (!detail.isEmpty() && detailWidth > 40) {
        painter->setFont(regular);
        painter->setPen(colors.muted);
        const QString elided = QFontMetrics(regular).elidedText(detail, Qt::ElideRight, detailWidth);
        painter->drawText(QRect(detailLeft, option.rect.top(), detailWidth, option.rect.height()),
                          Qt::AlignVCenter | Qt::AlignLeft, elided);
    }
    painter->restore();
}

QSize PaletteDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is the same for each row and does not follow the font.
    return {400, rowHeight};
}

} // namespace dexaro
