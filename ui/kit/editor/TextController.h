#pragma once

#include "app/pages/ToolPage.h"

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

// The text of one input, owned by the page. Editors, panes and live
// computations listen to it; the text itself lives here, so a huge text
// never has to pass through an editor's document.
class TextController : public QObject
{
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr);
    explicit TextController(const QString &text, QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    // Replaces the whole text; the caret moves to the end.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    bool isEmpty() const { return m_text.isEmpty(); }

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

    QString m_text;
    TextSelection m_selection;
};

} // namespace dexaro
