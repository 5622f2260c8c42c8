#pragma once

#include "core/text_diff/TextDiffOptions.h"
#include "core/text_diff/TextLines.h"

#include <QList>

namespace dexaro {

// One block of changed lines: `leftCount` lines of the left text from
// `leftStart` are replaced by `rightCount` lines of the right text from
// `rightStart` (0-based). Either count may be 0, never both. Between two
// blocks the texts have the same number of equal lines.
struct DiffBlock
{
    qsizetype leftStart = 0;
    qsizetype leftCount = 0;
    qsizetype rightStart = 0;
    qsizetype rightCount = 0;

    qsizetype leftEnd() const { return leftStart + leftCount; }
    qsizetype rightEnd() const { return rightStart + rightCount; }
    bool operator==(const DiffBlock &) const = default;
};

// The line differences of two texts.
struct TextDiffResult
{
    TextLines left;
    TextLines right;
    TextDiffOptions options;
    QList<DiffBlock> blocks; // in text order

    bool isEqual() const { return blocks.isEmpty(); }
    qsizetype addedLines() const;
    qsizetype removedLines() const;
};

// A range [start, end) of code units inside a line.
struct TextRange
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const TextRange &) const = default;
};

// The characters that differ inside a pair of changed lines.
struct InlineChanges
{
    QList<TextRange> left;
    QList<TextRange> right;
};

class TextDiff
{
public:
    // Lines that occur on one side only can never be matched; they are set
    // aside before the search, which then sees only lines with a partner.
    static TextDiffResult compare(const QString &left, const QString &right,
                                  const TextDiffOptions &options = {});

    // The code units of `left` and `right` that a shortest character-level
    // edit script changes (code points are kept whole). Under the options,
    // white space is never marked and case does not count. Marks closer than
    // `mergeGap` units are joined so a word is not cut into crumbs.
    static InlineChanges inlineChanges(QStringView left, QStringView right,
                                       const TextDiffOptions &options = {});

    // Longer lines are marked whole instead of character by character, and
    // the character search stops early, so marking a screen of long lines
    // stays quick enough to do while painting it.
    static constexpr qsizetype inlineLimit = 20000;
    static constexpr qsizetype inlineCostLimit = 128;
    static constexpr qsizetype mergeGap = 2;
    // Texts this large are prepared on two threads.
    static constexpr qsizetype parallelThreshold = 1 << 20;
};

} // namespace dexaro
