#include "ui/regex_view/MatchListModel.h"

namespace dexaro {

void MatchListModel::setMatches(const QList<RegexMatchInfo> &matches)
{
    beginResetModel();
    m_matches = matches;
    endResetModel();
}

int MatchListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_matches.size());
}

QVariant MatchListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RegexMatchInfo &match = m_matches.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return match.text.isEmpty() ? QStringLiteral("(empty match)") : match.text;
    case Qt::ToolTipRole:
        return QStringLiteral("%1 to %2").arg(match.start).arg(match.end);
    case MatchTextRole:
        return match.text;
    case IsEmptyMatchRole:
        return match.text.isEmpty();
    case GroupsRole: {
        QStringList lines;
        for (qsizetype i = 0; i < match.groups.size(); ++i)
            lines << groupLine(i + 1, match.groups.at(i));
        return lines;
    }
    default:
        return {};
    }
}

QString MatchListModel::groupLine(qsizetype number, const std::optional<QString> &text)
{
    return QStringLiteral("$%1: %2").arg(number).arg(text.value_or(QStringLiteral("(no match)")));
}

} // namespace dexaro
