/*
 * Keeps a text as pieces of shared buffers and serves edits, reads, line queries and undo from
 * that one table. Edits end in Impl::put(), which swaps pieces and raises the revision; replace()
 * also hands the pieces to the history, from where undo() and redo() put them back. The flat text
 * and the snapshot table remember the revision they were made for, so an edit makes both stale by
 * itself. lineCount(), lineStart(), lineEnd() and lineAt() block for the counting workers only
 * when the table cannot answer yet. contentsChange() goes out once table and history are both up
 * to date.
 */
#include "ui/kit/editor/TextDocument.h"

#include "ui/kit/editor/document/EditHistory.h"
#include "ui/kit/editor/document/LineCounter.h"
#include "ui/kit/editor/document/PieceTable.h"

#include <algorithm>

namespace dexaro {

using namespace textdoc;

namespace {

// Inserts at least this long keep their own QString instead of a copy.
constexpr qsizetype sharedInsertMinimum = 16 * 1024;
constexpr qsizetype chunkCapacity = 64 * 1024;

} // namespace

struct TextDocument::Impl
{
    PieceTable table;
    EditHistory history;
    LineCounter *counter = nullptr;
    // Replaced by a new one when full; pieces cut from the old chunk hold their own pointer to it.
    BufferPtr chunk; // where typed text goes
    quint64 revision = 0;
    // False while lineIndexCompleted() is still owed for a buffer that arrived uncounted.
    bool completeAnnounced = true;
    // text() and snapshot(), kept until the next edit.
    QString flat;
    // Differs from the starting revision 0, so the first text() call flattens instead of returning
    // the empty cache as valid.
    quint64 flatRevision = ~quint64(0);
    std::shared_ptr<const PieceTable> shared;
    quint64 sharedRevision = ~quint64(0);

    Piece append(QStringView text)
    {
        // A piece lies in a single buffer, so text that does not fit the room left opens a new
        // chunk. One longer than chunkCapacity gets a chunk of its own size.
        if (!chunk || chunk->room() < text.size())
            chunk = TextBuffer::chunk(std::max(chunkCapacity, text.size()));
        Piece piece{chunk, chunk->append(text), text.size(), {}, false};
        PieceTable::countPiece(piece);
        return piece;
    }

    // Text of 16,383 units is copied into the chunk; from 16,384 on, it is wrapped whole. Wrapping
    // may leave the piece uncounted, and then the completion signal is owed again.
    Pieces piecesOf(const QString &text)
    {
        if (text.isEmpty())
            return {};
        if (text.size() < sharedInsertMinimum)
            return {append(text)};
        Piece piece{counter->wrap(text), 0, text.size(), {}, false};
        PieceTable::countPiece(piece);
        if (!piece.counted)
            completeAnnounced = false;
        return {piece};
    }

    // The one place where the text changes. `inserted` is taken by value because callers keep
    // their pieces for the history. With a null `removed` the replaced pieces are not handed back.
    void put(qsizetype from, qsizetype to, Pieces inserted, Pieces *removed)
    {
        // Pieces coming back from the history may have been stored before their buffer was
        // counted, so they get another chance here.
        for (Piece &piece : inserted) {
            if (!piece.counted)
                PieceTable::countPiece(piece);
        }
        table.replace(from, to, inserted, removed, [this](QStringView text) { return append(text); });
        ++revision;
        // Frees the memory at once; what makes the cache stale is the new revision.
        flat.clear();
    }

