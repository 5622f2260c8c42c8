#include "core/fuzzy/FuzzyMatch.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace dexaro {
namespace {

constexpr int none = std::numeric_limits<int>::min() / 4;
constexpr int matchScore = 16;
constexpr int consecutiveBonus = 8;
constexpr int gapPenalty = 2;
constexpr int leadingPenalty = 2;
constexpr int maxLeadingPenalty = 10;

bool isSeparator(QChar c)
{
    return c.isSpace() || c == u'_' || c == u'-' || c == u'.' || c == u'/' || c == u':' || c == u'(' ||
           c == u'[' || c == u'↔' || c == u',';
}

// Extra score for a character that starts a word: the first character, one
// after a separator, an upper-case letter after a lower-case one, a digit
// after a letter.
int boundaryBonus(QStringView text, qsizetype j)
{
    if (j == 0)
        return 10;
    const QChar previous = text[j - 1];
    const QChar current = text[j];
    if (isSeparator(previous) && !isSeparator(current))
        return 8;
    if (previous.isLower() && current.isUpper())
        return 7;
    if (previous.isLetter() && current.isDigit())
        return 4;
    return 0;
}

bool sameFolded(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

bool isSubsequence(QStringView pattern, QStringView text)
{
    qsizetype j = 0;
    for (QChar p : pattern) {
        while (j < text.size() && !sameFolded(p, text[j]))
            ++j;
        if (j == text.size())
            return false;
        ++j;
    }
    return true;
}

// Best alignment by dynamic programming over (pattern index, text index):
// score[i][j] is the best score with pattern[i] placed on text[j]. A
// running maximum carries the best earlier placement minus its gap, so the
// whole table costs pattern × text steps.
std::optional<FuzzyMatch> align(QStringView pattern, QStringView text, bool wantPositions)
{
    const qsizetype m = pattern.size();
    const qsizetype n = text.size();
    std::vector<int> score(size_t(m * n), none);
    // Where the placement of pattern[i - 1] was for the best score[i][j].
    std::vector<int> from(wantPositions ? size_t(m * n) : 0, -1);

    for (qsizetype i = 0; i < m; ++i) {
        int run = none;
        int runFrom = -1;
        for (qsizetype j = i; j < n; ++j) {
            if (i > 0 && j >= 2) {
                // Placements of pattern[i - 1] at j - 2 or earlier: one gap more.
                const int candidate = score[size_t((i - 1) * n + j - 2)];
                if (run != none)
                    run -= gapPenalty;
                if (candidate != none && candidate - gapPenalty > run) {
                    run = candidate - gapPenalty;
                    runFrom = int(j - 2);
                }
            }
            if (!sameFolded(pattern[i], text[j]))
                continue;
            const int here = matchScore + boundaryBonus(text, j);
            int best = none;
            int bestFrom = -1;
            if (i == 0) {
                best = here - std::min<int>(int(j) * leadingPenalty, maxLeadingPenalty);
            } else {
                const int adjacent = score[size_t((i - 1) * n + j - 1)];
                if (adjacent != none) {
                    best = adjacent + here + consecutiveBonus;
                    bestFrom = int(j - 1);
                }
                if (run != none && run + here > best) {
                    best = run + here;
                    bestFrom = runFrom;
                }
            }
            score[size_t(i * n + j)] = best;
            if (wantPositions)
                from[size_t(i * n + j)] = bestFrom;
        }
    }

    int bestScore = none;
    qsizetype bestEnd = -1;
    for (qsizetype j = m - 1; j < n; ++j) {
        const int s = score[size_t((m - 1) * n + j)];
        if (s > bestScore) {
            bestScore = s;
            bestEnd = j;
        }
    }
    if (bestEnd < 0)
        return std::nullopt;
    FuzzyMatch result;
    result.score = bestScore;
    if (wantPositions) {
        result.positions.resize(m);
        qsizetype j = bestEnd;
        for (qsizetype i = m - 1; i >= 0; --i) {
            result.positions[i] = int(j);
            j = from[size_t(i * n + j)];
        }
    }
    return result;
}

} // namespace

std::optional<FuzzyMatch> fuzzyMatch(QStringView pattern, QStringView text)
{
    if (pattern.isEmpty())
        return FuzzyMatch{};
    if (!isSubsequence(pattern, text))
        return std::nullopt;
    return align(pattern, text, true);
}

std::optional<int> fuzzyScore(QStringView pattern, QStringView text)
{
    if (pattern.isEmpty())
        return 0;
    if (!isSubsequence(pattern, text))
        return std::nullopt;
    if (auto match = align(pattern, text, false))
        return match->score;
    return std::nullopt;
}

} // namespace dexaro
