/*
 * Compares two texts line by line, and two single lines character by character. For texts, both
 * sides are cut and hashed, the lines become numbers, those without a partner are marked at once,
 * and MyersDiff decides about the rest. Its flags are carried back to the original line positions
 * and then gathered into blocks. For single lines the same search runs over code points, and the
 * flagged ones become code-unit ranges.
 */
#include "core/text_diff/TextDiff.h"

#include "core/text_diff/LineKeys.h"
#include "core/text_diff/MyersDiff.h"

#include <QChar>

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace dexaro {

// A replaced line counts on both sides: a block of 2 left and 3 right lines adds 3 here and 2 to
// removedLines().
qsizetype TextDiffResult::addedLines() const
{
    qsizetype total = 0;
    for (const DiffBlock &block : blocks)
        total += block.rightCount;
    return total;
}

qsizetype TextDiffResult::removedLines() const
{
    qsizetype total = 0;
    for (const DiffBlock &block : blocks)
        total += block.leftCount;
    return total;
}

namespace {

// The lines of one side that have a partner on the other side, and where
// each came from.
struct Kept
{
    // Both vectors run in parallel and keep the text's order, so origin[k] is the line that
    // keys[k] came from.
    std::vector<int> keys;
    std::vector<qsizetype> origin;
};

// Writes a flag for each line, true for those without a partner. `otherCounts` is indexed by the
// line's number, so it must cover the numbers of both texts. Keys {0, 1, 2} with other counts {1,
// 0, 2} flag the middle line and keep the origins {0, 2}.
Kept keepMatchable(const std::vector<int> &keys, const std::vector<int> &otherCounts, bool *changed)
{
    Kept kept;
    kept.keys.reserve(keys.size());
    kept.origin.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool matchable = otherCounts[std::size_t(keys[i])] > 0;
        changed[i] = !matchable;
        if (matchable) {
            kept.keys.push_back(keys[i]);
            kept.origin.push_back(qsizetype(i));
        }
    }
    return kept;
}

// Walks both sides together, taking unflagged lines in pairs. Both sides must therefore have
// equally many unflagged lines, or the walk could not reach both ends. Removed {0, 1, 0} and added
// {0, 1, 1, 0} give one block: 1 left line from 1, 2 right lines from 1.
QList<DiffBlock> blocksOf(const bool *removed, qsizetype n, const bool *added, qsizetype m)
{
    QList<DiffBlock> blocks;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && !removed[i] && !added[j]) {
            ++i, ++j;
            continue;
        }
        DiffBlock block{i, 0, j, 0};
        while ((i < n && removed[i]) || (j < m && added[j])) {
            while (i < n && removed[i])
                ++i;
            while (j < m && added[j])
                ++j;
        }
        block.leftCount = i - block.leftStart;
        block.rightCount = j - block.rightStart;
        blocks.append(block);
    }
    return blocks;
}

// A line's code points, or only those that count under the options, with
// the code units each covers.
struct Units
{
    // The three vectors share one index. Skipped white space leaves a hole between one unit's end
    // and the next one's start: "a b" gives starts {0, 2} and ends {1, 3}.
    std::vector<int> values;
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
};

Units unitsOf(QStringView text, const TextDiffOptions &options)
{
    Units units;
    units.values.reserve(std::size_t(text.size()));
    units.starts.reserve(std::size_t(text.size()));
    units.ends.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        char32_t c = text[i++].unicode();
        // A surrogate pair becomes one value covering two code units, so a mark can't cut it in
        // half. An unpaired surrogate stays a value of its own.
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        if (options.ignoreWhitespace && QChar::isSpace(c))
            continue;
        units.values.push_back(int(options.ignoreCase ? QChar::toCaseFolded(c) : c));
        units.starts.push_back(start);
        units.ends.push_back(i);
    }
    return units;
}

bool hasSpace(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Runs of changed units as code-unit ranges, with small gaps closed.
QList<TextRange> rangesOf(QStringView text, const Units &units, const bool *changed,
                          const TextDiffOptions &options)
{
    QList<TextRange> ranges;
    for (std::size_t k = 0; k < units.values.size(); ++k) {
        if (!changed[k])
            continue;
        const TextRange range{units.starts[k], units.ends[k]};
        if (!ranges.isEmpty()) {
            TextRange &last = ranges.last();
            const qsizetype gap = range.start - last.end;
            // With a gap of 2, the marks 0 to 1 and 3 to 4 become 0 to 4. When white space is
            // ignored, a gap that contains some stays open, since closing it would mark the white
            // space too.
            if (gap == 0 || (gap <= TextDiff::mergeGap &&
                             !(options.ignoreWhitespace && hasSpace(text.mid(last.end, gap))))) {
                last.end = range.end;
                continue;
            }
        }
        ranges.append(range);
    }
    return ranges;
}

} // namespace

