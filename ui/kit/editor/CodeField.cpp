/*
 * Joins a document, a controller's selection and the view state (line shapes, tokens, gutter,
 * scroll range) into one editor widget. attach() binds a controller and its document; text changes
 * then arrive in onContentsChange(), which must bring the counts and rows up to date before the
 * caret is placed. Selections made here leave through selectionMoved(), and those set elsewhere
 * enter through onControllerSelection(). The flags m_pushing and m_editing keep the field from
 * answering its own changes.
 */
#include "ui/kit/editor/CodeField.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/SettingsFollower.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/LineNumberGutter.h"
#include "ui/kit/editor/SyntaxController.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/find/EditorFindBar.h"
#include "ui/kit/editor/view/EditorAccessible.h"
#include "ui/kit/editor/view/SelectionMimeData.h"
#include "ui/kit/editor/view/TextMotion.h"
#include "ui/kit/editor/view/TokenCache.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QTimer>

namespace dexaro {
namespace {

// Counts by repeated division: 1234 goes to 123, 12 and 1, which gives 4. Zero has one digit.
int decimalDigits(qsizetype n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// From this size on, a copied selection becomes text only when pasted.
constexpr qsizetype lazyCopyLimit = 1000000;

} // namespace

CodeField::CodeField(TextController *controller, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_syntax(new SyntaxController({}, this))
    , m_highlights(new HighlightController(this))
    , m_tokens(new TokenCache(m_syntax, this))
    , m_gutter(new LineNumberGutter(this))
    , m_settings(new SettingsFollower(this, [this] { applySettings(); }))
{
    installEditorAccessibility();
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhMultiLine);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    verticalScrollBar()->setSingleStep(1);

    connect(m_tokens, &TokenCache::ready, viewport(), qOverload<>(&QWidget::update));
    connect(m_highlights, &HighlightController::changed, viewport(), qOverload<>(&QWidget::update));
    kitstyle::followTheme(this, [this] {
        QPalette colours = palette();
        const Palette &p = Palette::current();
        colours.setColor(QPalette::Text, p.text);
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Highlight, p.selection);
        colours.setColor(QPalette::HighlightedText, p.text);
        colours.setColor(QPalette::PlaceholderText, p.muted);
        setPalette(colours);
        kitstyle::styleScrollBars(this);
        update();
        viewport()->update();
    });

    // This controller is a child of the field. It also serves as the fallback in attach() when a
    // controller from outside is destroyed.
    if (!controller)
        controller = m_ownController = new TextController(this);
    attach(controller);
    applySettings();
    EditorFindBar::attach(this);
}

// The connections are cut here because the base destructors delete child objects, the field's own
// controller among them. Its destroyed signal would otherwise run the handler from attach() on a
// field that is already half gone.
CodeField::~CodeField()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

void CodeField::setController(TextController *controller)
{
    if (controller && controller != m_controller)
        attach(controller);
}

// Moves the field to another controller. The old connections go first, so the previous document
// can no longer report changes to it. With `refresh` false the gutter and rows are left for the
// caller to bring up to date.
void CodeField::attach(TextController *controller, bool refresh)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_controller = controller;
    m_doc = controller->document();
    m_shapes.setDocument(m_doc);
    m_tokens->setDocument(m_doc);
    // Each connection made here is stored, as the next attach() and the destructor cut exactly
    // those in the list.
    m_connections << connect(m_doc, &TextDocument::contentsChange, this, &CodeField::onContentsChange);
    m_connections << connect(m_doc, &TextDocument::lineIndexCompleted, this,
                             &CodeField::onLineIndexCompleted);
    m_connections << connect(controller, &TextController::selectionChanged, this,
                             &CodeField::onControllerSelection);
    // A page may drop its controller first: the field then goes on with an empty one of its own.
    // The page may be tearing down around the field (settings scope included), so the
    // looks that read the widget tree are refreshed on the next turn of the event loop.
    m_connections << connect(controller, &QObject::destroyed, this, [this] {
        if (!m_ownController)
            m_ownController = new TextController(this);
        attach(m_ownController, false);
        QTimer::singleShot(0, this, [this] {
            refreshGutter();
            relayoutRows();
        });
    });
    m_preedit.clear();
    m_lineCount = knownLineCount();
    // Length and revision are taken before the selection: setSelection() clamps to m_length, and
    // onControllerSelection() ignores the controller while m_seenRevision differs from the
    // document's revision.
    m_length = m_doc->length();
    m_seenRevision = m_doc->revision();
    m_widest = 0;
    m_topLine = m_topRow = 0;
    const TextSelection selection = controller->selection();
    m_anchor = m_caret = 0;
    if (selection.isValid())
        setSelection(selection.base, selection.extent);
    if (refresh) {
        refreshGutter();
        relayoutRows();
    }
}

