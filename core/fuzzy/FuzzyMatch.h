#pragma once

#include <QList>
#include <QStringView>

#include <optional>

namespace dexaro {

// How well a typed pattern matches a label, for quick pickers: every
// pattern character must appear in order (case-insensitive); runs of
// consecutive characters and characters at word starts score higher, gaps
// cost a little. `positions` are the label's indexes of the matched
// characters, for drawing them in bold.
struct FuzzyMatch
{
    int score = 0;
    QList<int> positions;
};

// Nothing when the pattern is not a subsequence of the text. An empty
// pattern matches everything with score 0.
std::optional<FuzzyMatch> fuzzyMatch(QStringView pattern, QStringView text);

// The score alone, for ranking without positions (same value as above).
std::optional<int> fuzzyScore(QStringView pattern, QStringView text);

} // namespace dexaro
