/*
 * Keeps a text as a row of stretches of shared buffers, grouped into runs, and answers offset and
 * break queries over it. Edits go through replace(), which gathers the pieces around the edited
 * range, settles their joins, packs them into fresh runs and renews the running sums. Readers
 * bisect those sums to find a run and then walk its pieces. A long piece whose buffer is still
 * being indexed stays uncounted until countPieces() picks it up; meanwhile break queries answer -1
 * where they would depend on it.
 */
#include "ui/kit/editor/document/PieceTable.h"

#include "core/io/HugePageAdvice.h"

#include <algorithm>
#include <cstring>

namespace dexaro::textdoc {
namespace {

constexpr char16_t lf = u'\n';
constexpr char16_t cr = u'\r';

// A piece taken whole keeps its counts. A real cut is counted afresh, since the counts of a piece
// do not tell on which side of the cut its breaks lie.
Piece subPiece(const Piece &piece, qsizetype offset, qsizetype length)
{
    if (offset == 0 && length == piece.length)
        return piece;
    Piece part{piece.buffer, piece.start + offset, length, {}, false};
    PieceTable::countPiece(part);
    return part;
}

bool joinable(const Piece &left, const Piece &right)
{
    return left.buffer == right.buffer && left.start + left.length == right.start;
}

// Keeps the boundary before `at` free of a CR|LF split, and merges pieces
// that continue each other (typing grows one piece instead of many).
void settleJoin(Pieces &pieces, std::size_t at, const std::function<Piece(QStringView)> &scratch)
{
    // There is no join before the first piece or after the last, so callers may pass either end.
    if (at == 0 || at >= pieces.size())
        return;
    Piece &left = pieces[at - 1];
    Piece &right = pieces[at];
    // For example "a\r" and "\nb" become "a", "\r\n" and "b". No new split can arise, because the
    // pair itself begins with CR and ends with LF.
    if (left.last() == cr && right.first() == lf) {
        // The pair moves into a piece of its own; its halves leave the neighbours.
        Piece newLeft = subPiece(left, 0, left.length - 1);
        Piece newRight = subPiece(right, 1, right.length - 1);
        Pieces middle;
        // A half that held nothing but its CR or LF is dropped: first() and last() read a unit, so
        // an empty piece must not enter the table.
        if (newLeft.length > 0)
            middle.push_back(std::move(newLeft));
        middle.push_back(scratch(u"\r\n"));
        if (newRight.length > 0)
            middle.push_back(std::move(newRight));
        pieces.erase(pieces.begin() + qsizetype(at) - 1, pieces.begin() + qsizetype(at) + 1);
        pieces.insert(pieces.begin() + qsizetype(at) - 1, middle.begin(), middle.end());
        return;
    }
    if (joinable(left, right)) {
        left.length += right.length;
        // Adding is exact because a CR|LF join has already returned above, so no break spans the
        // two parts. If either part is uncounted, the merged piece is tried as a whole.
        if (left.counted && right.counted)
            left.breaks += right.breaks;
        else
            PieceTable::countPiece(left);
        pieces.erase(pieces.begin() + qsizetype(at));
    }
}

} // namespace

// A piece of up to 2048 units is scanned directly and needs no index; a longer one is counted only
// if the index of its buffer reaches its end. Otherwise its breaks are left at zero, which keeps
// them out of the sums.
void PieceTable::countPiece(Piece &piece)
{
    const TextBuffer &buffer = *piece.buffer;
    const qsizetype end = piece.start + piece.length;
    piece.counted = piece.length <= 2 * TextBuffer::blockSize || end <= buffer.indexedUnits();
    piece.breaks = piece.counted ? buffer.pieceCounts(piece.start, end) : BreakCounts{};
}

RunPtr PieceTable::makeRun(Pieces pieces)
{
    auto run = std::make_shared<Run>();
    run->pieces = std::move(pieces);
    for (const Piece &piece : run->pieces) {
        run->length += piece.length;
        if (piece.counted)
            run->breaks += piece.breaks;
        else
            ++run->uncounted;
    }
    return run;
}

// Returns -1 only for an empty table. With starts 0, 10, 25 and length 40, offset 10 gives run 1,
// the run that begins there. Offset 40 gives the last run, because the final entry is left out of
// the search.
qsizetype PieceTable::runAt(qsizetype offset) const
{
    if (m_runs.empty())
        return -1;
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end() - 1, offset);
    return std::clamp<qsizetype>((it - m_starts.begin()) - 1, 0, qsizetype(m_runs.size()) - 1);
}

