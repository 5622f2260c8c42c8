#pragma once

#include "core/text_diff/TextDiff.h"

#include <vector>

namespace dexaro {

// The two ways the differences are laid out.
enum class DiffLayout { sideBySide, inlined };
// "Side by side", "Inline"
QString diffLayoutLabel(DiffLayout layout);

enum class RowKind : unsigned char { equal, removed, added, changed };

// One visual row of the comparison. Side by side, a changed row shows a
// left and a right line; a removed or added row only one of them. Inline,
// removed and added rows show one line each; `left` and `right` still name
// the line it pairs with (or -1), so the changed characters can be marked.
struct DiffRow
{
    qsizetype left = -1;  // 0-based line of the left text, or -1
    qsizetype right = -1; // 0-based line of the right text, or -1
    RowKind kind = RowKind::equal;
    qsizetype block = -1; // index of the change block, -1 on equal rows
};

// Maps row numbers of either layout to lines without one object per row:
// a table of runs (equal stretches and change blocks) with the row each
// starts at, searched by bisection.
class DiffRows
{
public:
    DiffRows() = default;
    explicit DiffRows(const TextDiffResult &diff);

    qsizetype rowCount(DiffLayout layout) const;
    DiffRow row(DiffLayout layout, qsizetype index) const;
    qsizetype firstRowOf(DiffLayout layout, qsizetype block) const;
    // The row of `layout` that shows the same place as `row` of the other.
    qsizetype convert(DiffLayout from, qsizetype row) const;
    qsizetype blockCount() const { return m_blockCount; }
    // The longest line of either text, in code units.
    qsizetype widest() const { return m_widest; }
    qsizetype leftLines() const { return m_leftLines; }
    qsizetype rightLines() const { return m_rightLines; }

private:
    struct Run
    {
        qsizetype left = 0;
        qsizetype right = 0;
        qsizetype leftCount = 0;
        qsizetype rightCount = 0;
        qsizetype block = -1;    // -1 for an equal run
        qsizetype sideRow = 0;   // first row side by side
        qsizetype inlineRow = 0; // first row inline
    };

    qsizetype rowsOf(const Run &run, DiffLayout layout) const;
    qsizetype firstRow(const Run &run, DiffLayout layout) const;
    std::size_t runAt(DiffLayout layout, qsizetype row) const;

    std::vector<Run> m_runs;
    std::vector<std::size_t> m_blockRuns; // run index of each block
    qsizetype m_sideRows = 0;
    qsizetype m_inlineRows = 0;
    qsizetype m_blockCount = 0;
    qsizetype m_widest = 0;
    qsizetype m_leftLines = 0;
    qsizetype m_rightLines = 0;
};

} // namespace dexaro
