// CodeField: where rows are. Vertical scrolling counts logical lines (the
// scroll bar's value is the top line, plus a row inside it when it wraps),
// so a text of millions of lines fits the scroll bar and wrapping is only
// ever computed for the lines on screen. A wrapped text of few lines is
// scrolled by rows instead, so a long wrapped line can be dragged through.

#include "ui/kit/editor/CodeField.h"

#include "ui/kit/editor/LineNumberGutter.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/view/Columns.h"

#include <QScrollBar>
#include <QTimer>

#include <climits>
#include <cmath>

namespace dexaro {
namespace {

// Cells of context laid out on each side of what is visible in a long line.
constexpr qint64 segmentMargin = 16;
// Units looked at around a cut point of a long line to keep characters whole.
constexpr qsizetype cutWindow = 32;
// Up to this many lines, a wrapped text's scroll bar counts rows.
constexpr qsizetype rowScrollLineLimit = 2000;

// Reads up to 32 units before pos and two after it, so a surrogate pair at the cut is seen whole,
// then walks back to the nearest safe cut. If none turns up in that window, i reaches 0 and the
// start of the window is used. The result is not below low, given that pos is not.
qsizetype safeCutBefore(const TextDocument &doc, qsizetype pos, qsizetype low)
{
    const qsizetype from = std::max(low, pos - cutWindow);
    const QString around = doc.slice(from, pos + 2);
    qsizetype i = pos - from;
    while (i > 0 && !columns::isSafeCut(around, i))
        --i;
    return from + i;
}

// Mirror of safeCutBefore, walking forward. The two units read ahead of pos matter: isSafeCut
// accepts index 0 without looking, so a slice starting at pos would pass any cut.
qsizetype safeCutAfter(const TextDocument &doc, qsizetype pos, qsizetype high)
{
    const qsizetype from = std::max<qsizetype>(0, pos - 2);
    const QString around = doc.slice(from, std::min(high, pos + cutWindow));
    qsizetype i = pos - from;
    while (i < around.size() && !columns::isSafeCut(around, i))
        ++i;
    return std::min(high, from + i);
}

} // namespace

int CodeField::lineHeight() const
{
    return std::max(1, fontMetrics().height());
}

// Averages ten digits with fractional metrics, because a rounded width would drift over a long
// line: 7.8 taken as 8 is 200 pixels off at column 1000.
double CodeField::cellWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(QStringLiteral("0000000000")) / 10.0;
}

int CodeField::textLeft() const
{
    return m_gutterVisible ? gutterGap : textInset - 1;
}

int CodeField::textTop() const
{
    return textInset - 1;
}

int CodeField::textWidth() const
{
    return std::max(1, viewport()->width() - textLeft() - (textInset - 1));
}

// Counts only rows that fit completely: 95 pixels with 20-pixel rows give 4. The partial row at
// the bottom is still drawn by visibleRows. The minimum of 1 keeps page steps and the arithmetic
// in maxTop valid in a tiny viewport.
int CodeField::fullRows() const
{
    return std::max(1, (viewport()->height() - textTop()) / lineHeight());
}

int CodeField::scrollX() const
{
    return m_wrap ? 0 : horizontalScrollBar()->value();
}

qsizetype CodeField::firstVisibleLine() const
{
    return m_topLine;
}

void CodeField::relayoutRows()
{
    if (!m_doc)
        return; // still being built
    // The wrap width has to be set before anything asks for a row count, since the clamp of
    // m_topRow and the scroll range both depend on it. Zero columns stands for no wrapping.
    m_shapes.setWrapColumns(m_wrap ? std::max(1, int(textWidth() / cellWidth())) : 0);
    m_topRow = std::min<qsizetype>(m_topRow, m_shapes.rowCount(m_topLine) - 1);
    updateScrollRange();
    viewport()->update();
    m_gutter->update();
}

