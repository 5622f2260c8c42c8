#pragma once

#include "app/pages/ToolPage.h"
#include "ui/kit/editor/TextDocument.h"

#include <QObject>
#include <QString>

namespace dexaro {

// A selection as offsets into the text (UTF-16 code units). `extent` is
// where the caret is; both -1 when there is no selection at all.
struct TextSelection
{
    qsizetype base = -1;
    qsizetype extent = -1;

    qsizetype start() const { return std::min(base, extent); }
    qsizetype end() const { return std::max(base, extent); }
    bool isValid() const { return base >= 0 && extent >= 0; }
    bool isCollapsed() const { return base == extent; }
    bool operator==(const TextSelection &) const = default;
};

// The text of one input, owned by the page: a TextDocument that editors
// edit directly, and the selection. Editors, panes and live computations
// listen to it; textChanged() follows every change of the document.
//
// text() flattens the document once per change (free right after setText());
// code that runs on every change of a possibly huge text should read
// document() instead: length(), lineCount(), slice(), forEachChunk(), or a
// snapshot() for a worker.
class TextController : public QObject
{
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr);
    explicit TextController(const QString &text, QObject *parent = nullptr);

    TextDocument *document() const { return m_document; }

    const QString &text() const { return m_document->text(); }
    // Replaces the whole text (one undoable step); the caret moves to the end.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    bool isEmpty() const { return m_document->isEmpty(); }

    TextSelection selection() const { return m_selection; }
    void setSelection(TextSelection selection);

    // For pages that implement SavableInputs.
    SavableField savable();

signals:
    void textChanged();
    void selectionChanged();

private:
    friend class CodeField;
    // Used by an editor that already shows `text`: no echo back to it.
    void setTextFromEditor(const QString &text, TextSelection selection);
    // Keeps the selection on the same text when the document changes under it.
    void followChange(qsizetype from, qsizetype removed, qsizetype added);

    TextDocument *m_document;
    TextSelection m_selection;
    bool m_settingText = false;
};

} // namespace dexaro
