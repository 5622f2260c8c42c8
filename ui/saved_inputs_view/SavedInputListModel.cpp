/*
 * Holds all entries of a tool and, in m_rows, the indexes of those that pass the search; views see
 * only the latter. New entries and a new search both go through refilter() inside a model reset.
 * Subtitles are cached by entry index, so they outlive a search but are dropped when the entries
 * are replaced.
 */
#include "ui/saved_inputs_view/SavedInputListModel.h"

#include "core/timestamp/DatePattern.h"
#include "ui/kit/components/ByteCount.h"

namespace dexaro {

SavedInputListModel::SavedInputListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void SavedInputListModel::setEntries(const QList<SavedInput> &entries)
{
    beginResetModel();
    m_entries = entries;
    m_lowerNames.clear();
    m_lowerNames.reserve(entries.size());
    for (const SavedInput &entry : entries)
        m_lowerNames << entry.name.toLower();
    m_subtitles.clear();
    refilter();
    endResetModel();
}

void SavedInputListModel::setSearch(const QString &search)
{
    // An unchanged text causes no reset, which would cost the view its current row.
    if (search == m_search)
        return;
    beginResetModel();
    m_search = search;
    refilter();
    endResetModel();
}

void SavedInputListModel::refilter()
{
    // Indexes are added in ascending order, so the store's order is kept. With “Alpha”, “Beta” and
    // “alphabet”, the search “ ALPHA” gives rows 0 and 2.
    const QString needle = m_search.trimmed().toLower();
    m_rows.clear();
    m_rows.reserve(m_entries.size());
    for (int i = 0; i < m_lowerNames.size(); ++i) {
        if (needle.isEmpty() || m_lowerNames.at(i).contains(needle))
            m_rows << i;
    }
}

// The row must be in range. The reference points into m_entries and holds until setEntries()
// replaces them.
const SavedInput &SavedInputListModel::entryAt(int row) const
{
    return m_entries.at(m_rows.at(row));
}

QList<SavedInput> SavedInputListModel::shown() const
{
    QList<SavedInput> entries;
    entries.reserve(m_rows.size());
    for (int i : m_rows)
        entries << m_entries.at(i);
    return entries;
}

int SavedInputListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SavedInputListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int at = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_entries.at(at).name;
    case subtitleRole: {
        // Filled on first request, from a const method, hence the mutable cache.
        auto cached = m_subtitles.constFind(at);
        if (cached == m_subtitles.cend())
            cached = m_subtitles.insert(at, subtitleOf(m_entries.at(at)));
        return *cached;
    }
    default:
        return {};
    }
}

QString SavedInputListModel::subtitleOf(const SavedInput &entry)
{
    QStringList parts{datePattern::format(entry.savedAt.toLocalTime(), QStringLiteral("d MMM y, HH:mm"))};
    // A length below 1 adds no size, and an empty preview leaves no trailing separator.
    if (entry.length >= 1)
        parts << byteCount(entry.length);
    if (!entry.preview.isEmpty())
        parts << entry.preview;
    return parts.join(QStringLiteral(" · "));
}

} // namespace dexaro
