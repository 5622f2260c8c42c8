#pragma once

#include "core/json/JsonDifference.h"

#include <QPlainTextEdit>

namespace dexaro {

class DiffHighlighter;

// The differences of a comparison, one line each, coloured by kind with a
// bar on the left. Long values are clipped for display; the text can be
// selected across lines. Lines are laid out lazily by the text edit.
class DiffList : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr qsizetype clipLength = 400;

    explicit DiffList(QWidget *parent = nullptr);

    void setDifferences(const QList<JsonDifference> &differences);
    const QList<JsonDifference> &differences() const { return m_differences; }

    // Texts longer than clipLength as their start followed by "…".
    static QString clip(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<JsonDifference> m_differences;
    DiffHighlighter *m_highlighter;
};

// The colour of a kind: added success, removed danger, changed warning.
QColor diffKindColor(DiffKind kind);

} // namespace dexaro
