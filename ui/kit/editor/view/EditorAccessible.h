#pragma once

#include <QAccessibleWidget>

namespace dexaro {

class CodeField;

// What screen readers see of a CodeField: an editable multi-line text with
// a caret and a selection, read line by line through the document (never
// the whole of a huge text at once).
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    explicit EditorAccessible(CodeField *field);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    CodeField *field() const;
    // The unit of `boundary` around `offset`: [start, end).
    void unitAt(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const;
};

// Registers the factory that gives every CodeField its EditorAccessible (once).
void installEditorAccessibility();
// Tell assistive technology about an edit or a caret move of `field`;
// `removedText` is empty when the field did not know it.
void notifyTextChange(CodeField *field, qsizetype from, const QString &removedText, qsizetype removed,
                      qsizetype added);
void notifyCaretMove(CodeField *field);

} // namespace dexaro
