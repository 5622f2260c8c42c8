#pragma once

#include "core/text_diff/TextDiffOptions.h"
#include "core/text_diff/TextLines.h"

#include <vector>

namespace dexaro {

// Gives every line of two texts a small number: lines that compare equal
// under the options get the same number, so the diff compares integers.
// `counts` tells, per number, how often it occurs on each side.
struct LineKeys
{
    std::vector<int> left;
    std::vector<int> right;
    std::vector<int> leftCounts;  // per number, occurrences in the left text
    std::vector<int> rightCounts; // per number, occurrences in the right text

    static LineKeys of(const TextLines &left, const TextLines &right, const TextDiffOptions &options);
    // The same from the lines' hashes, which can be taken on two threads.
    static std::vector<quint64> hashes(const TextLines &lines, const TextDiffOptions &options);
    static LineKeys of(const TextLines &left, const std::vector<quint64> &leftHashes, const TextLines &right,
                       const std::vector<quint64> &rightHashes, const TextDiffOptions &options);
};

} // namespace dexaro
