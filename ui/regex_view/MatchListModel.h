#pragma once

#include "core/regex_tools/RegexRecords.h"

#include <QAbstractListModel>

namespace dexaro {

// The recorded matches of the last outcome, one row each. The display text
// is the whole match ("(empty match)" when empty); GroupsRole holds the
// lines "$n: text" (or "<name>: text" for a named group, "(no match)" when
// the group took no part) below it, split into label and text by
// GroupLabelsRole and GroupTextsRole. PositionRole is "line:column" of the
// match's start.
class MatchListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        MatchTextRole = Qt::UserRole + 1,
        GroupsRole,
        IsEmptyMatchRole,
        PositionRole,
        GroupLabelsRole,
        GroupTextsRole
    };

    using QAbstractListModel::QAbstractListModel;

    // `groupNames` by group number (index 0 unused); `text` is what was searched.
    void setMatches(const QList<RegexMatchInfo> &matches, const QStringList &groupNames = {},
                    const QString &text = {});
    const RegexMatchInfo &matchAt(int row) const { return m_matches.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // "$2", or "<year>" for a group with a name.
    static QString groupLabel(qsizetype number, const QString &name = {});
    static QString groupText(const std::optional<QString> &text);
    static QString groupLine(qsizetype number, const std::optional<QString> &text, const QString &name = {});

private:
    QList<RegexMatchInfo> m_matches;
    // Shared with the editor, not copied: positions are counted as rows are
    // shown, on the line starts the status line has already found.
    QString m_text;
    QStringList m_groupNames;
};

} // namespace dexaro
