// CodeField: keyboard, mouse and input methods.

#include "ui/kit/editor/CodeField.h"

#include "ui/kit/components/DragScroll.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/view/TextMotion.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>

namespace dexaro {
namespace {

// Units of text offered to an input method on each side of the caret.
constexpr qsizetype surroundingLimit = 1000;
// Selections longer than this are not handed to an input method.
constexpr qsizetype imeSelectionLimit = 100000;
// Wheel notches of 120 scroll three rows.
constexpr int wheelUnitsPerRow = 40;
// Milliseconds between two scroll steps while a drag is held outside the viewport, so 20 steps a
// second.
constexpr int autoScrollInterval = 50;

// Control must be the only modifier, apart from the keypad flag: Ctrl+Shift+F does not count as
// Ctrl+F.
bool isCtrlKey(const QKeyEvent *event, Qt::Key key)
{
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Text a key press types: printable, and not a shortcut (AltGr, which
// arrives as Ctrl+Alt on some systems, still types).
bool isTyping(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return false;
    if (mods & Qt::MetaModifier)
        return false;
    // Enter, Tab and Backspace also carry text, but as control codes such as 0x0D or 0x08. They
    // are turned down here and handled by key code in handleEditing.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// Keys the editor handles itself even where the window has a shortcut.
bool isEditorKey(const QKeyEvent *event)
{
    static const QKeySequence::StandardKey standard[] = {
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::SelectAll,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
    };
    for (const QKeySequence::StandardKey key : standard) {
        if (event->matches(key))
            return true;
    }
    // F3 counts with any modifiers, because Shift+F3 searches in the other direction.
    if (isCtrlKey(event, Qt::Key_Y) || isCtrlKey(event, Qt::Key_F) || isCtrlKey(event, Qt::Key_H) ||
        isCtrlKey(event, Qt::Key_G) || event->key() == Qt::Key_F3)
        return true;
    return isTyping(event);
}

} // namespace

// Gets each event before the base class does; true means it is dealt with. Accepting a
// ShortcutOverride makes Qt send the key here as a normal key press instead of firing the window's
// shortcut. Tab has to be caught at this point because QWidget::event would use it to move the
// focus before keyPressEvent saw it.
bool CodeField::inputEvent(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEditorKey(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Tab reaches the editor (it inserts a tab); the focus chain is
        // left through Ctrl+Tab, Shift+Tab, or Escape then Tab.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return false;
}

void CodeField::keyPressEvent(QKeyEvent *event)
{
    // Escape arms Tab for the next key press only: reading the flag also clears it, so Escape, a
    // letter and then Tab inserts a tab.
    const bool escaped = std::exchange(m_escapeArmed, false);
    if (event->key() == Qt::Key_Escape) {
        m_escapeArmed = true;
        event->ignore(); // a dialog or bar around may close on it too
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool leaves = escaped || m_readOnly || event->key() == Qt::Key_Backtab ||
                            (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        if (leaves) {
            // Shift+Tab normally arrives as Key_Backtab and goes back; Ctrl+Tab is still Key_Tab
            // and goes forward.
            const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(forward);
            return;
        }
    }
    // The first handler that takes the key wins, so shortcuts come before plain movement and
    // editing. A key that none of them takes is ignored and travels on to the parent widget.
    if (handleShortcut(event) || handleNavigation(event) || handleEditing(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

bool CodeField::handleShortcut(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo) || isCtrlKey(event, Qt::Key_Y))
        redo();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (isCtrlKey(event, Qt::Key_F))
        emit findRequested(false);
    else if (isCtrlKey(event, Qt::Key_H))
        emit findRequested(true);
    else if (event->key() == Qt::Key_F3)
        emit findNextRequested(event->modifiers() & Qt::ShiftModifier);
    else if (isCtrlKey(event, Qt::Key_G))
        emit goToLineRequested();
    else
        return false;
    return true;
}

// Moves the caret or scrolls, and works in a read-only field too. Shift keeps the anchor and so
// extends the selection; Ctrl widens the step to words or the whole document.
bool CodeField::handleNavigation(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag is dropped so that keypad arrows act like the others. Alt and Meta
    // combinations are left for the surroundings.
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        // A plain arrow key first collapses the selection to its edge: with 3 to 8 selected, Left
        // goes to 3 and Right to 8, whichever end the caret is on.
        if (hasSelection() && !shift && !ctrl)
            moveCaret(selectionStart(), false);
        else
            moveCaret(ctrl ? motion::previousWordStart(*m_doc, m_caret)
                           : motion::previousPosition(*m_doc, m_caret),
                      shift);
        return true;
    case Qt::Key_Right:
        if (hasSelection() && !shift && !ctrl)
            moveCaret(selectionEnd(), false);
        else
            moveCaret(ctrl ? motion::nextWordEnd(*m_doc, m_caret) : motion::nextPosition(*m_doc, m_caret),
                      shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const qsizetype rows = event->key() == Qt::Key_Up ? -1 : 1;
        // Ctrl+Up and Ctrl+Down scroll the view by a row and leave the caret where it is.
        if (ctrl && !shift)
            setTop(step(top(), rows));
        else
            moveVertically(rows, shift, false);
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // One row less than fits, so a row of context stays in view: with 20 full rows a page is
        // 19. A very low field still moves by one row.
        const qsizetype rows = std::max(1, fullRows() - 1);
        moveVertically(event->key() == Qt::Key_PageUp ? -rows : rows, shift, true);
        return true;
    }
    case Qt::Key_Home:
        if (ctrl)
            moveCaret(0, shift);
        else
            smartHome(shift);
        return true;
    case Qt::Key_End:
        if (ctrl)
            moveCaret(m_length, shift);
        else
            rowEnd(shift);
        return true;
    default:
        return false;
    }
}

// Every change goes through replaceRange, cut or deleteSelection. False for a read-only field or a
// key that types nothing, and the key press is then ignored.
bool CodeField::handleEditing(QKeyEvent *event)
{
    if (m_readOnly)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event->key()) {
    // Backspace goes back by a code point, not by the caret position that the Left key uses, so
    // one press may take away less than one caret step. Delete removes up to the next caret
    // position.
    case Qt::Key_Backspace:
        if (hasSelection())
            deleteSelection();
        else if (ctrl)
            replaceRange(motion::previousWordStart(*m_doc, m_caret), m_caret, QString(), EditKind::deleting);
        else
            replaceRange(motion::previousCodePoint(*m_doc, m_caret), m_caret, QString(), EditKind::deleting);
        return true;
    case Qt::Key_Delete:
        // Shift+Delete is the older key for cutting, and is taken here where the platform's Cut
        // sequences do not include it.
        if (mods & Qt::ShiftModifier) {
            cut();
        } else if (hasSelection()) {
            deleteSelection();
        } else {
            const qsizetype end =
                ctrl ? motion::nextWordEnd(*m_doc, m_caret) : motion::nextPosition(*m_doc, m_caret);
            replaceRange(m_caret, end, QString(), EditKind::deleting);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter is not typed; it is passed on to the widgets around the field.
        if (ctrl)
            return false;
        // The line break comes from the document, so a typed one is the same as the document's own
        // choice.
        replaceRange(selectionStart(), selectionEnd(), m_doc->newline(), EditKind::typing);
        return true;
    case Qt::Key_Tab:
        replaceRange(selectionStart(), selectionEnd(), QStringLiteral("\t"), EditKind::typing);
        return true;
    default:
        break;
    }
    if (!isTyping(event))
        return false;
    replaceRange(selectionStart(), selectionEnd(), event->text(), EditKind::typing);
    return true;
}

// Moves by rows on screen, which in a wrapped line are parts of the line. The wanted x is kept
// over a run of such moves: starting at x 300, a row only 80 wide stops the caret at its end, and
// the next long row brings it back to 300.
void CodeField::moveVertically(qsizetype rows, bool keepAnchor, bool scrollToo)
{
    const RowPos from = rowPosOf(m_caret);
    // A negative m_desiredX means that no column is being kept, so the caret's present x becomes
    // the wanted one.
    const qreal desired = m_desiredX >= 0 ? m_desiredX : xOf(rowAt(from), m_caret);
    const RowPos to = step(from, rows);
    qsizetype target;
    // step gives the same row back when there is none further, and the caret then goes to the very
    // start or end of the text.
    if (to == from)
        target = rows < 0 ? 0 : m_length; // past the first or last row
    else
        target = offsetAtX(rowAt(to), desired);
    // Paging shifts the view by as many rows as the caret, so the caret stays at about the same
    // height on screen.
    if (scrollToo)
        setTop(step(top(), rows));
    moveCaret(target, keepAnchor);
    // Set after moveCaret, so that the column lasts whatever the move does to it.
    m_desiredX = desired;
}

// Switches between the end of the indent and the start of the line. In a line that starts at 100
// with 4 units of indent, Home goes from 110 to 104, then to 100, then to 104 again.
void CodeField::smartHome(bool keepAnchor)
{
    const RowPos pos = rowPosOf(m_caret);
    const Row row = rowAt(pos);
    if (pos.row > 0) {
        moveCaret(row.start, keepAnchor); // a wrapped row: to its start
        return;
    }
    const qsizetype indent = motion::indentEnd(*m_doc, pos.line);
    moveCaret(m_caret == indent ? m_doc->lineStart(pos.line) : indent, keepAnchor);
}

// In a line wrapped after 80 plain letters, End on the first row goes to 79, since 80 is already
// shown on the next row. On the line's last row it goes to the true end.
void CodeField::rowEnd(bool keepAnchor)
{
    const Row row = rowAt(rowPosOf(m_caret));
    const bool lastRow = row.end == m_doc->lineEnd(row.line);
    // The end of a wrapped row is the start of the next: stop before it.
    moveCaret(lastRow ? row.end : std::max(row.start, motion::previousPosition(*m_doc, row.end)), keepAnchor);
}

void CodeField::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QApplication::clipboard();
        // Middle-click paste exists only where the platform has a primary selection, as on X11;
        // elsewhere the click does nothing.
        if (!m_readOnly && clipboard->supportsSelection()) {
            // Read before the caret moves, because the text may be this field's own selection,
            // which the move gives up.
            const QString text = clipboard->text(QClipboard::Selection);
            moveCaret(offsetAt(pos), false);
            insertText(text);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype offset = offsetAt(pos);
    // From here until the release, mouse moves extend the selection in units of m_dragUnit.
    m_selecting = true;
    m_lastMouse = pos;
    // Qt has no triple-click event: the third click comes as an ordinary press. It counts when the
    // timer started by the double click still runs and the pointer has hardly moved.
    if (m_tripleClick.isActive() &&
        (pos - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_tripleClick.stop();
        const qsizetype line = m_doc->lineAt(offset);
        m_dragUnit = Unit::line;
        m_dragOrigin = m_doc->lineStart(line);
        // The line's break is selected with it, by ending at the start of the next line; the last
        // line has none and ends at the text's end.
        m_dragOriginEnd = line + 1 < m_lineCount ? m_doc->lineStart(line + 1) : m_length;
        setSelection(m_dragOrigin, m_dragOriginEnd);
        return;
    }
    m_dragUnit = Unit::character;
    // With Shift the old anchor stays, so the click extends the selection. Later moves in
    // character units change only m_caret and rely on this anchor.
    moveCaret(offset, event->modifiers() & Qt::ShiftModifier);
    m_dragOrigin = m_dragOriginEnd = m_anchor;
}

void CodeField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const QPoint pos = event->position().toPoint();
    const motion::Range word = motion::wordAt(*m_doc, offsetAt(pos));
    m_dragUnit = Unit::word;
    // The word first clicked is remembered, because extendMouseSelection keeps it selected in
    // whichever direction the drag goes.
    m_dragOrigin = word.start;
    m_dragOriginEnd = word.end;
    m_selecting = true;
    setSelection(word.start, word.end);
    m_tripleClickPoint = pos;
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
}

void CodeField::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_lastMouse = event->position().toPoint();
    const QRect area = viewport()->rect();
    // A pointer held still outside sends no move events, so a timer goes on scrolling. It is not
    // started again while active, or steady movement would keep putting off its next tick.
    if (!area.contains(m_lastMouse) && !m_autoScroll.isActive())
        m_autoScroll.start(autoScrollInterval, this);
    extendMouseSelection(offsetAt(m_lastMouse));
}

// One tick of the drag timer. It ends itself once the button is up or the pointer is back inside
// the viewport.
void CodeField::autoScrollStep()
{
    if (!m_selecting || viewport()->rect().contains(m_lastMouse)) {
        m_autoScroll.stop();
        return;
    }
    // The scroll bar counts lines, so one line a step.
    scrollWhileDragging(this, m_lastMouse, 1);
    QScrollBar *bar = horizontalScrollBar();
    // Sideways the view moves by two character cells a step.
    const int cells = int(cellWidth() * 2);
    if (m_lastMouse.x() < 0)
        bar->setValue(bar->value() - cells);
    else if (m_lastMouse.x() > viewport()->width())
        bar->setValue(bar->value() + cells);
    // The pointer may not have moved, but the text below it has, so the selection must follow.
    extendMouseSelection(offsetAt(m_lastMouse));
}

// Moves the free end of the selection to `offset`, in whole words or lines if the drag began with
// them. After a double click on the word 10 to 15, dragging back to a word at 2 to 6 gives anchor
// 15 and caret 2; dragging on to 20 to 24 gives anchor 10 and caret 24.
void CodeField::extendMouseSelection(qsizetype offset)
{
    qsizetype start = offset;
    qsizetype end = offset;
    if (m_dragUnit == Unit::word) {
        const motion::Range word = motion::wordAt(*m_doc, offset);
        start = word.start;
        end = word.end;
    } else if (m_dragUnit == Unit::line) {
        const qsizetype line = m_doc->lineAt(offset);
        start = m_doc->lineStart(line);
        end = line + 1 < m_lineCount ? m_doc->lineStart(line + 1) : m_length;
    }
    if (m_dragUnit == Unit::character) {
        m_caret = offset;
    } else if (start < m_dragOrigin) {
        // Going backwards, the anchor changes to the far end of the first unit, which would
        // otherwise drop out of the selection.
        m_anchor = m_dragOriginEnd;
        m_caret = start;
    } else {
        m_anchor = m_dragOrigin;
        m_caret = std::max(end, m_dragOriginEnd);
    }
    // The caret was set directly here, without moveCaret, so the column kept for Up and Down has
    // to be forgotten here as well.
    m_desiredX = -1;
    selectionMoved();
}

void CodeField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_selecting) {
        m_selecting = false;
        m_autoScroll.stop();
        // Published once, when the drag ends, and not for every move on the way.
        publishPrimarySelection();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CodeField::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) > std::abs(delta.y()) || (event->modifiers() & Qt::ShiftModifier)) {
        QAbstractScrollArea::wheelEvent(event); // sideways
        return;
    }
    // Fine-grained wheels and touchpads send small deltas, which add up here. Three events of 15
    // make 45: one row is scrolled and 5 is kept for the next event.
    m_wheelRemainder += delta.y();
    // Division and remainder both round towards zero, so scrolling down works alike: -50 gives one
    // row and keeps -10.
    const int rows = m_wheelRemainder / wheelUnitsPerRow;
    m_wheelRemainder %= wheelUnitsPerRow;
    if (rows != 0)
        setTop(step(top(), -rows));
    // Accepted even when no full row came together, so that a parent does not scroll with the part
    // that was kept.
    event->accept();
}

// Builds a new menu on each call, with the entries enabled by the state at that moment. The field
// is its parent, so a menu that is not deleted earlier goes with the field.
QMenu *CodeField::createContextMenu()
{
    auto *menu = new QMenu(this);
    const bool editable = !m_readOnly;
    const auto add = [&](const QString &label, QKeySequence keys, bool enabled, auto slot) {
        QAction *action = menu->addAction(label, this, slot);
        action->setShortcut(keys);
        action->setEnabled(enabled);
        return action;
    };
    add(tr("Undo"), QKeySequence::Undo, editable && m_doc->canUndo(), &CodeField::undo);
    add(tr("Redo"), QKeySequence::Redo, editable && m_doc->canRedo(), &CodeField::redo);
    menu->addSeparator();
    add(tr("Cut"), QKeySequence::Cut, editable && hasSelection(), &CodeField::cut);
    add(tr("Copy"), QKeySequence::Copy, hasSelection(), &CodeField::copy);
    add(tr("Paste"), QKeySequence::Paste, editable && !QApplication::clipboard()->text().isEmpty(),
        &CodeField::paste);
    add(tr("Delete"), QKeySequence::Delete, editable && hasSelection(), &CodeField::deleteSelection);
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, m_length > 0, &CodeField::selectAll);
    return menu;
}

void CodeField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup returns at once, so the menu cannot be deleted here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CodeField::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void CodeField::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // An Escape pressed before the focus left must not make the first Tab after coming back leave
    // the field again.
    m_escapeArmed = false;
    m_blink.stop();
    viewport()->update();
}