    // Lets a reader that needs every break wait for the workers.
    void countAll()
    {
        // Leaves completeAnnounced alone, so announcing completion stays with the handler of
        // LineCounter::counted.
        if (table.isCounted())
            return;
        counter->finishAll();
        table.countPieces();
    }
};

TextDocument::TextDocument(QObject *parent)
    : QObject(parent)
    , d(new Impl)
{
    // A child of the document, so QObject deletes it; Impl only points to it.
    d->counter = new LineCounter(this);
    connect(d->counter, &LineCounter::counted, this, [this] {
        d->table.countPieces();
        // The counter can report while other parts are still open. The signal waits until the
        // table is fully counted and no work is left, and the flag keeps it to one per
        // announcement owed.
        if (d->table.isCounted() && !d->counter->isBusy() && !d->completeAnnounced) {
            d->completeAnnounced = true;
            emit lineIndexCompleted();
        }
    });
}

TextDocument::~TextDocument()
{
    delete d;
}

qsizetype TextDocument::length() const
{
    return d->table.length();
}

// The reference points into the cache, which the next edit clears, so a caller that needs the text
// longer must copy it.
const QString &TextDocument::text() const
{
    if (d->flatRevision != d->revision) {
        d->flat = d->table.flatten();
        d->flatRevision = d->revision;
    }
    return d->flat;
}

QString TextDocument::slice(qsizetype from, qsizetype to) const
{
    return d->table.slice(from, to);
}

QChar TextDocument::at(qsizetype offset) const
{
    return d->table.at(offset);
}

void TextDocument::forEachChunk(qsizetype from, qsizetype to,
                                const std::function<bool(QStringView)> &visit) const
{
    d->table.forEachChunk(from, to, visit);
}

bool TextDocument::sameText(QStringView text) const
{
    // With equal lengths checked first, the slice of `text` matching a chunk is never cut short.
    // Two empty texts visit no chunk and compare equal.
    if (length() != text.size())
        return false;
    bool same = true;
    qsizetype at = 0;
    forEachChunk(0, length(), [&](QStringView chunk) {
        same = chunk == text.mid(at, chunk.size());
        at += chunk.size();
        return same;
    });
    return same;
}

bool TextDocument::sameText(const TextSnapshot &snapshot) const
{
    if (revision() == snapshot.revision())
        return true;
    if (length() != snapshot.length())
        return false;
    bool same = true;
    qsizetype at = 0;
    // The two texts may be cut into pieces at different places, so each chunk here is checked
    // against the parts the snapshot yields for the same range. A mismatch leaves `same` false,
    // which stops both loops.
    forEachChunk(0, length(), [&](QStringView chunk) {
        qsizetype inChunk = 0;
        snapshot.forEachChunk(at, at + chunk.size(), [&](QStringView part) {
            same = part == chunk.mid(inChunk, part.size());
            inChunk += part.size();
            return same;
        });
        at += chunk.size();
        return same;
    });
    return same;
}

TextSnapshot TextDocument::snapshot() const
{
    // The table is copied once per revision, and further snapshots of the same revision share that
    // copy. The revision travels along, so a result worked out elsewhere can be matched to the
    // text it came from.
    if (d->sharedRevision != d->revision) {
        d->shared = std::make_shared<const PieceTable>(d->table);
        d->sharedRevision = d->revision;
    }
    return TextSnapshot(d->shared, d->revision);
}

qsizetype TextDocument::lineCount() const
{
    d->countAll();
    return d->table.breaks().total() + 1;
}

bool TextDocument::isLineIndexComplete() const
{
    return d->table.isCounted();
}

qsizetype TextDocument::estimatedLineCount() const
{
    if (d->table.isCounted())
        return d->table.breaks().total() + 1;
    return qsizetype(d->table.estimatedBreaks()) + 1;
}

qsizetype TextDocument::lineStart(qsizetype line) const
{
    if (line <= 0)
        return 0;
    qsizetype start = d->table.breakEnd(line);
    if (start < 0 && !d->table.isCounted()) {
        d->countAll();
        start = d->table.breakEnd(line);
    }
    // A line beyond the last one gets the end of the last break, where the last line starts.
    return start >= 0 ? start : d->table.breakEnd(d->table.breaks().total());
}

qsizetype TextDocument::lineEnd(qsizetype line) const
{
    line = std::max<qsizetype>(line, 0);
    qsizetype next = d->table.breakEnd(line + 1);
    if (next < 0 && !d->table.isCounted()) {
        d->countAll();
        next = d->table.breakEnd(line + 1);
    }
    if (next < 0)
        return length(); // the last line
    // Step back over the break: LF, CR, or a CRLF pair.
    if (at(next - 1) == u'\n' && next >= 2 && at(next - 2) == u'\r')
        return next - 2;
    return next - 1;
}

qsizetype TextDocument::lineAt(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, length());
    // The number of breaks before an offset is its 0-based line: in "a\nb" offset 1 gives 0 and
    // offset 2 gives 1. A negative number means the count does not reach that far yet.
    qint64 breaks = d->table.breaksBefore(offset);
    if (breaks < 0) {
        d->countAll();
        breaks = d->table.breaksBefore(offset);
    }
    return qsizetype(breaks);
}

