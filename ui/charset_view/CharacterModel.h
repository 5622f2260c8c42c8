#pragma once

#include "ui/charset_view/CharFilter.h"

#include <QAbstractListModel>

namespace dexaro {

// The inspected characters that pass the filter, one row each. Rows hold
// nothing of their own: the model keeps the shared list and, when a filter
// is set, the indices of the accepted characters.
class CharacterModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { InfoRole = Qt::UserRole + 1 };

    explicit CharacterModel(QObject *parent = nullptr);

    void setCharacters(const QList<CharInfo> &chars, CharFilter filter);
    const CharInfo &info(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CharInfo> m_chars;
    QList<qint32> m_accepted; // indices into m_chars; unused for the "all" filter
    CharFilter m_filter = CharFilter::all;
};

} // namespace dexaro
