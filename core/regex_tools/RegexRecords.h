#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dexaro {

struct RegexFlags
{
    bool ignoreCase = false;
    bool multiline = false;
    bool dotAll = false;
    bool unicode = false;
    bool unicodeSets = false; // the v flag; never together with unicode

    RegexFlags copyWith(std::optional<bool> ignoreCase = std::nullopt,
                        std::optional<bool> multiline = std::nullopt,
                        std::optional<bool> dotAll = std::nullopt, std::optional<bool> unicode = std::nullopt,
                        std::optional<bool> unicodeSets = std::nullopt) const
    {
        return {ignoreCase.value_or(this->ignoreCase), multiline.value_or(this->multiline),
                dotAll.value_or(this->dotAll), unicode.value_or(this->unicode),
                unicodeSets.value_or(this->unicodeSets)};
    }
    bool operator==(const RegexFlags &) const = default;
};

// One evaluation, copied to the worker thread.
struct RegexRequest
{
    QString pattern;
    RegexFlags flags;
    QString input;
    std::optional<QString> replacement; // none while replacing is off
};

struct RegexMatchInfo
{
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    QList<std::optional<QString>> groups; // group 1 first; none for a group that did not take part
    // Where each group matched, in the same order: UTF-16 offsets, -1 for a
    // group that did not take part. A group inside a lookaround may lie
    // outside the match.
    QList<std::pair<qsizetype, qsizetype>> groupSpans;

    bool operator==(const RegexMatchInfo &) const = default;
};

struct RegexOutcome
{
    QList<RegexMatchInfo> matches; // text order, at most RegexEngine::matchLimit
    std::optional<QString> replaced;
    bool timedOut = false;
    bool truncated = false; // more matches exist than were recorded
    // The pattern can run in linear time (no back reference or lookaround),
    // and whether the linear-time matcher answered a search because
    // backtracking ran long.
    bool linearAvailable = false;
    bool linearUsed = false;
    // Group names by number (index 0 unused); "" for unnamed groups.
    QStringList groupNames;

    static RegexOutcome timeOut()
    {
        RegexOutcome outcome;
        outcome.timedOut = true;
        return outcome;
    }
};

} // namespace dexaro
