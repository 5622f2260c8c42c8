/*
 * Holds one set of regex matches and answers a view's queries about them. setMatches() replaces
 * the data in one model reset; data() then builds texts, positions and group lines on request from
 * the stored match. The static helpers give labels and texts the same form in each group role.
 */
#include "ui/regex_view/MatchListModel.h"

#include "ui/kit/editor/TextStats.h"

namespace dexaro {

void MatchListModel::setMatches(const QList<RegexMatchInfo> &matches, const QStringList &groupNames,
                                const QString &text)
{
    beginResetModel();
    m_matches = matches;
    m_groupNames = groupNames;
    m_text = text;
    endResetModel();
}

int MatchListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_matches.size());
}

QVariant MatchListModel::data(const QModelIndex &index, int role) const
{
    // Also rejects rows past the end, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RegexMatchInfo &match = m_matches.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return match.text.isEmpty() ? QStringLiteral("(empty match)") : match.text;
    case Qt::ToolTipRole: {
        // start is an offset into m_text, so that text has to be the one that was searched.
        const auto [line, column] = TextStats::position(m_text, match.start);
        return QStringLiteral("Line %1, column %2 (offsets %3 to %4)")
            .arg(line)
            .arg(column)
            .arg(match.start)
            .arg(match.end);
    }
    case MatchTextRole:
        return match.text;
    case IsEmptyMatchRole:
        return match.text.isEmpty();
    case PositionRole: {
        const auto [line, column] = TextStats::position(m_text, match.start);
        return QStringLiteral("%1:%2").arg(line).arg(column);
    }
    case GroupsRole:
    case GroupLabelsRole:
    case GroupTextsRole: {
        QStringList lines;
        for (qsizetype i = 0; i < match.groups.size(); ++i) {
            // Group numbers start at 1, list indexes at 0. Past the end value() gives an empty
            // name: with the names "" and "year", the first group is labelled by name and the
            // second "$2".
            const QString name = m_groupNames.value(i + 1);
            if (role == GroupsRole)
                lines << groupLine(i + 1, match.groups.at(i), name);
            else if (role == GroupLabelsRole)
                lines << groupLabel(i + 1, name);
            else
                lines << groupText(match.groups.at(i));
        }
        return lines;
    }
    default:
        return {};
    }
}

QString MatchListModel::groupLabel(qsizetype number, const QString &name)
{
    return name.isEmpty() ? QStringLiteral("$%1").arg(number) : QLatin1Char('<') + name + QLatin1Char('>');
}

QString MatchListModel::groupText(const std::optional<QString> &text)
{
    // A group that took part but matched no characters keeps its empty string; only nullopt gets
    // the notice.
    return text.value_or(QStringLiteral("(no match)"));
}

QString MatchListModel::groupLine(qsizetype number, const std::optional<QString> &text, const QString &name)
{
    return groupLabel(number, name) + QStringLiteral(": ") + groupText(text);
}

} // namespace dexaro