// Takes the finished text into the document first, then the text still being composed. That
// preedit text never enters the document: it is kept in m_preedit, and layOut shows it at the
// caret.
void CodeField::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    // An empty commit with a replacement length is still an edit: it deletes the range.
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        if (!hasSelection() && event->replacementLength() > 0) {
            // The replacement is given relative to the caret: at caret 20, start -3 and length 3
            // replace 17 to 20. The clamps keep it inside the text. A selection takes precedence
            // and is replaced instead.
            from = std::clamp<qsizetype>(m_caret + event->replacementStart(), 0, m_length);
            to = std::clamp<qsizetype>(from + event->replacementLength(), from, m_length);
        }
        replaceRange(from, to, commit, EditKind::typing);
    }
    m_preedit = event->preeditString();
    // The caret is shown after the composed text unless a Cursor attribute below places it
    // elsewhere.
    m_preeditCursor = int(m_preedit.size());
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp(attribute.start, 0, int(m_preedit.size()));
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid()) {
                QTextLayout::FormatRange range;
                range.start = attribute.start;
                range.length = attribute.length;
                range.format = format;
                m_preeditFormats.append(range);
            }
        }
    }
    // Without a style from the input method, the composed text is underlined so that it can be
    // told from the document's text.
    if (!m_preedit.isEmpty() && m_preeditFormats.isEmpty()) {
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = int(m_preedit.size());
        range.format.setFontUnderline(true);
        m_preeditFormats.append(range);
    }
    ensureCaretVisible();
    viewport()->update();
    event->accept();
}

