/*
 * Measures document lines on a character grid and caches where each one wraps into rows, plus
 * column checkpoints for long ones. Queries go through shape(), which returns the shared m_single
 * for a short line that fits, a cached entry, or a fresh measure(). Offsets inside a shape count
 * from the line start, while callers pass and receive absolute document offsets. A document must
 * be set before any query, and since the cache is keyed by line number, edited() has to follow
 * each text change.
 */
#include "ui/kit/editor/view/LineShapes.h"

#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/view/Columns.h"

#include <algorithm>

namespace dexaro {
namespace {

// Shapes kept at most; scrolling through a huge text starts afresh past it.
constexpr qsizetype maxShapes = 4096;

} // namespace

void LineShapes::setDocument(const TextDocument *doc)
{
    m_doc = doc;
    m_shapes.clear();
}

void LineShapes::setWrapColumns(int columns)
{
    if (columns == m_wrapColumns)
        return;
    m_wrapColumns = std::max(0, columns);
    m_shapes.clear();
}

const LineShapes::Shape &LineShapes::shape(qsizetype line)
{
    // The product is a worst case of tabWidth cells per unit: with a tabWidth of 4 and a wrap at
    // 80, 20 units skip measuring and 21 do not. The shared shape keeps columns at -1, so that
    // field says nothing about such lines.
    const qsizetype length = m_doc->lineEnd(line) - m_doc->lineStart(line);
    // A short line that cannot reach the wrap width is one row: nothing to measure.
    if (length <= longLine && (m_wrapColumns == 0 || length * columns::tabWidth <= m_wrapColumns))
        return m_single;
    const auto found = m_shapes.constFind(line);
    if (found != m_shapes.constEnd())
        return *found;
    // Clearing here, like a rehash on insert, ends the life of references returned earlier, so use
    // a shape before asking for another line's.
    if (m_shapes.size() >= maxShapes)
        m_shapes.clear();
    return *m_shapes.insert(line, measure(line));
}

int LineShapes::rowOf(qsizetype line, qsizetype offset)
{
    const Shape &s = shape(line);
    const qsizetype relative = offset - m_doc->lineStart(line);
    // The row is the last one starting at or before the offset: with starts 0, 80 and 160, offset
    // 79 gives row 0 and offset 80 gives row 1.
    const auto it = std::upper_bound(s.rowStarts.cbegin(), s.rowStarts.cend(), relative);
    return int(std::max<qsizetype>(0, (it - s.rowStarts.cbegin()) - 1));
}

LineShapes::Shape LineShapes::measure(qsizetype line) const
{
    const qsizetype start = m_doc->lineStart(line);
    const QString text = m_doc->slice(start, m_doc->lineEnd(line));
    const qsizetype n = text.size();
    const bool isLong = n > longLine;
    const int wrap = m_wrapColumns;

    Shape s;
    qint64 column = 0;    // on the unwrapped line
    qint64 rowColumn = 0; // inside the current row
    qsizetype rowStart = 0;
    qsizetype lastSpaceEnd = -1;
    qsizetype nextCheckpoint = 0;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < n;) {
        // The test is >= because a surrogate pair can step over the exact stride: a pair at 1023
        // puts the checkpoint at 1025 and the next one at 2049 or later.
        if (isLong && i >= nextCheckpoint) {
            s.checkOffsets.append(qint32(i));
            s.checkColumns.append(column);
            nextCheckpoint = i + checkpointStride;
        }
        if (units[i] > 0x20 && units[i] < 0x7F) {
            // A run of printable ASCII: one cell each, no break opportunity
            // inside; it is placed in whole row-sized steps.
            const qsizetype limit = isLong ? std::min(n, nextCheckpoint) : n;
            // On a long line the run also stops at the next checkpoint, so the column there gets
            // recorded.
            qsizetype end = i + 1;
            while (end < limit && units[end] > 0x20 && units[end] < 0x7F)
                ++end;
            for (qsizetype at = i; wrap > 0 && at < end;) {
                const qint64 room = wrap - rowColumn;
                const qsizetype unitsRoom = longestRow - (at - rowStart);
                if ((room <= 0 && rowColumn > 0) || unitsRoom <= 0) {
                    // Cut after the row's last space, or right here when it has none. With wrap
                    // 10, "hello worldly" fills the row at offset 10, cuts at 6, and "worl" is
                    // carried over as 4 cells of the new row.
                    const qsizetype cut = lastSpaceEnd > rowStart ? lastSpaceEnd : at;
                    s.rowStarts.append(qint32(cut));
                    rowStart = cut;
                    lastSpaceEnd = -1;
                    rowColumn = columns::advanceOver(QStringView(text).mid(cut, at - cut), 0);
                    continue;
                }
                // Taking at least one unit keeps the loop moving.
                const qsizetype take =
                    std::min<qsizetype>(end - at, std::max<qint64>(1, std::min<qint64>(room, unitsRoom)));
                rowColumn += take;
                at += take;
            }
            column += end - i;
            i = end;
            continue;
        }
        int size = 1;
        const char32_t c = columns::codePointAt(text, i, &size);
        if (wrap > 0) {
            qint64 after = columns::advance(c, rowColumn);
            // The first character of a row stays even if it is wider than the wrap, and one that
            // adds no cells, such as a combining mark, does not overflow a row.
            const bool full = after > wrap && rowColumn > 0 && after > rowColumn;
            if ((full || i - rowStart >= longestRow) && columns::isSafeCut(text, i)) {
                // Break after the last space of the row when there is one.
                const qsizetype cut = lastSpaceEnd > rowStart ? lastSpaceEnd : i;
                s.rowStarts.append(qint32(cut));
                rowStart = cut;
                lastSpaceEnd = -1;
                rowColumn = columns::advanceOver(QStringView(text).mid(cut, i - cut), 0);
                after = columns::advance(c, rowColumn);
            }
            rowColumn = after;
            if (c == u' ' || c == u'\t')
                lastSpaceEnd = i + size;
        }
        column = columns::advance(c, column);
        i += size;
    }
    s.columns = column;
    return s;
}

