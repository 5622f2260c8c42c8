#pragma once

#include "core/regex_tools/RegexRecords.h"

#include <QAbstractListModel>

namespace dexaro {

// The recorded matches of the last outcome, one row each. The display text
// is the whole match ("(empty match)" when empty); GroupsRole holds the
// lines "$n: text" (or "(no match)") below it.
class MatchListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { MatchTextRole = Qt::UserRole + 1, GroupsRole, IsEmptyMatchRole };

    using QAbstractListModel::QAbstractListModel;

    void setMatches(const QList<RegexMatchInfo> &matches);
    const RegexMatchInfo &matchAt(int row) const { return m_matches.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString groupLine(qsizetype number, const std::optional<QString> &text);

private:
    QList<RegexMatchInfo> m_matches;
};

} // namespace dexaro