// Turns a line and row number into document offsets. An inner row ends where the next one starts,
// and the last ends at the line's end: with a line at 100 and row starts 0 and 80, row 0 is 100 to
// 180. A row number too large for the current wrapping is clamped. The y position is left for
// visibleRows to fill in.
CodeField::Row CodeField::rowAt(const RowPos &pos) const
{
    const LineShapes::Shape &shape = m_shapes.shape(pos.line);
    const qsizetype start = m_doc->lineStart(pos.line);
    const int index = int(std::clamp<qsizetype>(pos.row, 0, shape.rowStarts.size() - 1));
    Row row;
    row.line = pos.line;
    row.index = index;
    row.start = start + shape.rowStarts[index];
    row.end =
        index + 1 < shape.rowStarts.size() ? start + shape.rowStarts[index + 1] : m_doc->lineEnd(pos.line);
    return row;
}

CodeField::RowPos CodeField::rowPosOf(qsizetype offset) const
{
    const qsizetype line = m_doc->lineAt(offset);
    return {line, m_shapes.rowOf(line, offset)};
}

// Moves by display rows and stops at the first or last row of the text, so a result equal to the
// input means there was nowhere to go; visibleRows relies on that. When wrapping, it asks for the
// row count of each line it passes, so the cost grows with the distance.
CodeField::RowPos CodeField::step(RowPos pos, qsizetype rows) const
{
    const qsizetype lastLine = m_lineCount - 1;
    if (!m_wrap) {
        return {std::clamp<qsizetype>(pos.line + rows, 0, lastLine), 0};
    }
    while (rows > 0) {
        const qsizetype left = m_shapes.rowCount(pos.line) - 1 - pos.row;
        if (rows <= left) {
            pos.row += rows;
            break;
        }
        if (pos.line >= lastLine) {
            pos.row += left;
            break;
        }
        // Uses up the rest of this line plus the step onto the next one. From row 1 of a three-row
        // line, 4 rows down leaves 2 still to go from row 0 of the next line.
        rows -= left + 1;
        pos = {pos.line + 1, 0};
    }
    while (rows < 0) {
        if (-rows <= pos.row) {
            pos.row += rows;
            break;
        }
        if (pos.line == 0) {
            pos.row = 0;
            break;
        }
        // The same going up: from row 1, a step of -3 spends two rows reaching the last row of the
        // line before, and -1 remains.
        rows += pos.row + 1;
        pos.line -= 1;
        pos.row = m_shapes.rowCount(pos.line) - 1;
    }
    return pos;
}

CodeField::RowPos CodeField::maxTop() const
{
    if (!m_doc->isLineIndexComplete())
        return {std::max<qsizetype>(0, m_lineCount - fullRows()), 0};
    const qsizetype last = m_lineCount - 1;
    return step({last, m_shapes.rowCount(last) - 1}, -(fullRows() - 1));
}

bool CodeField::scrollsByRow() const
{
    return m_wrap && m_lineCount <= rowScrollLineLimit && m_doc->isLineIndexComplete();
}

// Adds up the rows of every line before pos, so it is linear in the line number. scrollValueOf
// calls it only when scrollsByRow holds, which bounds the walk by rowScrollLineLimit.
qsizetype CodeField::rowIndexOf(RowPos pos) const
{
    qsizetype index = pos.row;
    for (qsizetype line = 0; line < pos.line; ++line)
        index += m_shapes.rowCount(line);
    return index;
}

// Inverse of rowIndexOf. With lines of 3, 1 and 2 rows, index 4 loses 3, then 1, and lands on row
// 0 of the third line. A negative index gives the first row, one past the end the last row.
CodeField::RowPos CodeField::rowPosAtIndex(qsizetype index) const
{
    for (qsizetype line = 0; line < m_lineCount; ++line) {
        const qsizetype rows = m_shapes.rowCount(line);
        if (index < rows)
            return {line, std::max<qsizetype>(0, index)};
        index -= rows;
    }
    const qsizetype last = m_lineCount - 1;
    return {last, m_shapes.rowCount(last) - 1};
}

// When the bar counts lines, the row inside the line is dropped here, so the value alone cannot
// restore m_topRow. The cap is needed because scroll bars hold an int.
int CodeField::scrollValueOf(RowPos pos) const
{
    return int(std::min<qsizetype>(scrollsByRow() ? rowIndexOf(pos) : pos.line, INT_MAX));
}

