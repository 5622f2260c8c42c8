/*
 * Serves one list of characters to the view, either directly or through a table of accepted
 * positions. setCharacters replaces both inside a model reset, and info turns a row into its
 * character.
 */
#include "ui/charset_view/CharacterModel.h"

namespace dexaro {

CharacterModel::CharacterModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void CharacterModel::setCharacters(const QList<CharInfo> &chars, CharFilter filter)
{
    beginResetModel();
    m_chars = chars;
    m_filter = filter;
    m_accepted.clear();
    // Without a filter the row is the position itself, so no table is built.
    if (filter != CharFilter::all) {
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (charFilters::accepts(filter, chars[i]))
                m_accepted.append(qint32(i));
        }
    }
    endResetModel();
}

// For a, é, b, € under nonAscii, m_accepted is {1, 3} and row 1 gives €. The row is not checked
// here, so it must be below rowCount. The reference holds until the next setCharacters.
const CharInfo &CharacterModel::info(int row) const
{
    return m_filter == CharFilter::all ? m_chars[row] : m_chars[m_accepted[row]];
}

int CharacterModel::rowCount(const QModelIndex &parent) const
{
    // Rows of a flat list have no children.
    if (parent.isValid())
        return 0;
    // A list view counts rows in int; texts beyond that are not shown whole.
    const qsizetype rows = m_filter == CharFilter::all ? m_chars.size() : m_accepted.size();
    return int(qMin<qsizetype>(rows, std::numeric_limits<int>::max()));
}

QVariant CharacterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CharInfo &character = info(index.row());
    switch (role) {
    case InfoRole:
        return QVariant::fromValue(character);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1 %2").arg(character.notation(), character.name());
    default:
        return {};
    }
}

} // namespace dexaro