// Entries up to and including `fromRun` must already be right, as they are when the runs before it
// did not change. Lengths 10, 15 and 15 give starts 0, 10, 25 and 40.
void PieceTable::rebuildSums(qsizetype fromRun)
{
    const std::size_t runs = m_runs.size();
    fromRun = std::clamp<qsizetype>(fromRun, 0, qsizetype(runs));
    m_starts.resize(runs + 1);
    m_breaksUpTo.resize(runs + 1);
    if (fromRun == 0) {
        m_starts[0] = 0;
        m_breaksUpTo[0] = {};
    }
    for (std::size_t r = std::size_t(fromRun); r < runs; ++r) {
        m_starts[r + 1] = m_starts[r] + m_runs[r]->length;
        m_breaksUpTo[r + 1] = m_breaksUpTo[r] + m_runs[r]->breaks;
    }
    m_breaks = m_breaksUpTo[runs];
    m_uncounted = 0;
    // One past the last run means that all are counted. The scan covers every run, since an edit
    // may add or remove uncounted pieces and also shift the index of later runs.
    m_firstUncountedRun = qsizetype(runs);
    for (std::size_t r = 0; r < runs; ++r) {
        if (m_runs[r]->uncounted > 0) {
            m_firstUncountedRun = std::min(m_firstUncountedRun, qsizetype(r));
            m_uncounted += m_runs[r]->uncounted;
        }
    }
}

QChar PieceTable::at(qsizetype offset) const
{
    if (offset < 0 || offset >= length())
        return {};
    const qsizetype r = runAt(offset);
    qsizetype pos = m_starts[std::size_t(r)];
    for (const Piece &piece : m_runs[std::size_t(r)]->pieces) {
        if (offset < pos + piece.length)
            return QChar(piece.buffer->data()[piece.start + offset - pos]);
        pos += piece.length;
    }
    return {};
}

void PieceTable::forEachChunk(qsizetype from, qsizetype to,
                              const std::function<bool(QStringView)> &visit) const
{
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    // This also keeps an empty table from reaching runAt(), whose -1 would be a wild index.
    if (from == to)
        return;
    for (std::size_t r = std::size_t(runAt(from)); r < m_runs.size(); ++r) {
        qsizetype pos = m_starts[r];
        for (const Piece &piece : m_runs[r]->pieces) {
            const qsizetype begin = std::max(pos, from);
            const qsizetype end = std::min(pos + piece.length, to);
            if (begin < end && !visit(piece.view().sliced(begin - pos, end - begin)))
                return;
            pos += piece.length;
            if (pos >= to)
                return;
        }
    }
}

QString PieceTable::slice(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    // Asking for everything goes through flatten(), which may share the QString of the buffer
    // instead of copying it.
    if (from == 0 && to == length())
        return flatten();
    QString text(to - from, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    forEachChunk(from, to, [&out](QStringView chunk) {
        std::memcpy(out, chunk.utf16(), std::size_t(chunk.size()) * sizeof(char16_t));
        out += chunk.size();
        return true;
    });
    return text;
}

// The pointer refers to the QString inside the buffer, so it is good only while something keeps
// that buffer alive, such as this table left unedited.
const QString *PieceTable::wholeBuffer() const
{
    if (m_runs.size() != 1 || m_runs.front()->pieces.size() != 1)
        return nullptr;
    const Piece &piece = m_runs.front()->pieces.front();
    const QString *whole = piece.buffer->whole();
    return whole && piece.start == 0 && piece.length == whole->size() ? whole : nullptr;
}

QString PieceTable::flatten() const
{
    if (const QString *whole = wholeBuffer())
        return *whole;
    QString text(length(), Qt::Uninitialized);
    // The advice is given before the copy below first writes to the new memory, and only for texts
    // of at least four huge pages.
    if (text.size() * qsizetype(sizeof(QChar)) >= qsizetype(4 * hugePageSize))
        adviseHugePages(text.data(), std::size_t(text.size()) * sizeof(QChar));
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const RunPtr &run : m_runs) {
        for (const Piece &piece : run->pieces) {
            std::memcpy(out, piece.buffer->data() + piece.start,
                        std::size_t(piece.length) * sizeof(char16_t));
            out += piece.length;
        }
    }
    return text;
}