void CodeField::setTop(RowPos pos)
{
    pos = std::min(pos, maxTop());
    pos.line = std::clamp<qsizetype>(pos.line, 0, m_lineCount - 1);
    pos.row = std::clamp<qsizetype>(pos.row, 0, m_shapes.rowCount(pos.line) - 1);
    if (pos == top())
        return;
    m_topLine = pos.line;
    m_topRow = pos.row;
    // Changing the bar's value calls scrollContentsBy, which would work the top out again from the
    // bar and lose the row inside a wrapped line. The flag keeps the position just stored.
    m_settingTop = true;
    verticalScrollBar()->setValue(scrollValueOf(pos));
    m_settingTop = false;
    // Repaints explicitly, because going from one row to another of the same line can leave the
    // bar's value unchanged, and then scrollContentsBy is not called.
    viewport()->update();
    m_gutter->update();
}

void CodeField::scrollContentsBy(int, int)
{
    // The scroll bars moved: nothing is blitted, the rows are drawn anew.
    if (!m_settingTop) {
        const qsizetype value = verticalScrollBar()->value();
        // A move of the bar itself lands on the first row of a line unless the bar counts rows.
        const RowPos pos = scrollsByRow() ? rowPosAtIndex(value) : RowPos{value, 0};
        m_topLine = std::clamp<qsizetype>(pos.line, 0, m_lineCount - 1);
        m_topRow = pos.row;
    }
    viewport()->update();
    m_gutter->update();
}

void CodeField::updateScrollRange()
{
    const RowPos last = maxTop();
    // A shorter text, a taller viewport or fewer wrapped rows can leave the top beyond the new
    // maximum, so it is pulled back before the range is set.
    if (top() > last) {
        m_topLine = last.line;
        m_topRow = last.row;
    }
    // Setting the range may clamp the value and so call scrollContentsBy. The flag covers the
    // range and the value together, and the value is then written from the stored top.
    m_settingTop = true;
    verticalScrollBar()->setRange(0, scrollValueOf(last));
    verticalScrollBar()->setPageStep(fullRows());
    verticalScrollBar()->setValue(scrollValueOf(top()));
    m_settingTop = false;
    const int visible = viewport()->width();
    const int wanted = m_wrap ? 0 : int(std::ceil(m_widest)) + textLeft() + textInset + int(cellWidth());
    horizontalScrollBar()->setRange(0, std::max(0, wanted - visible));
    horizontalScrollBar()->setPageStep(visible);
    horizontalScrollBar()->setSingleStep(std::max(1, int(cellWidth() * 4)));
}

// Rows between the top and pos, -1 when pos is above the top, and limit + 1 for anything further
// than limit. Counting stops as soon as the limit is passed, so a distant caret does not cause
// every line in between to be wrapped.
qsizetype CodeField::rowsFromTop(RowPos pos, qsizetype limit) const
{
    if (pos < top())
        return -1;
    if (!m_wrap)
        return std::min(pos.line - m_topLine, limit + 1);
    qsizetype count = 0;
    RowPos at = top();
    while (at.line < pos.line) {
        // Rows of the top line that are scrolled off do not count. With the top at row 1 of a
        // three-row line, the next line's first row is at distance 2.
        count += m_shapes.rowCount(at.line) - at.row;
        if (count > limit)
            return limit + 1;
        at = {at.line + 1, 0};
    }
    return std::min(count + pos.row - at.row, limit + 1);
}

QList<CodeField::Row> CodeField::visibleRows() const
{
    QList<Row> rows;
    const int height = viewport()->height();
    const int lh = lineHeight();
    RowPos at = top();
    for (int y = textTop(); y < height; y += lh) {
        Row row = rowAt(at);
        row.y = y;
        rows.append(row);
        const RowPos next = step(at, 1);
        if (next == at)
            break;
        at = next;
    }
    return rows;
}