void CodeField::setHint(const QString &hint)
{
    m_hint = hint;
    viewport()->update();
}

void CodeField::setTokenizer(Tokenizer tokenizer)
{
    m_syntax->setTokenizer(std::move(tokenizer));
}

// Read-only stops edits made through this field, in replaceRange(), undo(), redo() and paste().
// The document can still be changed by others, and onContentsChange() follows that as usual.
void CodeField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(Qt::IBeamCursor);
    update();
    viewport()->update();
}

void CodeField::setWordWrap(bool wrap)
{
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    m_widest = 0;
    relayoutRows();
    ensureCaretVisible();
}

// Runs for the field's own edits and for those of others: at `from`, `removed` code units gave way
// to `added` new ones. The old line count and length are kept aside first, because the line
// difference and the test for a wholly new text need them.
void CodeField::onContentsChange(qsizetype from, qsizetype removed, qsizetype added)
{
    m_seenRevision = m_doc->revision();
    const qsizetype oldLines = m_lineCount;
    const qsizetype oldLength = m_length;
    m_lineCount = knownLineCount();
    m_length = m_doc->length();
    if (m_doc->isLineIndexComplete()) {
        // A CR just before `from` may have joined an LF: start one line earlier.
        const qsizetype firstLine = std::max<qsizetype>(0, m_doc->lineAt(from) - 1);
        const qsizetype lineDelta = m_lineCount - oldLines;
        const qsizetype lastNewLine = m_doc->lineAt(from + added);
        m_shapes.edited(firstLine, lastNewLine - lineDelta, lineDelta);
    } else {
        m_shapes.clear(); // a large insert still being counted: lines are found again later
    }
    if (from == 0 && removed == oldLength)
        m_widest = 0; // a new text
    // The field's own edits skip this, as replaceRange() and applyUndo() place the caret
    // afterwards. Example for a foreign edit at 10 that removes 4 and adds 1: position 8 stays, 20
    // becomes 17, and 12, inside the removed part, becomes 11. A caret exactly at `from` stays
    // before the inserted text.
    if (!m_editing) {
        // Someone else edited: keep the caret on the text it was next to.
        const auto map = [&](qsizetype p) {
            if (p <= from)
                return p;
            if (p >= from + removed)
                return p + added - removed;
            return from + added;
        };
        m_anchor = std::min(map(m_anchor), m_length);
        m_caret = std::min(map(m_caret), m_length);
        m_preedit.clear();
    }
    // A deletion can leave the scroll position behind the last line, or behind the last row of a
    // line that now wraps less.
    if (m_topLine >= m_lineCount)
        m_topLine = m_lineCount - 1;
    m_topRow = std::min<qsizetype>(m_topRow, m_shapes.rowCount(m_topLine) - 1);
    refreshGutter();
    updateScrollRange();
    viewport()->update();
    m_gutter->update();
    // replaceRange() saved the removed text before the edit. If its size does not match this
    // change, an empty string is passed along with the count. It is cleared below so that it
    // cannot be taken for part of a later change.
    if (QAccessible::isActive())
        notifyTextChange(this, from, m_removedText.size() == removed ? m_removedText : QString(), removed,
                         added);
    m_removedText.clear();
}

// The exact count once the line index is complete, an estimate before that. The estimate is raised
// to at least 1, so that m_lineCount - 1 stays a usable index.
qsizetype CodeField::knownLineCount() const
{
    return m_doc->isLineIndexComplete() ? m_doc->lineCount()
                                        : std::max<qsizetype>(1, m_doc->estimatedLineCount());
}

// The estimated line count gives way to the exact one, so shapes kept under the estimate are
// dropped. If m_caretPending was set, the caret is scrolled into view now, and the exchange clears
// the flag so that this happens once.
void CodeField::onLineIndexCompleted()
{
    m_lineCount = m_doc->lineCount();
    m_shapes.clear();
    refreshGutter();
    updateScrollRange();
    if (std::exchange(m_caretPending, false))
        ensureCaretVisible();
    viewport()->update();
    m_gutter->update();
}