qint64 LineShapes::columnAt(qsizetype line, qsizetype offset)
{
    const qsizetype start = m_doc->lineStart(line);
    const Shape &s = shape(line);
    qsizetype from = 0;
    qint64 column = 0;
    if (!s.checkOffsets.isEmpty()) {
        // Measuring starts at the last checkpoint not past the offset, so with checkpoints at 0,
        // 1024 and 2048, offset 3000 needs only 952 units.
        const auto it = std::upper_bound(s.checkOffsets.cbegin(), s.checkOffsets.cend(), offset - start);
        const qsizetype k = std::max<qsizetype>(0, (it - s.checkOffsets.cbegin()) - 1);
        from = s.checkOffsets[k];
        column = s.checkColumns[k];
    }
    return columns::advanceOver(m_doc->slice(start + from, offset), column);
}

qsizetype LineShapes::offsetAtColumn(qsizetype line, qint64 column)
{
    const qsizetype start = m_doc->lineStart(line);
    const qsizetype end = m_doc->lineEnd(line);
    const Shape &s = shape(line);
    qsizetype at = 0;
    qint64 reached = 0;
    qsizetype stop = end - start;
    if (!s.checkColumns.isEmpty()) {
        const auto it = std::upper_bound(s.checkColumns.cbegin(), s.checkColumns.cend(), column);
        const qsizetype k = std::max<qsizetype>(0, (it - s.checkColumns.cbegin()) - 1);
        at = s.checkOffsets[k];
        reached = s.checkColumns[k];
        if (k + 1 < s.checkOffsets.size())
            stop = s.checkOffsets[k + 1] + 2; // a pair may straddle the next checkpoint
    }
    const QString text = m_doc->slice(start + at, std::min(end, start + stop));
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = columns::codePointAt(text, i, &units);
        const qint64 after = columns::advance(c, reached);
        // This character covers the wanted column, so its start is the answer. Characters that add
        // no cells are passed over, and a column beyond the text ends at the line end.
        if (after > column)
            return start + at + i;
        reached = after;
        i += units;
    }
    return start + at + text.size();
}

void LineShapes::edited(qsizetype firstLine, qsizetype lastOldLine, qsizetype lineDelta)
{
    if (m_shapes.isEmpty())
        return;
    QHash<qsizetype, Shape> kept;
    kept.reserve(m_shapes.size());
    for (auto it = m_shapes.begin(); it != m_shapes.end(); ++it) {
        if (it.key() < firstLine)
            kept.insert(it.key(), std::move(it.value()));
        else if (it.key() > lastOldLine)
            kept.insert(it.key() + lineDelta, std::move(it.value()));
    }
    m_shapes.swap(kept);
}

} // namespace dexaro
