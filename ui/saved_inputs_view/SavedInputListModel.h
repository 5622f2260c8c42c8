#pragma once

#include "app/saved_inputs/SavedInput.h"

#include <QAbstractListModel>

namespace dexaro {

// The saved inputs of one tool whose name contains a search, newest first.
// Filtering walks precomputed lower-case names only; the subtitle of a row
// is formatted when the row is first drawn, so thousands of entries open
// and filter at once.
class SavedInputListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { subtitleRole = Qt::UserRole + 1 };

    explicit SavedInputListModel(QObject *parent = nullptr);

    // All entries of the tool, in the store's order.
    void setEntries(const QList<SavedInput> &entries);
    void setSearch(const QString &search);
    QString search() const { return m_search; }
    bool hasEntries() const { return !m_entries.isEmpty(); }

    const SavedInput &entryAt(int row) const;
    QList<SavedInput> shown() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // "d MMM y, HH:mm" in local time, then the size and the preview, joined by " · ".
    static QString subtitleOf(const SavedInput &entry);

private:
    void refilter();

    QList<SavedInput> m_entries;
    QStringList m_lowerNames;
    mutable QHash<int, QString> m_subtitles; // by entry index
    QList<int> m_rows;                       // entry index of each shown row
    QString m_search;
};

} // namespace dexaro