// Takes over a selection set from outside, without sending it back to the controller. m_pushing
// marks the echo of selectionMoved(). A revision other than m_seenRevision means
// onContentsChange() has yet to run for this text, so m_length and the rows are out of date.
void CodeField::onControllerSelection()
{
    // During an edit the field places the caret itself, once its rows follow the new text.
    if (m_pushing || m_editing || m_doc->revision() != m_seenRevision)
        return;
    const TextSelection selection = m_controller->selection();
    if (!selection.isValid() || (selection.base == m_anchor && selection.extent == m_caret))
        return;
    m_anchor = std::clamp<qsizetype>(selection.base, 0, m_length);
    m_caret = std::clamp<qsizetype>(selection.extent, 0, m_length);
    m_desiredX = -1;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    m_gutter->update();
}

void CodeField::setSelection(qsizetype anchor, qsizetype caret)
{
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_length);
    m_caret = std::clamp<qsizetype>(caret, 0, m_length);
    m_desiredX = -1;
    selectionMoved();
}

// With `keepAnchor` the selection is extended, otherwise it collapses to the caret. Unlike
// setSelection() this also closes the document's undo step, so that typing before and after a move
// is not joined.
void CodeField::moveCaret(qsizetype pos, bool keepAnchor)
{
    m_caret = std::clamp<qsizetype>(pos, 0, m_length);
    if (!keepAnchor)
        m_anchor = m_caret;
    m_desiredX = -1;
    m_doc->closeUndoStep();
    selectionMoved();
}

// The common end of each caret or selection change made by the field: callers set m_anchor and
// m_caret within the text first, then this publishes them and repaints. m_pushing is up during the
// call because the controller's selectionChanged signal leads back into onControllerSelection().
void CodeField::selectionMoved(bool scroll)
{
    if (m_controller) {
        m_pushing = true;
        m_controller->setSelection({m_anchor, m_caret});
        m_pushing = false;
    }
    if (scroll)
        ensureCaretVisible();
    restartBlink();
    viewport()->update();
    m_gutter->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (QAccessible::isActive())
        notifyCaretMove(this);
}

void CodeField::goTo(qsizetype line, qsizetype column)
{
    const qsizetype index = std::clamp<qsizetype>(line - 1, 0, m_lineCount - 1);
    const qsizetype start = m_doc->lineStart(index);
    const qsizetype offset = std::min(start + std::max<qsizetype>(0, column - 1), m_doc->lineEnd(index));
    moveCaret(offset, false);
}

QString CodeField::selectedText() const
{
    // All of it: the document's flattened text, shared, often already made.
    if (selectionStart() == 0 && selectionEnd() == m_length)
        return m_doc->text();
    return m_doc->slice(selectionStart(), selectionEnd());
}

// The path for typed, pasted and deleted text. While m_editing is up, onContentsChange() leaves
// the caret alone and onControllerSelection() returns. Afterwards m_length is that of the new
// text, and the caret goes behind the insertion: replacing 5 to 8 by two characters puts it at 7.
void CodeField::replaceRange(qsizetype from, qsizetype to, const QString &text, EditKind kind)
{
    if (m_readOnly)
        return;
    // Has to be read before the replacement. Ranges over 10000 code units are not copied;
    // onContentsChange() then reports only their length.
    if (QAccessible::isActive() && to - from <= 10000)
        m_removedText = m_doc->slice(from, to);
    m_editing = true;
    m_doc->replace(from, to, text, kind);
    m_editing = false;
    m_anchor = m_caret = std::min(from + text.size(), m_length);
    m_desiredX = -1;
    selectionMoved();
}

// Empty text still replaces a selection, which deletes it; with no selection either, the document
// is not touched.
void CodeField::insertText(const QString &text)
{
    if (!text.isEmpty() || hasSelection())
        replaceRange(selectionStart(), selectionEnd(), text, EditKind::other);
}

void CodeField::deleteSelection()
{
    if (hasSelection())
        replaceRange(selectionStart(), selectionEnd(), QString(), EditKind::deleting);
}

// Puts back the selection that came with the undo or redo step. When nothing was done, the caret
// stays where it is.
void CodeField::applyUndo(const UndoResult &result)
{
    if (!result.done)
        return;
    m_anchor = std::clamp<qsizetype>(result.anchor, 0, m_length);
    m_caret = std::clamp<qsizetype>(result.caret, 0, m_length);
    m_desiredX = -1;
    selectionMoved();
}

void CodeField::undo()
{
    if (m_readOnly)
        return;
    // Raised so that onContentsChange() does not shift the old caret; applyUndo() sets it from the
    // result once the counts are up to date.
    m_editing = true;
    const UndoResult result = m_doc->undo();
    m_editing = false;
    applyUndo(result);
}