void CodeField::ensureCaretVisible()
{
    if (!m_doc)
        return;
    if (!m_doc->isLineIndexComplete()) {
        m_caretPending = true; // finding the caret's line would wait for the count
        return;
    }
    m_caretPending = false;
    const RowPos caret = rowPosOf(m_caret);
    const qsizetype rows = fullRows();
    const qsizetype distance = rowsFromTop(caret, rows);
    // A caret above the view becomes the top row, one below it the last full row: with 10 full
    // rows the top is set 9 rows before the caret. A caret already in view moves nothing
    // vertically.
    if (distance < 0)
        setTop(caret);
    else if (distance >= rows)
        setTop(step(caret, -(rows - 1)));
    if (m_wrap)
        return;
    // Horizontally: keep a few cells of context beside the caret.
    const Row row = rowAt(caret);
    const qreal x = xOf(row, m_caret);
    const int margin = int(cellWidth() * 4);
    const int width = textWidth();
    QScrollBar *bar = horizontalScrollBar();
    // The range has to grow first, as the bar would otherwise clamp the value set below to the old
    // maximum.
    if (x + margin > m_widest) {
        m_widest = x + margin;
        updateScrollRange();
    }
    if (x - margin < bar->value())
        bar->setValue(std::max(0, int(x) - margin));
    else if (x + margin > bar->value() + width)
        bar->setValue(int(x) + margin - width);
}

CodeField::Segment CodeField::segmentFor(const Row &row, qreal fromX, qreal toX) const
{
    Segment segment{row.start, row.end, 0, 0};
    if (!m_wrap && row.end - row.start > LineShapes::longLine) {
        // A long line: only the cells around [fromX, toX) are laid out.
        const double cell = cellWidth();
        // Example: fromX of 8000 with 8-pixel cells is column 1000, so the layout starts at column
        // 984.
        const qint64 first = std::max<qint64>(0, qint64(fromX / cell) - segmentMargin);
        const qint64 last = qint64(toX / cell) + segmentMargin;
        qsizetype start = first == 0 ? row.start : m_shapes.offsetAtColumn(row.line, first);
        qsizetype end = m_shapes.offsetAtColumn(row.line, last);
        start = safeCutBefore(*m_doc, start, row.start);
        end = safeCutAfter(*m_doc, end, row.end);
        const qint64 column = m_shapes.columnAt(row.line, start);
        segment.start = start;
        segment.end = end;
        // The layout begins at the tab stop at or before the cut, so that tabs keep their columns:
        // a cut at column 986 gives pad 2, and x is that of column 984.
        segment.pad = int(column % columns::tabWidth);
        segment.x = (column - segment.pad) * cell;
    }
    return segment;
}

CodeField::Segment CodeField::segmentAround(const Row &row, qsizetype offset) const
{
    if (m_wrap || row.end - row.start <= LineShapes::longLine)
        return {row.start, row.end, 0, 0};
    const qreal x = m_shapes.columnAt(row.line, offset) * cellWidth();
    Segment segment = segmentFor(row, x - textWidth(), x + textWidth());
    return segment;
}

// The offset check alone is not enough: where a line wraps, one offset is both the end of a row
// and the start of the next. rowPosOf decides which of them shows the composed text.
bool CodeField::preeditIn(const Row &row, const Segment &segment) const
{
    if (!isComposing() || m_caret < segment.start || m_caret > segment.end)
        return false;
    const RowPos caret = rowPosOf(m_caret);
    return caret.line == row.line && caret.row == row.index;
}

// Text after the caret is shifted by the composed text shown there. With the segment at 100, pad
// 2, caret 105 and 3 composed units, offset 107 becomes 7 + 2 + 3 = 12. The caret's own offset is
// not shifted; offsetRect adds the cursor inside the composed text.
int CodeField::layoutPosition(const Row &row, const Segment &segment, qsizetype offset) const
{
    int position = int(offset - segment.start) + segment.pad;
    if (offset > m_caret && preeditIn(row, segment))
        position += int(m_preedit.size());
    return position;
}

// Inverse of layoutPosition: position 12 in that example gives 107 again. Positions inside the
// composed text fall back to the caret, and those in the pad to the segment's start.
qsizetype CodeField::offsetFromLayout(const Row &row, const Segment &segment, int position) const
{
    qsizetype unit = qsizetype(position) - segment.pad;
    if (preeditIn(row, segment)) {
        const qsizetype caret = m_caret - segment.start;
        if (unit > caret)
            unit = std::max(caret, unit - m_preedit.size());
    }
    return segment.start + std::clamp<qsizetype>(unit, 0, segment.end - segment.start);
}

