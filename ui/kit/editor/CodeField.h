#pragma once

#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/Tokens.h"
#include "ui/kit/editor/view/LineShapes.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QPointer>
#include <QTextLayout>

#include <limits>

class QMenu;
class QMimeData;

namespace dexaro {

class HighlightController;
class LineNumberGutter;
class SettingsFollower;
class SyntaxController;
class TextDocument;
class TokenCache;

// The code editor every text box of the tool pages uses: monospaced text
// following the app's font size, a line-number gutter that numbers logical
// lines (a wrapped line gets one number), optional token colouring and
// match highlights. The text is the TextDocument of a TextController; only
// the rows on screen, and of a long line only the part on screen, are ever
// laid out and painted, so any size stays editable.
class CodeField : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int gutterExtraWidth = 16;
    static constexpr int gutterGap = 8;
    static constexpr int gutterNumberInset = 8;
    static constexpr int textInset = 10;

    // Without a controller the field makes its own.
    explicit CodeField(TextController *controller = nullptr, QWidget *parent = nullptr);
    ~CodeField() override;

    TextController *controller() const { return m_controller; }
    void setController(TextController *controller);
    TextDocument *document() const { return m_doc; }

    void setHint(const QString &hint);
    QString hint() const { return m_hint; }

    SyntaxController *syntax() const { return m_syntax; }
    void setTokenizer(Tokenizer tokenizer);
    HighlightController *highlights() const { return m_highlights; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wrap; }

    // Offsets into the text; the caret is where the selection's extent is.
    qsizetype caretPosition() const { return m_caret; }
    qsizetype anchorPosition() const { return m_anchor; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_caret); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    void setSelection(qsizetype anchor, qsizetype caret);
    // 1-based line and column (in code units), clamped to the text.
    void goTo(qsizetype line, qsizetype column);
    void ensureCaretVisible();

    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void selectAll();
    void deleteSelection();
    // Replaces the selection as if typed or pasted (one undo step).
    void insertText(const QString &text);

    bool gutterVisible() const { return m_gutterVisible; }
    int gutterWidth() const;
    int digits() const { return m_digits; }
    static int gutterWidthFor(const QFont &font, int digits);

    struct GutterLine
    {
        qsizetype number = 0; // 1-based logical line
        int y = 0;            // vertical centre of its first visual row, viewport coordinates
        bool caretLine = false;
    };
    // The numbers the gutter draws: visible logical lines only.
    QList<GutterLine> visibleLineNumbers() const;

    // Bottom of the laid-out text in viewport coordinates (clipped to the viewport).
    qreal textBottom() const;
    int lineHeight() const;
    // The caret's rectangle in viewport coordinates, and the same for any offset.
    QRect caretRect() const;
    QRect offsetRect(qsizetype offset) const;
    // The offset under a viewport point.
    qsizetype offsetAt(const QPoint &viewportPoint) const;
    // The first visible line (0-based) and the row of it at the top.
    qsizetype firstVisibleLine() const;

    // The colours and match highlights `line` is drawn with (its visible part).
    QList<QTextLayout::FormatRange> lineFormats(qsizetype line) const;