LineEnding TextDocument::lineEnding() const
{
    const BreakCounts breaks = d->table.breaks();
    const int kinds = (breaks.lf > 0) + (breaks.crlf > 0) + (breaks.cr > 0);
    if (kinds == 0)
        return LineEnding::none;
    if (kinds > 1)
        return LineEnding::mixed;
    return breaks.lf ? LineEnding::lf : breaks.crlf ? LineEnding::crlf : LineEnding::cr;
}

QString TextDocument::newline() const
{
    const BreakCounts breaks = d->table.breaks();
    // LF wins its ties and CRLF wins over CR: 2 LF and 2 CRLF give LF, while 3 CRLF, 3 CR and 1 LF
    // give CRLF.
    if (breaks.crlf > breaks.lf && breaks.crlf >= breaks.cr)
        return QStringLiteral("\r\n");
    if (breaks.cr > breaks.lf && breaks.cr > breaks.crlf)
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

// Works in two passes: the first finds the stretch that holds breaks of another kind, the second
// rebuilds just that stretch, so the text around it keeps its pieces.
void TextDocument::convertLineEndings(LineEnding kind)
{
    if (kind != LineEnding::lf && kind != LineEnding::crlf && kind != LineEnding::cr)
        return;
    const QStringView wanted = kind == LineEnding::lf ? u"\n" : kind == LineEnding::crlf ? u"\r\n" : u"\r";
    // Only the stretch from the first break to change to the last one is replaced.
    qsizetype first = -1, last = -1;
    const auto mark = [&](qsizetype start, qsizetype end, LineEnding found) {
        if (found != kind) {
            first = first < 0 ? start : first;
            last = end;
        }
    };
    qsizetype pos = 0;
    qsizetype pendingCr = -1; // a CR whose kind the next unit decides
    forEachChunk(0, length(), [&](QStringView chunk) {
        for (const QChar unit : chunk) {
            // A CR stays pending across chunk borders. In "a\r\nb" the LF at 2 settles it and
            // marks [1, 3). If no LF follows, the CR is marked alone and the current unit is still
            // examined below, as it may be a CR itself.
            if (pendingCr >= 0) {
                const bool pair = unit == u'\n';
                mark(pendingCr, pair ? pos + 1 : pendingCr + 1, pair ? LineEnding::crlf : LineEnding::cr);
                pendingCr = -1;
                if (pair) {
                    ++pos;
                    continue;
                }
            }
            if (unit == u'\r')
                pendingCr = pos;
            else if (unit == u'\n')
                mark(pos, pos + 1, LineEnding::lf);
            ++pos;
        }
        return true;
    });
    if (pendingCr >= 0)
        mark(pendingCr, pendingCr + 1, LineEnding::cr);
    // No break differs from `kind`, so neither the revision nor the undo history changes.
    if (first < 0)
        return;
    // Copied run by run between the breaks, each break written anew.
    QString converted;
    // Only a hint: 100 units converted to CRLF reserve 150, and the string grows if that is too
    // little.
    converted.reserve(last - first + (kind == LineEnding::crlf ? (last - first) / 2 : 0));
    bool afterCr = false;
    forEachChunk(first, last, [&](QStringView chunk) {
        qsizetype run = 0;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const QChar unit = chunk[i];
            if (afterCr && unit == u'\n') { // the LF of a pair already written
                afterCr = false;
                run = i + 1;
                continue;
            }
            afterCr = unit == u'\r';
            if (unit == u'\r' || unit == u'\n') {
                converted += chunk.sliced(run, i - run);
                converted += wanted;
                run = i + 1;
            }
        }
        converted += chunk.sliced(run);
        return true;
    });
    // Closed before and after, so that the conversion joins neither the edit before it nor the one
    // after it.
    closeUndoStep();
    replace(first, last, converted);
    closeUndoStep();
}

