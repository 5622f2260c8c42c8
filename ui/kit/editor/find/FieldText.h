#pragma once

#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/document/TextSnapshot.h"

#include <QString>

#include <functional>

namespace dexaro {

class CodeField;
class EditorFindBar;

// The few things the find bar needs of its field, in one place.
namespace fieldtext {

// Routes the field's find, find-next and go-to-line requests to `bar`.
void connectRequests(CodeField *field, EditorFindBar *bar);
// Follows the text of the field's current document.
QMetaObject::Connection onTextChanged(CodeField *field, QObject *context, std::function<void()> changed);
QMetaObject::Connection onSelectionChanged(CodeField *field, QObject *context, std::function<void()> changed);

qsizetype length(const CodeField *field);
// The text as it is now, cheap to take; read it off the UI thread when large.
TextSnapshot snapshot(const CodeField *field);
// Changes with every edit of the text.
quint64 revision(const CodeField *field);

TextSelection selection(const CodeField *field);
QString selectedText(const CodeField *field);
void select(CodeField *field, qsizetype anchor, qsizetype caret);
// One undoable edit of the field's text.
void replace(CodeField *field, qsizetype from, qsizetype to, const QString &with);
// 1-based line and column, clamped to the text.
void goTo(CodeField *field, qsizetype line, qsizetype column);

} // namespace fieldtext
} // namespace dexaro
