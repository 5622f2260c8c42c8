/*
 * Keeps edits as steps on an undo and a redo stack, each holding the pieces removed and inserted
 * at an offset. Consecutive typing or deleting grows the newest step while it is open, so one undo
 * reverts a run of keystrokes. Taking a step or clearing closes it.
 */
#include "ui/kit/editor/document/EditHistory.h"

namespace dexaro::textdoc {
namespace {

// Tests the text already in the step, so a space joins the word before it: typing "ab c" gives the
// steps "ab " and "c".
bool endsWord(const Pieces &typed)
{
    if (typed.empty())
        return false;
    const QChar last(typed.back().last());
    return !last.isLetterOrNumber() && last != u'_';
}

void appendPieces(Pieces &to, const Pieces &more)
{
    for (const Piece &piece : more) {
        // Pieces that adjoin in the same buffer become one, so a long run of typing need not add a
        // piece per keystroke.
        if (!to.empty() && to.back().buffer == piece.buffer &&
            to.back().start + to.back().length == piece.start) {
            to.back().length += piece.length;
            to.back().counted = false; // counted again when it goes back into the text
        } else {
            to.push_back(piece);
        }
    }
}

} // namespace

void EditHistory::record(qsizetype from, Pieces removed, qsizetype removedLength, Pieces inserted,
                         qsizetype insertedLength, EditKind kind)
{
    // A new edit makes the undone steps stale, as their offsets fit the text before it.
    m_redo.clear();
    EditStep *last = m_open && !m_undo.empty() ? &m_undo.back() : nullptr;
    if (last && kind == EditKind::typing && last->kind == kind && removedLength == 0 &&
        from == last->from + last->insertedLength && !endsWord(last->inserted)) {
        appendPieces(last->inserted, inserted);
        last->insertedLength += insertedLength;
    } else if (last && kind == EditKind::deleting && last->kind == kind && insertedLength == 0 &&
               last->insertedLength == 0 && from + removedLength == last->from) {
        // Backspace: what went before comes first.
        Pieces joined = std::move(removed);
        // Backspacing at 4 and then 3 meets the test as 3 + 1 = 4, and the step then starts at 3.
        appendPieces(joined, last->removed);
        last->removed = std::move(joined);
        last->removedLength += removedLength;
        last->from = from;
    } else if (last && kind == EditKind::deleting && last->kind == kind && insertedLength == 0 &&
               last->insertedLength == 0 && from == last->from) {
        // Delete: what went after comes last.
        appendPieces(last->removed, removed);
        last->removedLength += removedLength;
    } else {
        m_undo.push_back(
            {from, std::move(removed), std::move(inserted), removedLength, insertedLength, kind});
    }
    // An edit of kind `other` stays a step of its own, since nothing may join it.
    m_open = kind != EditKind::other;
    trim();
}

void EditHistory::trim()
{
    while (m_undo.size() > maxSteps)
        m_undo.pop_front();
    qsizetype kept = 0;
    for (const EditStep &step : m_undo)
        kept += step.removedLength;
    // The newest step is left out of the sum and never dropped, however large. With a limit of 100
    // and steps removing 60, 50 and 500 units, 110 is too much, so the oldest goes.
    while (m_undo.size() > 1 && kept - m_undo.back().removedLength > maxRemovedUnits) {
        kept -= m_undo.front().removedLength;
        m_undo.pop_front();
    }
}

EditStep EditHistory::takeUndo()
{
    // The stack must not be empty here. Closing the step afterwards keeps the next edit from
    // merging into an older one.
    EditStep step = std::move(m_undo.back());
    m_undo.pop_back();
    m_open = false;
    return step;
}

EditStep EditHistory::takeRedo()
{
    EditStep step = std::move(m_redo.back());
    m_redo.pop_back();
    m_open = false;
    return step;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
}

} // namespace dexaro::textdoc