void TextDocument::replace(qsizetype from, qsizetype to, const QString &with, EditKind kind)
{
    from = std::clamp<qsizetype>(from, 0, length());
    // Clamped against the new `from`, so a reversed range becomes a plain insertion at `from`.
    to = std::clamp<qsizetype>(to, from, length());
    if (from == to && with.isEmpty())
        return;
    Pieces inserted = d->piecesOf(with);
    Pieces removed;
    d->put(from, to, inserted, &removed);
    // Asked before record(), because a new edit ends what could be redone.
    const bool hadRedo = d->history.hasRedo();
    d->history.record(from, std::move(removed), to - from, std::move(inserted), with.size(), kind);
    emit contentsChange(from, to - from, with.size());
    emit undoAvailable(true);
    if (hadRedo)
        emit redoAvailable(false);
}

void TextDocument::setText(const QString &text, bool keepHistory)
{
    if (keepHistory) {
        closeUndoStep();
        replace(0, length(), text);
        closeUndoStep();
        return;
    }
    // Cleared while the old text is still in place. Unlike replace(), this path raises the
    // revision and emits contentsChange() even when empty text replaces empty text.
    clearHistory();
    const qsizetype removed = length();
    d->put(0, removed, d->piecesOf(text), nullptr);
    d->chunk.reset(); // the old text's chunks go with it
    emit contentsChange(0, removed, text.size());
}

bool TextDocument::canUndo() const
{
    return d->history.canUndo();
}

bool TextDocument::canRedo() const
{
    return d->history.canRedo();
}

UndoResult TextDocument::undo()
{
    if (!d->history.canUndo())
        return {};
    EditStep step = d->history.takeUndo();
    // If "cat" at 10 had become "horse", [10, 15) gets the old pieces back, contentsChange(10, 5,
    // 3) follows, and the result selects 10 to 13. The pieces are copied so that the step stays
    // whole for redo().
    d->put(step.from, step.from + step.insertedLength, step.removed, nullptr);
    const qsizetype from = step.from, removed = step.removedLength, inserted = step.insertedLength;
    d->history.pushUndone(std::move(step));
    emit contentsChange(from, inserted, removed);
    emit undoAvailable(canUndo());
    emit redoAvailable(true);
    return {true, from, from + removed};
}

UndoResult TextDocument::redo()
{
    if (!d->history.canRedo())
        return {};
    EditStep step = d->history.takeRedo();
    d->put(step.from, step.from + step.removedLength, step.inserted, nullptr);
    // Read before the step is moved away. In the example of undo(), the caret ends at 15 with
    // nothing selected.
    const qsizetype from = step.from, removed = step.removedLength, inserted = step.insertedLength;
    d->history.pushRedone(std::move(step));
    emit contentsChange(from, removed, inserted);
    emit undoAvailable(true);
    emit redoAvailable(canRedo());
    return {true, from + inserted, from + inserted};
}

void TextDocument::closeUndoStep()
{
    d->history.close();
}

void TextDocument::clearHistory()
{
    d->history.clear();
    emit undoAvailable(false);
    emit redoAvailable(false);
}

quint64 TextDocument::revision() const
{
    return d->revision;
}

} // namespace dexaro
