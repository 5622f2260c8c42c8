#pragma once

#include "ui/kit/editor/TextRows.h"
#include "ui/kit/editor/Tokens.h"

#include <QAbstractScrollArea>

#include <optional>

class QTextLayout;

namespace dexaro {

class SettingsFollower;

// A read-only view of a text of any size. Lines are cut into rows of at
// most 1000 code units and only the visible rows are laid out and drawn;
// the whole text is one selection that can be copied.
class TextViewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr double widthFactor = 1.15;
    static constexpr int extraWidth = 24;
    static constexpr int numberGap = 12;
    static constexpr int verticalPadding = 8;

    explicit TextViewer(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setTokenizer(Tokenizer tokenizer);

    const TextRows &rows() const { return m_rows; }

    // Offsets into the text; start == end when nothing is selected.
    qsizetype selectionStart() const { return std::min(m_anchor, m_caret); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_caret); }
    void setSelection(qsizetype anchor, qsizetype caret);
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // Index of the row at a viewport position and the text offset there.
    qsizetype rowAt(int y) const;
    qsizetype offsetAt(const QPoint &viewportPos) const;

    int rowHeight() const;
    int numberColumnWidth() const;
    int contentWidth() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void retokenize();
    void relayout();
    void layRow(QTextLayout &layout, qsizetype row) const;
    double charWidth() const;

    QString m_text;
    TextRows m_rows;
    Tokenizer m_tokenizer;
    std::optional<TokenList> m_tokens;
    SettingsFollower *m_settings;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    bool m_selecting = false;
};

} // namespace dexaro
