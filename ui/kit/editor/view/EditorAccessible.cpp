/*
 * Presents the editor to assistive technology through Qt's accessibility interfaces. The factory
 * wraps a CodeField in an EditorAccessible, which keeps no text or selection of its own: queries
 * read the field and its document, and changes go back through the field's selection and
 * insertText. In the other direction, the notify functions at the end report edits and caret moves
 * as events. Offsets are document positions narrowed to int, as Qt's interfaces require.
 */
#include "ui/kit/editor/view/EditorAccessible.h"

#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/view/TextMotion.h"

#include <QTextBoundaryFinder>

namespace dexaro {
namespace {

// Edits longer than this are announced without their text.
constexpr qsizetype announcedEditLimit = 10000;
// A text up to this size is offered whole as the accessible value.
constexpr qsizetype valueLimit = 100000;

// Qt calls this with a class name for each object it needs an interface for; null leaves the
// object to other factories.
QAccessibleInterface *editorFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("dexaro::CodeField") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<CodeField *>(object));
    return nullptr;
}

} // namespace

EditorAccessible::EditorAccessible(CodeField *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{}

CodeField *EditorAccessible::field() const
{
    return static_cast<CodeField *>(widget());
}

// The casts matter: with several base classes, each interface sits at its own address inside the
// object, and a plain this returned as void pointer could point to the wrong one.
void *EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->isReadOnly();
    state.readOnly = field()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString EditorAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Value)
        return QAccessibleWidget::text(type);
    const TextDocument *doc = field()->document();
    // Above the limit, only the caret's line is offered, without its break, so a huge document is
    // not copied for each query.
    if (doc->length() <= valueLimit)
        return doc->text();
    const qsizetype line = doc->lineAt(field()->caretPosition());
    return doc->slice(doc->lineStart(line), doc->lineEnd(line));
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && field()->hasSelection()) {
        *startOffset = int(field()->selectionStart());
        *endOffset = int(field()->selectionEnd());
    }
}

int EditorAccessible::selectionCount() const
{
    return field()->hasSelection() ? 1 : 0;
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

// Collapses the selection to the caret, which stays where it is. There is at most one selection,
// so other indexes are ignored.
void EditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->setSelection(field()->caretPosition(), field()->caretPosition());
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset);
}

int EditorAccessible::cursorPosition() const
{
    return int(field()->caretPosition());
}

void EditorAccessible::setCursorPosition(int position)
{
    field()->setSelection(position, position);
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    return field()->document()->slice(startOffset, endOffset);
}

// Finds the unit around an offset as a half-open range, after clamping the offset to the text. The
// textAt, textBefore and textAfter queries are all built on it.
void EditorAccessible::unitAt(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    const TextDocument &doc = *field()->document();
    const qsizetype length = doc.length();
    const qsizetype at = std::clamp<qsizetype>(offset, 0, length);
    switch (boundary) {
    case QAccessible::CharBoundary:
        *start = int(at);
        *end = int(motion::nextPosition(doc, at));
        return;
    case QAccessible::WordBoundary: {
        const motion::Range word = motion::wordAt(doc, at);
        *start = int(word.start);
        *end = int(word.end);
        return;
    }
    case QAccessible::NoBoundary:
        *start = 0;
        *end = int(length);
        return;
    default: {
        // Lines (and, for simplicity, sentences and paragraphs) with their break.
        const qsizetype line = doc.lineAt(at);
        *start = int(doc.lineStart(line));
        *end = int(line + 1 < doc.lineCount() ? doc.lineStart(line + 1) : length);
        return;
    }
    }
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int *startOffset, int *endOffset) const
{
    unitAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    int start = 0;
    int end = 0;
    unitAt(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    // The position just before this unit lies in the previous one: from offset 4 in that example
    // the unit starts at 3, so position 2 is looked up and gives 0 to 3.
    unitAt(start - 1, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const
{
    int start = 0;
    int end = 0;
    unitAt(offset, boundaryType, &start, &end);
    // Nothing follows when the unit reaches the end of the text or does not extend past the
    // offset. The empty range is then placed at the end of the text.
    if (end >= characterCount() || end <= offset) {
        *startOffset = *endOffset = characterCount();
        return QString();
    }
    unitAt(end, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

int EditorAccessible::characterCount() const
{
    return int(field()->document()->length());
}

// offsetRect is one pixel wide and relative to the viewport, so it is widened to a digit's width
// and moved to screen coordinates. Wide characters and tabs get that same width.
QRect EditorAccessible::characterRect(int offset) const
{
    const CodeField *f = field();
    QRect rect = f->offsetRect(offset);
    rect.setWidth(std::max(1, f->fontMetrics().horizontalAdvance(u'0')));
    return QRect(f->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = field()->viewport()->mapFromGlobal(point);
    return int(field()->offsetAt(local));
}

// Works by selecting the range, so it replaces the user's current selection.
void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    field()->setSelection(startIndex, endIndex);
}

// An empty range at the offset goes with the empty string: no attributes are reported.
QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // deleteText and insertText end up here too, with an empty text or an empty range, so this one
    // check covers all three.
    if (field()->isReadOnly())
        return;
    // The range must be selected first, as insertText is given no position.
    field()->setSelection(startOffset, endOffset);
    field()->insertText(text);
}

void installEditorAccessibility()
{
    // A static local is initialised once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(editorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Call this after the edit: the added text is read back from the document, while the removed text
// is no longer there and has to be passed in. A replacement is reported as a removal and then an
// insertion at the same offset. When either side is over the limit, one general event replaces
// both.
void notifyTextChange(CodeField *field, qsizetype from, const QString &removedText, qsizetype removed,
                      qsizetype added)
{
    if (removed > announcedEditLimit || added > announcedEditLimit) {
        QAccessibleEvent event(field, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
        return;
    }
    if (removed > 0) {
        QAccessibleTextRemoveEvent event(field, int(from), removedText);
        QAccessible::updateAccessibility(&event);
    }
    if (added > 0) {
        QAccessibleTextInsertEvent event(field, int(from), field->document()->slice(from, from + added));
        QAccessible::updateAccessibility(&event);
    }
}

void notifyCaretMove(CodeField *field)
{
    QAccessibleTextCursorEvent event(field, int(field->caretPosition()));
    QAccessible::updateAccessibility(&event);
    // The selection event is sent only while something is selected; when a selection is cleared,
    // only the cursor event goes out.
    if (field->hasSelection()) {
        QAccessibleTextSelectionEvent selection(field, int(field->selectionStart()),
                                                int(field->selectionEnd()));
        QAccessible::updateAccessibility(&selection);
    }
}

} // namespace dexaro