TextDiffResult TextDiff::compare(const QString &left, const QString &right, const TextDiffOptions &options)
{
    TextDiffResult result;
    result.options = options;
    // Each side is cut into lines and hashed on a thread of its own when
    // there is enough of it to pay for the thread.
    std::vector<quint64> leftHashes;
    std::vector<quint64> rightHashes;
    // Touches only the right-hand members and hashes, while the calling thread writes only the
    // left-hand ones, so the two need no lock.
    const auto prepareRight = [&] {
        result.right = TextLines(right);
        rightHashes = LineKeys::hashes(result.right, options);
    };
    std::exception_ptr failure;
    std::thread helper;
    if (left.size() + right.size() >= parallelThreshold)
        helper = std::thread([&] {
            // An exception that leaves a thread's function ends the program, so it is stored here
            // and thrown again after the join.
            try {
                prepareRight();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    else
        prepareRight();
    std::exception_ptr ownFailure;
    try {
        result.left = TextLines(left);
        leftHashes = LineKeys::hashes(result.left, options);
    } catch (...) {
        ownFailure = std::current_exception(); // the helper must be joined first
    }
    // Not joinable when the right side was prepared on this thread. The join also makes the
    // helper's results and its stored exception visible here.
    if (helper.joinable())
        helper.join();
    if (ownFailure)
        std::rethrow_exception(ownFailure);
    if (failure)
        std::rethrow_exception(failure);

    const qsizetype n = result.left.count();
    const qsizetype m = result.right.count();
    const LineKeys keys = LineKeys::of(result.left, leftHashes, result.right, rightHashes, options);

    // The extra element keeps the arrays from being empty. Their contents start undefined, and
    // keepMatchable() sets each of the first n or m flags.
    std::unique_ptr<bool[]> removed(new bool[std::size_t(n) + 1]);
    std::unique_ptr<bool[]> added(new bool[std::size_t(m) + 1]);
    // Each side is checked against the counts of the other one.
    const Kept a = keepMatchable(keys.left, keys.rightCounts, removed.get());
    const Kept b = keepMatchable(keys.right, keys.leftCounts, added.get());

    const qsizetype kn = qsizetype(a.keys.size());
    const qsizetype km = qsizetype(b.keys.size());
    std::unique_ptr<bool[]> keptRemoved(new bool[std::size_t(kn) + 1]);
    std::unique_ptr<bool[]> keptAdded(new bool[std::size_t(km) + 1]);
    MyersDiff::run(a.keys.data(), kn, b.keys.data(), km, keptRemoved.get(), keptAdded.get(),
                   MyersDiff::defaultCostLimit(kn + km));
    // Only the kept lines are overwritten; the lines set aside keep the true flag they got from
    // keepMatchable().
    for (qsizetype k = 0; k < kn; ++k)
        removed[std::size_t(a.origin[std::size_t(k)])] = keptRemoved[std::size_t(k)];
    for (qsizetype k = 0; k < km; ++k)
        added[std::size_t(b.origin[std::size_t(k)])] = keptAdded[std::size_t(k)];

    result.blocks = blocksOf(removed.get(), n, added.get(), m);
    return result;
}

} // namespace dexaro

namespace dexaro {

InlineChanges TextDiff::inlineChanges(QStringView left, QStringView right, const TextDiffOptions &options)
{
    InlineChanges changes;
    // One side over the limit is enough to mark both whole. An empty side gets no range, so the
    // result holds no empty ranges.
    if (left.size() > inlineLimit || right.size() > inlineLimit) {
        if (!left.isEmpty())
            changes.left.append({0, left.size()});
        if (!right.isEmpty())
            changes.right.append({0, right.size()});
        return changes;
    }
    const Units a = unitsOf(left, options);
    const Units b = unitsOf(right, options);
    const qsizetype n = qsizetype(a.values.size());
    const qsizetype m = qsizetype(b.values.size());
    std::unique_ptr<bool[]> removed(new bool[std::size_t(n) + 1]);
    std::unique_ptr<bool[]> added(new bool[std::size_t(m) + 1]);
    // The low limit applies to each split, so very different lines may get more marks than a
    // shortest script would need.
    MyersDiff::run(a.values.data(), n, b.values.data(), m, removed.get(), added.get(), inlineCostLimit);
    changes.left = rangesOf(left, a, removed.get(), options);
    changes.right = rangesOf(right, b, added.get(), options);
    return changes;
}

} // namespace dexaro
