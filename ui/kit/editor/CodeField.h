#pragma once

#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/Tokens.h"

#include <QList>
#include <QPlainTextEdit>

#include <limits>

namespace dexaro {

class FieldHighlighter;
class HighlightController;
class LineNumberGutter;
class SettingsFollower;
class SyntaxController;

// The code editor every text box of the tool pages uses: monospaced text
// following the app's font size, a line-number gutter that numbers logical
// lines (a wrapped line gets one number), optional token colouring and
// match highlights. The text belongs to a TextController.
class CodeField : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int gutterExtraWidth = 16;
    static constexpr int gutterGap = 8;
    static constexpr int gutterNumberInset = 8;
    static constexpr int textInset = 10;

    // Without a controller the field makes its own.
    explicit CodeField(TextController *controller = nullptr, QWidget *parent = nullptr);

    TextController *controller() const { return m_controller; }
    void setController(TextController *controller);

    void setHint(const QString &hint) { setPlaceholderText(hint); }

    SyntaxController *syntax() const { return m_syntax; }
    void setTokenizer(Tokenizer tokenizer);
    HighlightController *highlights() const { return m_highlights; }

    // A text of `limit` code units or more is kept out of the document (the
    // field shows nothing): edits that would reach it, such as a huge paste,
    // go straight to the controller. Input panes show such texts elsewhere.
    void setDetachLimit(qsizetype limit);
    qsizetype detachLimit() const { return m_detachLimit; }
    bool isDetached() const { return m_detached; }

    // The document's current text (no U+2029 paragraph separators).
    const QString &documentText() const;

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

    // Bottom of the laid-out text in viewport coordinates.
    qreal textBottom() const;

    bool isComposing() const { return m_composing; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void attach(TextController *controller);
    void onControllerText();
    void onControllerSelection();
    void onDocumentEdited();
    void onCursorMoved();
    void loadDocument(const QString &text);
    void chooseWrapFor(const QString &text);
    void detachIfLarge();
    void refreshGutter();
    void applySettings();
    void paintBox();

    TextController *m_controller = nullptr;
    QMetaObject::Connection m_textConnection;
    QMetaObject::Connection m_selectionConnection;
    SyntaxController *m_syntax;
    HighlightController *m_highlights;
    FieldHighlighter *m_highlighter = nullptr;
    LineNumberGutter *m_gutter;
    SettingsFollower *m_settings;

    mutable QString m_documentText;
    mutable int m_documentRevision = -1;
    mutable int m_documentLength = -1;
    int m_syncedRevision = -1;
    int m_syncedLength = -1;

    qsizetype m_detachLimit = std::numeric_limits<qsizetype>::max();
    bool m_detached = false;
    bool m_loading = false;
    bool m_pushing = false;
    bool m_composing = false;
    bool m_gutterVisible = false;
    int m_digits = 1;
};

} // namespace dexaro
