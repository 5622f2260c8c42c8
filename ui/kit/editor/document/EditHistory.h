#pragma once

#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/document/PieceTable.h"

#include <deque>

namespace dexaro::textdoc {

// One undo step: [from, from + insertedLength) now holds `inserted` where
// `removed` was. Both are pieces of the buffers, so undoing a huge paste or
// a cleared text copies nothing.
struct EditStep
{
    qsizetype from = 0;
    Pieces removed;
    Pieces inserted;
    qsizetype removedLength = 0;
    qsizetype insertedLength = 0;
    EditKind kind = EditKind::other;
};

// The undo and redo stacks. Typing joins the open step until a word ends,
// deleting joins it while it goes on at the same place; any other edit is a
// step of its own. Old steps are dropped when there are too many of them or
// when they alone keep too much removed text alive.
class EditHistory
{
public:
    static constexpr std::size_t maxSteps = 1000;
    // Removed text kept for old steps; the newest step is always kept.
    static constexpr qsizetype maxRemovedUnits = 32 * 1024 * 1024;

    void record(qsizetype from, Pieces removed, qsizetype removedLength, Pieces inserted,
                qsizetype insertedLength, EditKind kind);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    EditStep takeUndo();
    EditStep takeRedo();
    void pushUndone(EditStep step) { m_redo.push_back(std::move(step)); }
    void pushRedone(EditStep step) { m_undo.push_back(std::move(step)); }
    void close() { m_open = false; }
    void clear();
    bool hasRedo() const { return !m_redo.empty(); }

private:
    void trim();

    std::deque<EditStep> m_undo;
    std::deque<EditStep> m_redo;
    bool m_open = false;
};

} // namespace dexaro::textdoc
