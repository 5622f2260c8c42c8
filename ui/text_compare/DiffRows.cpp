/*
 * Turns a diff into a table of runs, so that a row number in either layout can be resolved to text
 * lines without storing the rows. The constructor walks the change blocks once, fills the gaps
 * between them with equal runs and notes where each run starts in both layouts. Lookups then find
 * the run by binary search and work out the line from the offset inside it. The table does not
 * change afterwards.
 */
#include "ui/text_compare/DiffRows.h"

#include <algorithm>

namespace dexaro {

QString diffLayoutLabel(DiffLayout layout)
{
    return layout == DiffLayout::sideBySide ? QStringLiteral("Side by side") : QStringLiteral("Inline");
}

namespace {

qsizetype widestLine(const TextLines &lines)
{
    qsizetype widest = 0;
    for (qsizetype i = 0; i < lines.count(); ++i)
        widest = std::max(widest, lines.end(i) - lines.start(i));
    return widest;
}

} // namespace

DiffRows::DiffRows(const TextDiffResult &diff)
    : m_blockCount(diff.blocks.size())
    , m_widest(std::max(widestLine(diff.left), widestLine(diff.right)))
    , m_leftLines(diff.left.count())
    , m_rightLines(diff.right.count())
{
    m_runs.reserve(std::size_t(diff.blocks.size()) * 2 + 1);
    m_blockRuns.reserve(std::size_t(diff.blocks.size()));
    qsizetype left = 0;
    qsizetype right = 0;
    // The totals so far are the new run's first rows, so they are stored before its own rows are
    // added. Runs must therefore be added in text order.
    const auto add = [this](Run run) {
        run.sideRow = m_sideRows;
        run.inlineRow = m_inlineRows;
        m_sideRows += rowsOf(run, DiffLayout::sideBySide);
        m_inlineRows += rowsOf(run, DiffLayout::inlined);
        m_runs.push_back(run);
    };
    for (qsizetype b = 0; b < diff.blocks.size(); ++b) {
        const DiffBlock &block = diff.blocks[b];
        if (block.leftStart > left)
            add({left, right, block.leftStart - left, block.leftStart - left, -1, 0, 0});
        m_blockRuns.push_back(m_runs.size());
        add({block.leftStart, block.rightStart, block.leftCount, block.rightCount, b, 0, 0});
        left = block.leftEnd();
        right = block.rightEnd();
    }
    if (left < m_leftLines)
        add({left, right, m_leftLines - left, m_leftLines - left, -1, 0, 0});
}

qsizetype DiffRows::rowsOf(const Run &run, DiffLayout layout) const
{
    if (run.block < 0)
        return run.leftCount;
    return layout == DiffLayout::sideBySide ? std::max(run.leftCount, run.rightCount)
                                            : run.leftCount + run.rightCount;
}

qsizetype DiffRows::firstRow(const Run &run, DiffLayout layout) const
{
    return layout == DiffLayout::sideBySide ? run.sideRow : run.inlineRow;
}

qsizetype DiffRows::rowCount(DiffLayout layout) const
{
    return layout == DiffLayout::sideBySide ? m_sideRows : m_inlineRows;
}

// Finds the last run that starts at or before the row. The row must not be negative and the table
// must not be empty, or the subtraction wraps round; callers check this first.
std::size_t DiffRows::runAt(DiffLayout layout, qsizetype row) const
{
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), row,
                         [this, layout](qsizetype r, const Run &run) { return r < firstRow(run, layout); });
    return std::size_t(after - m_runs.begin()) - 1;
}

// For a block of 2 left and 3 right lines, side by side gives two changed rows and one added row.
// Inline gives two removed rows, then three added ones, the last with no partner on the left. An
// index out of range gives an equal row with both lines -1.
DiffRow DiffRows::row(DiffLayout layout, qsizetype index) const
{
    if (index < 0 || index >= rowCount(layout))
        return {};
    const Run &run = m_runs[runAt(layout, index)];
    const qsizetype offset = index - firstRow(run, layout);
    if (run.block < 0)
        return {run.left + offset, run.right + offset, RowKind::equal, -1};
    const auto lineOr = [](qsizetype start, qsizetype count, qsizetype i) {
        return i < count ? start + i : -1;
    };
    if (layout == DiffLayout::sideBySide) {
        const qsizetype left = lineOr(run.left, run.leftCount, offset);
        const qsizetype right = lineOr(run.right, run.rightCount, offset);
        const RowKind kind = left >= 0 && right >= 0 ? RowKind::changed
                             : left >= 0             ? RowKind::removed
                                                     : RowKind::added;
        return {left, right, kind, run.block};
    }
    if (offset < run.leftCount)
        return {run.left + offset, lineOr(run.right, run.rightCount, offset), RowKind::removed, run.block};
    const qsizetype i = offset - run.leftCount;
    return {lineOr(run.left, run.leftCount, i), run.right + i, RowKind::added, run.block};
}

qsizetype DiffRows::firstRowOf(DiffLayout layout, qsizetype block) const
{
    if (block < 0 || block >= m_blockCount)
        return -1;
    return firstRow(m_runs[m_blockRuns[std::size_t(block)]], layout);
}

// Inside a block the offset is capped at the block's last row in the other layout: with 5 inline
// rows against 3 side by side, offset 4 becomes 2. Rows out of range are clamped first.
qsizetype DiffRows::convert(DiffLayout from, qsizetype row) const
{
    if (m_runs.empty())
        return 0;
    const DiffLayout to = from == DiffLayout::sideBySide ? DiffLayout::inlined : DiffLayout::sideBySide;
    row = std::clamp<qsizetype>(row, 0, rowCount(from) - 1);
    const Run &run = m_runs[runAt(from, row)];
    const qsizetype offset = row - firstRow(run, from);
    // Equal runs map one to one; inside a block the start is close enough.
    return firstRow(run, to) + (run.block < 0 ? offset : std::min(offset, rowsOf(run, to) - 1));
}

} // namespace dexaro
