#pragma once

#include "core/json/JsonDifference.h"

#include <QAbstractScrollArea>

namespace dexaro {

class SettingsFollower;

// The differences of a comparison, one line each with a bar in the kind's
// colour: the symbol, the path, the value before in red, the value after in
// green. Only the visible lines are drawn, so a million differences scroll
// as lightly as ten. Lines too long for the view end in an ellipsis; long
// values are clipped; the text can be selected across lines and copied.
class DiffList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr qsizetype clipLength = 400;
    static constexpr int barWidth = 3;
    static constexpr int textInset = 10;
    static constexpr int verticalPadding = 6;

    // A place in the text: a line and a code-unit offset into its text.
    struct Position
    {
        qsizetype line = 0;
        qsizetype column = 0;
        auto operator<=>(const Position &) const = default;
    };

    explicit DiffList(QWidget *parent = nullptr);

    void setDifferences(const QList<JsonDifference> &differences);
    const QList<JsonDifference> &differences() const { return m_differences; }

    // Texts longer than clipLength as their start followed by "…".
    static QString clip(const QString &text);
    // A line as shown, before any ellipsis of a narrow view.
    QString lineText(qsizetype line) const;
    // Every line, joined with line feeds.
    QString text() const;

    void setSelection(Position anchor, Position caret);
    Position selectionStart() const { return std::min(m_anchor, m_caret); }
    Position selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    void selectAll();
    void copy() const;

    int lineHeight() const;
    // The line under a viewport point (clamped to the lines there are) and
    // the text position nearest to it.
    qsizetype lineAt(int y) const;
    Position positionAt(const QPoint &viewportPoint) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Piece;
    QList<Piece> piecesOf(qsizetype line) const;
    // Horizontal distance from the text's left edge to a column.
    double advanceTo(qsizetype line, qsizetype column) const;
    void updateScrollBar();
    // Follows the editor font size setting.
    void refont();

    SettingsFollower *m_settings;
    QList<JsonDifference> m_differences;
    Position m_anchor;
    Position m_caret;
    bool m_selecting = false;
};

// The colour of a kind: added success, removed danger, changed warning.
QColor diffKindColor(DiffKind kind);

} // namespace dexaro