void CodeField::redo()
{
    if (m_readOnly)
        return;
    m_editing = true;
    const UndoResult result = m_doc->redo();
    m_editing = false;
    applyUndo(result);
}

// Without a selection the clipboard keeps its content. From 1000000 code units on, a snapshot is
// handed over, so later edits such as the deletion in cut() do not alter what gets pasted.
void CodeField::copy() const
{
    if (!hasSelection())
        return;
    // A large selection is handed over as a snapshot, turned into text on paste.
    if (selectionEnd() - selectionStart() >= lazyCopyLimit)
        QApplication::clipboard()->setMimeData(
            new SelectionMimeData(m_doc->snapshot(), selectionStart(), selectionEnd()));
    else
        QApplication::clipboard()->setText(selectedText());
}

void CodeField::cut()
{
    if (m_readOnly)
        return;
    // Copying comes first, since the deletion collapses the selection.
    copy();
    deleteSelection();
}

void CodeField::paste()
{
    if (m_readOnly)
        return;
    // The clipboard's text goes into the document as one edit, whatever its size.
    insertText(QApplication::clipboard()->text());
}

void CodeField::selectAll()
{
    m_anchor = 0;
    m_caret = m_length;
    m_desiredX = -1;
    // No scrolling: the caret is now at the end of the text, and following it would take the view
    // away from what the user is reading.
    selectionMoved(false);
}

// Offers the selection for middle-click paste on platforms with a separate selection clipboard;
// elsewhere it does nothing. An empty selection leaves the earlier content in place.
void CodeField::publishPrimarySelection() const
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection() || !hasSelection())
        return;
    if (selectionEnd() - selectionStart() >= lazyCopyLimit)
        clipboard->setMimeData(new SelectionMimeData(m_doc->snapshot(), selectionStart(), selectionEnd()),
                               QClipboard::Selection);
    else
        clipboard->setText(selectedText(), QClipboard::Selection);
}

bool CodeField::drawableHighlights() const
{
    if (isComposing() || m_highlights->drawable().isEmpty())
        return false;
    // Whether the ranges belong to this text, decided once per text and set of ranges.
    if (m_highlightKey != m_doc->revision() || m_highlightGeneration != m_highlights->generation()) {
        // The cached answer depends on both the text and the set of ranges, so both are stored.
        // The sizes are compared first below, which avoids asking for the whole document text when
        // they already differ.
        m_highlightKey = m_doc->revision();
        m_highlightGeneration = m_highlights->generation();
        const QString &stored = m_highlights->text();
        m_highlightsMatch = stored.size() == m_length && stored == m_doc->text();
    }
    return m_highlightsMatch;
}

// The clamp keeps the width steady for short texts: 5 lines and 50 lines both get room for two
// digits, 1200 lines for four.
int CodeField::gutterWidthFor(const QFont &font, int digits)
{
    return QFontMetrics(font).horizontalAdvance(u'0') * std::clamp(digits, 2, 9) + gutterExtraWidth;
}

int CodeField::gutterWidth() const
{
    return gutterWidthFor(font(), m_digits);
}

// Sets the gutter's digits, visibility and place, and lays the rows out again only if digits or
// visibility changed. An empty text hides the gutter but keeps the last digit count, so clearing a
// text does not alter the stored width.
void CodeField::refreshGutter()
{
    if (!m_doc)
        return; // still being built
    const bool empty = m_length == 0;
    const int digits = empty ? m_digits : decimalDigits(m_lineCount);
    const bool visible = m_settings->settings().lineNumbers() && !empty;
    const bool changed = digits != m_digits || visible != m_gutterVisible;
    m_digits = digits;
    m_gutterVisible = visible;
    m_gutter->setVisible(visible);
    const int left = visible ? gutterWidth() : 1;
    // New margins resize the viewport, which brings resizeEvent() back to this method; comparing
    // first ends that loop.
    if (viewportMargins().left() != left)
        setViewportMargins(left, 1, 1, 1);
    const QRect inner = contentsRect();
    m_gutter->setGeometry(inner.left(), inner.top() + 1, gutterWidth(), inner.height() - 2);
    if (changed)
        relayoutRows();
}

// Runs at the end of construction and again from the settings follower. m_widest was measured in
// the previous font, so it starts over before the rows are laid out.
void CodeField::applySettings()
{
    setFont(codeFont(m_settings->settings().fontSize()));
    m_widest = 0;
    refreshGutter();
    relayoutRows();
}

void CodeField::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    refreshGutter();
    relayoutRows();
}

} // namespace dexaro