// Answers from a window of text around the caret. Positions are counted from the window's start,
// so cursor, anchor and surrounding text must all use the same window. With the caret at 5000 in a
// line from 3000 to 9000, the window is 4000 to 6000 and the cursor position is 1000.
QVariant CodeField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (!m_doc)
        return QAbstractScrollArea::inputMethodQuery(query);
    // The caret's line, at most `surroundingLimit` units each side (all of
    // that while a large text is still being counted: no waiting for its line).
    const bool counted = m_doc->isLineIndexComplete();
    const qsizetype line = counted ? m_doc->lineAt(m_caret) : 0;
    const qsizetype windowStart = std::max(counted ? m_doc->lineStart(line) : 0, m_caret - surroundingLimit);
    const qsizetype windowEnd =
        std::min(counted ? m_doc->lineEnd(line) : m_length, m_caret + surroundingLimit);
    const QPoint offset = viewport()->geometry().topLeft();
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        // Moved from viewport to widget coordinates, which the query expects. While lines are
        // still being counted it is empty.
        return counted ? caretRect().translated(offset) : QRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - windowStart);
    case Qt::ImAnchorPosition:
        // An anchor outside the window is reported at its nearest edge; one at 100 with a window
        // from 4000 becomes 0.
        return int(std::clamp(m_anchor, windowStart, windowEnd) - windowStart);
    case Qt::ImAbsolutePosition:
        return m_caret;
    case Qt::ImSurroundingText:
        return m_doc->slice(windowStart, windowEnd);
    case Qt::ImTextBeforeCursor:
        return m_doc->slice(windowStart, m_caret);
    case Qt::ImTextAfterCursor:
        return m_doc->slice(m_caret, windowEnd);
    case Qt::ImCurrentSelection:
        // A longer selection is reported as empty text, which saves copying it for every query.
        return selectionEnd() - selectionStart() <= imeSelectionLimit ? selectedText() : QString();
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void CodeField::dragEnterEvent(QDragEnterEvent *event)
{
    // Files are for the pane around (it opens them); text is inserted here.
    if (!m_readOnly && event->mimeData()->hasText() && !event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again for each move over the field, so the test made on entering is repeated.
void CodeField::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_readOnly && event->mimeData()->hasText() && !event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CodeField::dropEvent(QDropEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // Moving without the anchor gives up the selection, so the dropped text goes in where it was
    // released.
    moveCaret(offsetAt(event->position().toPoint()), false);
    insertText(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus();
}

} // namespace dexaro