    bool isComposing() const { return !m_preedit.isEmpty(); }
    QString preeditText() const { return m_preedit; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void findRequested(bool withReplace);
    void findNextRequested(bool backwards);
    void goToLineRequested();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class EditorAccessible;

    // One visual row: a whole line, or one wrapped piece of it.
    struct Row
    {
        qsizetype line = 0;
        int index = 0; // row of its line
        qsizetype start = 0;
        qsizetype end = 0;
        int y = 0; // top, viewport coordinates
    };
    // The part of a row that is laid out: [start, end), its first unit
    // drawn `x` pixels right of the row's left edge, after `pad` spaces
    // that keep tab stops on the line's grid.
    struct Segment
    {
        qsizetype start = 0;
        qsizetype end = 0;
        qreal x = 0;
        int pad = 0;
    };
    struct RowPos
    {
        qsizetype line = 0;
        qsizetype row = 0;
        auto operator<=>(const RowPos &) const = default;
    };

    // Text and controller.
    void attach(TextController *controller, bool refresh = true);
    void onContentsChange(qsizetype from, qsizetype removed, qsizetype added);
    void onControllerSelection();
    void onLineIndexCompleted();
    // The line count, or while a large text is still being counted the
    // document's estimate (asking for the exact count would wait).
    qsizetype knownLineCount() const;
    void replaceRange(qsizetype from, qsizetype to, const QString &text, EditKind kind);
    void moveCaret(qsizetype pos, bool keepAnchor);
    void selectionMoved(bool scroll = true);
    void publishPrimarySelection() const;
    void applyUndo(const UndoResult &result);
    bool drawableHighlights() const;

    // Geometry.
    void applySettings();
    void refreshGutter();
    void relayoutRows();
    void updateScrollRange();
    int textLeft() const;
    int textTop() const;
    int textWidth() const;
    int fullRows() const;
    double cellWidth() const;
    Row rowAt(const RowPos &pos) const;
    RowPos rowPosOf(qsizetype offset) const;
    RowPos step(RowPos pos, qsizetype rows) const;
    RowPos top() const { return {m_topLine, m_topRow}; }
    RowPos maxTop() const;
    void setTop(RowPos pos);
    // Whether the vertical scroll bar counts rows (else lines), and the
    // conversions it needs.
    bool scrollsByRow() const;
    qsizetype rowIndexOf(RowPos pos) const;
    RowPos rowPosAtIndex(qsizetype index) const;
    int scrollValueOf(RowPos pos) const;
    // Rows from the top to `pos`, or -1 when it is above, `limit` + 1 when far below.
    qsizetype rowsFromTop(RowPos pos, qsizetype limit) const;
    QList<Row> visibleRows() const;
    Segment segmentFor(const Row &row, qreal fromX, qreal toX) const;
    Segment segmentAround(const Row &row, qsizetype offset) const;
    // Whether the input method's pre-edit text is drawn inside this segment.
    bool preeditIn(const Row &row, const Segment &segment) const;
    void layOut(QTextLayout &layout, const Row &row, const Segment &segment, bool coloured) const;
    int layoutPosition(const Row &row, const Segment &segment, qsizetype offset) const;
    qsizetype offsetFromLayout(const Row &row, const Segment &segment, int position) const;
    qreal xOf(const Row &row, qsizetype offset) const;
    qsizetype offsetAtX(const Row &row, qreal x) const;
    int scrollX() const;
    // A row of `width` pixels was drawn: the horizontal range may grow.
    void noteWidth(qreal width);

    // Input.
    bool inputEvent(QEvent *event);
    bool handleShortcut(QKeyEvent *event);
    bool handleNavigation(QKeyEvent *event);
    bool handleEditing(QKeyEvent *event);
    void moveVertically(qsizetype rows, bool keepAnchor, bool scrollToo);
    void smartHome(bool keepAnchor);
    void rowEnd(bool keepAnchor);
    void extendMouseSelection(qsizetype offset);
    void autoScrollStep();
    QMenu *createContextMenu();

    // Painting.
    void paintBox();
    void paintRow(QPainter &painter, const Row &row, const QRect &clip);
    void paintHint(QPainter &painter);
    void restartBlink();

    TextController *m_controller = nullptr;
    TextController *m_ownController = nullptr;
    QPointer<TextDocument> m_doc;
    QList<QMetaObject::Connection> m_connections;
    SyntaxController *m_syntax;
    HighlightController *m_highlights;
    TokenCache *m_tokens;
    LineNumberGutter *m_gutter;
    SettingsFollower *m_settings;
    mutable LineShapes m_shapes;

    QString m_hint;
    bool m_readOnly = false;
    bool m_wrap = true;

    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    qreal m_desiredX = -1; // kept while moving up and down
    bool m_pushing = false;
    bool m_editing = false;
    bool m_escapeArmed = false;

    QString m_preedit;
    int m_preeditCursor = 0;
    QList<QTextLayout::FormatRange> m_preeditFormats;

    qsizetype m_topLine = 0;
    qsizetype m_topRow = 0;
    bool m_settingTop = false;
    bool m_caretPending = false; // to be scrolled into view once the lines are counted
    qsizetype m_lineCount = 1;
    qsizetype m_length = 0;
    quint64 m_seenRevision = 0; // the document's revision the rows follow
    qreal m_widest = 0;
    int m_wheelRemainder = 0;

    enum class Unit { character, word, line };
    Unit m_dragUnit = Unit::character;
    qsizetype m_dragOrigin = 0;    // the clicked word or line start...
    qsizetype m_dragOriginEnd = 0; // ...and end
    bool m_selecting = false;
    QPoint m_lastMouse;
    QBasicTimer m_autoScroll;
    QBasicTimer m_blink;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
    bool m_caretShown = true;

    bool m_gutterVisible = false;
    int m_digits = 1;

    QString m_removedText; // of the edit under way, for screen readers
    mutable quint64 m_highlightKey = ~0ull;
    mutable int m_highlightGeneration = -1;
    mutable bool m_highlightsMatch = false;
};

} // namespace dexaro
