/*
 * Translates between the find bar and its field: requests go from the field's signals to the bar,
 * while reads, edits and selection changes go from the bar to the field or its document. It keeps
 * no state and looks up the field's document or controller at each call.
 */
#include "ui/kit/editor/find/FieldText.h"

#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/find/EditorFindBar.h"

namespace dexaro::fieldtext {

void connectRequests(CodeField *field, EditorFindBar *bar)
{
    // With the bar as context, the connection ends when the bar is destroyed.
    QObject::connect(field, &CodeField::findRequested, bar, [bar](bool withReplace) {
        bar->open(withReplace ? EditorFindBar::Mode::replace : EditorFindBar::Mode::find);
    });
    QObject::connect(field, &CodeField::findNextRequested, bar,
                     [bar](bool backwards) { bar->findNext(backwards); });
    QObject::connect(field, &CodeField::goToLineRequested, bar,
                     [bar] { bar->open(EditorFindBar::Mode::goToLine); });
}

// Bound to the document the field has now; after a change of document it must be disconnected and
// made again, as EditorFindBar::watchField() does.
QMetaObject::Connection onTextChanged(CodeField *field, QObject *context, std::function<void()> changed)
{
    return QObject::connect(field->document(), &TextDocument::contentsChange, context,
                            [changed = std::move(changed)](qsizetype, qsizetype, qsizetype) { changed(); });
}

QMetaObject::Connection onSelectionChanged(CodeField *field, QObject *context, std::function<void()> changed)
{
    return QObject::connect(field->controller(), &TextController::selectionChanged, context,
                            std::move(changed));
}

qsizetype length(const CodeField *field)
{
    return field->document()->length();
}

TextSnapshot snapshot(const CodeField *field)
{
    return field->document()->snapshot();
}

quint64 revision(const CodeField *field)
{
    return field->document()->revision();
}

TextSelection selection(const CodeField *field)
{
    // Anchor first, then caret.
    return {field->anchorPosition(), field->caretPosition()};
}

QString selectedText(const CodeField *field)
{
    return field->selectedText();
}

void select(CodeField *field, qsizetype anchor, qsizetype caret)
{
    field->setSelection(anchor, caret);
    field->ensureCaretVisible();
}

void replace(CodeField *field, qsizetype from, qsizetype to, const QString &with)
{
    // Closing the undo step before and after keeps the replacement from merging with typing on
    // either side.
    field->document()->closeUndoStep();
    field->document()->replace(from, to, with, EditKind::other);
    field->document()->closeUndoStep();
}

void goTo(CodeField *field, qsizetype line, qsizetype column)
{
    field->goTo(line, column);
    field->setFocus(Qt::OtherFocusReason);
}

} // namespace dexaro::fieldtext
