/*
 * Turns the typed text into an ordered list of palette hits. rank() tries each command's title
 * first, falls back to secondaryScore() when the title does not match, and then sorts by score and
 * recency. A hit refers to its command by index, so it is valid only for the list it was ranked
 * from.
 */
#include "app/shell/PaletteCommand.h"

#include <QHash>

#include <algorithm>

namespace dexaro::palette {
namespace {

// Matches outside the title count for less, so a tool named like the query
// stays above one that merely mentions it.
constexpr int secondaryDivisor = 2;
constexpr int secondaryPenalty = 20;

struct Ranked
{
    PaletteHit hit;
    int recency;
};

// Halves and lowers the best score found in the detail and keywords: 50 becomes 50 / 2 - 20 = 5.
// The result can be negative, so nullopt, not a low number, means no match.
std::optional<int> secondaryScore(const QString &query, const PaletteCommand &command)
{
    std::optional<int> best = fuzzyScore(query, command.detail);
    for (const QString &keyword : command.keywords) {
        if (const auto score = fuzzyScore(query, keyword); score && (!best || *score > *best))
            best = score;
    }
    if (!best)
        return std::nullopt;
    return *best / secondaryDivisor - secondaryPenalty;
}

} // namespace

QList<PaletteHit> rank(const QList<PaletteCommand> &commands, const QString &query, const QStringList &recent)
{
    QHash<QString, int> recency;
    for (int i = 0; i < recent.size(); ++i)
        recency.insert(recent.at(i), i);
    // Ids missing from `recent` get its size, one past the last index, which puts them behind the
    // recent ones.
    const auto recencyOf = [&](const PaletteCommand &command) {
        return recency.value(command.id, int(recent.size()));
    };

    const QString trimmed = query.trimmed();
    QList<Ranked> ranked;
    ranked.reserve(commands.size());
    for (int i = 0; i < commands.size(); ++i) {
        const PaletteCommand &command = commands.at(i);
        // Entries added here share the default score, so recency alone orders them.
        if (trimmed.isEmpty()) {
            ranked.append({{i, {}}, recencyOf(command)});
            continue;
        }
        if (auto match = fuzzyMatch(trimmed, command.title)) {
            ranked.append({{i, std::move(*match)}, recencyOf(command)});
        } else if (const auto score = secondaryScore(trimmed, command)) {
            ranked.append({{i, FuzzyMatch{*score, {}}}, recencyOf(command)});
        }
    }
    // The sort must be stable, as it is what keeps full ties in command order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.hit.match.score != b.hit.match.score)
            return a.hit.match.score > b.hit.match.score;
        return a.recency < b.recency;
    });
    QList<PaletteHit> hits;
    hits.reserve(ranked.size());
    for (Ranked &entry : ranked)
        hits.append(std::move(entry.hit));
    return hits;
}

} // namespace dexaro::palette