qreal CodeField::xOf(const Row &row, qsizetype offset) const
{
    const Segment segment = segmentAround(row, offset);
    QTextLayout layout;
    layOut(layout, row, segment, false);
    const QTextLine line = layout.lineAt(0);
    return segment.x + line.cursorToX(layoutPosition(row, segment, offset));
}

// Takes x from the start of the text, not of the viewport; offsetAt removes the left inset and
// adds the horizontal scroll beforehand.
qsizetype CodeField::offsetAtX(const Row &row, qreal x) const
{
    const Segment segment = segmentFor(row, x - textWidth(), x + textWidth());
    QTextLayout layout;
    layOut(layout, row, segment, false);
    const QTextLine line = layout.lineAt(0);
    return offsetFromLayout(row, segment, line.xToCursor(x - segment.x));
}

qsizetype CodeField::offsetAt(const QPoint &point) const
{
    const QList<Row> rows = visibleRows();
    if (rows.isEmpty())
        return 0;
    const int lh = lineHeight();
    // A point below the last row counts as being on it, and one above the first row matches the
    // first test.
    const Row *hit = &rows.last();
    for (const Row &row : rows) {
        if (point.y() < row.y + lh) {
            hit = &row;
            break;
        }
    }
    return offsetAtX(*hit, point.x() - textLeft() + scrollX());
}

QRect CodeField::offsetRect(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_length);
    const RowPos pos = rowPosOf(offset);
    // Offsets outside the view still get a rectangle: one row above the top, or at most fullRows()
    // + 2 rows down, without counting the real distance.
    qsizetype distance = rowsFromTop(pos, fullRows() + 1);
    if (distance < 0)
        distance = -1;
    const Row row = rowAt(pos);
    const Segment segment = segmentAround(row, offset);
    QTextLayout layout;
    layOut(layout, row, segment, false);
    int position = layoutPosition(row, segment, offset);
    if (offset == m_caret && preeditIn(row, segment))
        position += m_preeditCursor;
    const qreal x = textLeft() - scrollX() + segment.x + layout.lineAt(0).cursorToX(position);
    const int y = textTop() + int(distance) * lineHeight();
    return QRect(int(std::floor(x)), y, 1, lineHeight());
}

QRect CodeField::caretRect() const
{
    return offsetRect(m_caret);
}

QList<CodeField::GutterLine> CodeField::visibleLineNumbers() const
{
    QList<GutterLine> lines;
    if (m_length == 0)
        return lines;
    const QList<Row> rows = visibleRows();
    // The caret's line only matters when it is on screen (and then it is counted).
    const bool caretShown = !rows.isEmpty() && m_caret >= rows.first().start && m_caret <= rows.last().end;
    const qsizetype caretLine = caretShown ? m_doc->lineAt(m_caret) : -1;
    const int half = lineHeight() / 2;
    for (const Row &row : rows) {
        // Continuation rows get no number, so a view that starts in the middle of a wrapped line
        // shows its first number at the next line.
        if (row.index == 0)
            lines.append({row.line + 1, row.y + half, row.line == caretLine});
    }
    return lines;
}

// Where the text stops in the viewport: below the last row if the end of the text is shown,
// otherwise the full height.
qreal CodeField::textBottom() const
{
    const QList<Row> rows = visibleRows();
    if (rows.isEmpty())
        return 0;
    const Row &last = rows.last();
    const bool endShown = last.end == m_length;
    return endShown ? last.y + lineHeight() : viewport()->height();
}

void CodeField::noteWidth(qreal width)
{
    if (m_wrap || width <= m_widest)
        return;
    // The widest width only grows here, so the horizontal range does not shrink as wide rows
    // scroll away.
    m_widest = width;
    // Not while painting: a new scroll bar resizes the viewport.
    QTimer::singleShot(0, this, &CodeField::updateScrollRange);
}

} // namespace dexaro