void PieceTable::replace(qsizetype from, qsizetype to, const Pieces &inserted, Pieces *removed,
                         const std::function<Piece(QStringView)> &scratch)
{
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    // The runs touched, widened by the neighbours of both ends so their joins can be settled.
    qsizetype firstRun = 0, lastRun = -1;
    if (!m_runs.empty()) {
        firstRun = runAt(from);
        lastRun = to > from ? runAt(to - 1) : firstRun;
        // At a run's edge the piece on the other side of the join lies in the next run. Without it
        // a CR there could stay apart from an LF that now follows it.
        if (firstRun > 0 && m_starts[std::size_t(firstRun)] == from)
            --firstRun;
        if (lastRun + 1 < qsizetype(m_runs.size()) && m_starts[std::size_t(lastRun) + 1] == to)
            ++lastRun;
    }
    Pieces left, right;
    qsizetype pos = m_runs.empty() ? 0 : m_starts[std::size_t(firstRun)];
    for (qsizetype r = firstRun; r <= lastRun; ++r) {
        for (const Piece &piece : m_runs[std::size_t(r)]->pieces) {
            const qsizetype end = pos + piece.length;
            // Each piece gives up to three parts. One covering 10 to 20, with 13 to 16 replaced,
            // leaves 3 units on the left, 3 removed and 4 on the right. With from == to nothing is
            // removed and the piece is just split.
            if (pos < from)
                left.push_back(subPiece(piece, 0, std::min(end, from) - pos));
            const qsizetype cutFrom = std::max(pos, from), cutTo = std::min(end, to);
            if (cutFrom < cutTo && removed)
                removed->push_back(subPiece(piece, cutFrom - pos, cutTo - cutFrom));
            if (end > to && end > from) {
                const qsizetype keep = std::max(pos, to);
                right.push_back(subPiece(piece, keep - pos, end - keep));
            }
            pos = end;
        }
    }
    Pieces pieces = std::move(left);
    const std::size_t leftJoin = pieces.size();
    pieces.insert(pieces.end(), inserted.begin(), inserted.end());
    const std::size_t rightJoin = pieces.size();
    pieces.insert(pieces.end(), std::make_move_iterator(right.begin()), std::make_move_iterator(right.end()));
    // Every join from the right end back to the left one, those between
    // inserted pieces too (an undo step may hold a CR and an LF apart).
    for (std::size_t at = rightJoin + 1; at-- > leftJoin;)
        settleJoin(pieces, at, scratch);

    // Cut into runs half full, so the next edits rarely split them again.
    std::vector<RunPtr> runs;
    const std::size_t per = maxRun / 2;
    // Rounded up, so a run gets at most 64 pieces: 150 pieces make 3 runs of 50. If the edit
    // leaves no pieces, no run is made and the table becomes empty.
    const std::size_t count = (pieces.size() + per - 1) / per;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t begin = pieces.size() * i / count, end = pieces.size() * (i + 1) / count;
        runs.push_back(makeRun(Pieces(std::make_move_iterator(pieces.begin() + qsizetype(begin)),
                                      std::make_move_iterator(pieces.begin() + qsizetype(end)))));
    }
    m_runs.erase(m_runs.begin() + firstRun, m_runs.begin() + (lastRun + 1));
    m_runs.insert(m_runs.begin() + firstRun, runs.begin(), runs.end());
    rebuildSums(firstRun);
}

bool PieceTable::countPieces()
{
    bool changed = false;
    for (RunPtr &run : m_runs) {
        if (run->uncounted == 0)
            continue;
        // Runs may be shared with snapshots, so the counting is done on a copy that then takes the
        // run's place in this table only.
        Pieces pieces = run->pieces;
        for (Piece &piece : pieces) {
            if (!piece.counted)
                countPiece(piece);
        }
        RunPtr counted = makeRun(std::move(pieces));
        changed = changed || counted->uncounted < run->uncounted;
        run = std::move(counted);
    }
    if (changed)
        rebuildSums(0);
    return changed;
}

