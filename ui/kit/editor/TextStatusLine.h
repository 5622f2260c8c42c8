#pragma once

#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/TextDocument.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;
class QToolButton;

namespace dexaro {

// The one-line status under an editor: caret position, selection size and
// the counts of lines, characters and UTF-8 bytes, and at its right the
// kind of line ending (LF, CRLF, CR or Mixed), which an input can convert.
//
// Small texts are counted at once. For a large text the lines come from
// the document's index and the characters and bytes are counted on a
// worker after the typing pauses, so a keystroke never reads the whole text.
class TextStatusLine : public QWidget
{
    Q_OBJECT
public:
    // From this many code units, characters and bytes are counted on a worker.
    static constexpr qsizetype backgroundCount = 1000000;

    explicit TextStatusLine(QWidget *parent = nullptr);
    ~TextStatusLine() override;

    // Follows the controller's text and selection.
    void setController(TextController *controller, bool withSelection = true);
    // Shows a fixed text (no controller).
    void setContent(const QString &text, std::optional<TextSelection> selection = std::nullopt);
    // Whether the line-ending label offers to convert the text's breaks.
    void setLineEndingsConvertible(bool convertible);

    QString summary() const { return m_summary; }
    QToolButton *lineEndingButton() const { return m_lineEnding; }
    // Whether large-text counts are still being computed.
    bool isCounting() const;

    // "Ln 1, Col 3  ·  1 line  ·  2 chars  ·  6 bytes"
    static QString describe(const QString &text, std::optional<TextSelection> selection);
    // 1234567 -> "1,234,567"
    static QString grouped(qint64 n);
    // "LF", "CRLF", "CR", "Mixed"; a text without breaks reads "LF", what Enter inserts.
    static QString lineEndingLabel(LineEnding ending);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Caret
    {
        qsizetype line = 0;
        qsizetype column = 0;
        qint64 selected = 0;
    };
    struct LargeCounts
    {
        quint64 revision = ~0ull;
        qint64 characters = 0;
        qint64 bytes = 0;
        qsizetype selectionStart = 0;
        qsizetype selectionEnd = 0;
        qint64 selected = 0;
    };

    static QString compose(std::optional<Caret> caret, qint64 lines, qint64 characters, qint64 bytes);
    void refresh();
    void refreshLarge(TextDocument *document, std::optional<TextSelection> selection);
    void countInBackground();
    void setSummary(const QString &summary);
    void showLineEnding(std::optional<LineEnding> ending);
    void openLineEndingMenu();
    void placeButton();

    TextController *m_controller = nullptr;
    QPointer<TextDocument> m_document;
    bool m_withSelection = true;
    bool m_convertible = false;
    QList<QMetaObject::Connection> m_connections;
    QString m_summary;
    QToolButton *m_lineEnding;
    QTimer *m_countDelay;
    LargeCounts m_large;
    quint64 m_generation = 0;
    bool m_counting = false;
};

} // namespace dexaro