qsizetype PieceTable::breakEnd(qint64 breaks) const
{
    if (breaks <= 0)
        return breaks == 0 ? 0 : -1;
    if (m_breaksUpTo.empty())
        return -1; // a table that never held text
    // The first run (among those counted throughout) whose breaks reach `breaks`.
    const auto begin = m_breaksUpTo.begin();
    // The entry of the first uncounted run is included, as it sums only counted runs before it;
    // later entries would miss breaks.
    const auto end = begin + m_firstUncountedRun + 1;
    const auto reach =
        std::lower_bound(begin, end, breaks, [](const BreakCounts &c, qint64 b) { return c.total() < b; });
    // With sums 0, 4, 9 and 12, break 6 first fits under 9, so it is the second break of run 1. If
    // no sum reaches it, only the first uncounted run can still hold it.
    const qsizetype r = reach == end ? m_firstUncountedRun : (reach - begin) - 1;
    if (r >= qsizetype(m_runs.size()))
        return -1;
    qint64 wanted = breaks - m_breaksUpTo[std::size_t(r)].total();
    qsizetype pos = m_starts[std::size_t(r)];
    for (const Piece &piece : m_runs[std::size_t(r)]->pieces) {
        const TextBuffer &buffer = *piece.buffer;
        if (piece.counted) {
            if (piece.breaks.total() >= wanted)
                return pos + buffer.pieceBreakEnd(piece.start, piece.start + piece.length, wanted) -
                       piece.start;
            wanted -= piece.breaks.total();
        } else {
            // Still being counted: look in its part already indexed. A CR
            // at the edge of that part may yet pair with an LF beyond it.
            const qsizetype known = std::min(piece.start + piece.length, buffer.indexedUnits());
            if (known <= piece.start)
                return -1;
            const qsizetype found = buffer.pieceBreakEnd(piece.start, known, wanted);
            // pieceBreakEnd() takes `known` for the end of the text and so counts a CR there as a
            // full break, which holds only if the piece ends there too.
            if (found < 0 ||
                (found == known && known < piece.start + piece.length && buffer.data()[known - 1] == cr))
                return -1;
            return pos + found - piece.start;
        }
        pos += piece.length;
    }
    return -1;
}

qint64 PieceTable::breaksBefore(qsizetype offset) const
{
    if (m_runs.empty() || offset <= 0)
        return 0;
    offset = std::min(offset, length());
    const qsizetype r = runAt(offset);
    // The first uncounted run itself may still answer, as long as the offset comes before its
    // uncounted part or within what is indexed.
    if (r > m_firstUncountedRun)
        return -1;
    qint64 breaks = m_breaksUpTo[std::size_t(r)].total();
    qsizetype pos = m_starts[std::size_t(r)];
    for (const Piece &piece : m_runs[std::size_t(r)]->pieces) {
        if (offset >= pos + piece.length) {
            if (!piece.counted)
                return -1;
            breaks += piece.breaks.total();
        } else {
            const TextBuffer &buffer = *piece.buffer;
            const qsizetype end = piece.start + offset - pos;
            // Up to 2048 units from the start of the piece are scanned directly, so a nearby
            // offset gets its answer even without an index.
            if (end - piece.start > 2 * TextBuffer::blockSize && end > buffer.indexedUnits())
                return -1;
            // The unit at `end` is inside the piece, so the buffer's view of a CR there is the document's.
            if (end - piece.start <= 2 * TextBuffer::blockSize)
                breaks += countBreaks(buffer.data(), buffer.size(), piece.start, end).total();
            else
                breaks += (buffer.countsBefore(end) - buffer.countsBefore(piece.start)).total();
            return breaks;
        }
        pos += piece.length;
    }
    return breaks;
}

double PieceTable::estimatedBreaks() const
{
    double breaks = double(m_breaks.total());
    for (const RunPtr &run : m_runs) {
        if (run->uncounted == 0)
            continue;
        for (const Piece &piece : run->pieces) {
            if (piece.counted)
                continue;
            // As dense as the part of its buffer counted so far.
            const TextBuffer &buffer = *piece.buffer;
            const qsizetype known = buffer.indexedBlocks() * TextBuffer::blockSize;
            // A piece of 1,000,000 units whose buffer shows 1,024 breaks in its first 65,536 units
            // adds 15,625. A buffer with no block indexed adds nothing, so the guess is then low.
            if (known > 0)
                breaks += double(piece.length) * double(buffer.countsBefore(known).total()) / double(known);
        }
    }
    return breaks;
}

std::vector<BufferPtr> PieceTable::uncountedBuffers() const
{
    std::vector<BufferPtr> buffers;
    for (const RunPtr &run : m_runs) {
        if (run->uncounted == 0)
            continue;
        for (const Piece &piece : run->pieces) {
            // Edits can cut one buffer into several uncounted pieces; it is listed once.
            if (!piece.counted && std::find(buffers.begin(), buffers.end(), piece.buffer) == buffers.end())
                buffers.push_back(piece.buffer);
        }
    }
    return buffers;
}

} // namespace dexaro::textdoc
