#include "ui/kit/editor/CodeField.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/SettingsFollower.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/kit/editor/FieldHighlighter.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/LineNumberGutter.h"
#include "ui/kit/editor/SyntaxController.h"
#include "ui/kit/editor/TextStats.h"

#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace dexaro {
namespace {

// Viewport margin on the sides without the gutter; with the document margin
// it makes the 10-pixel text inset.
constexpr int viewportInset = 2;

// Lines longer than this without a space are wrapped anywhere: finding word
// boundaries in them makes the layout quadratic (a 400 KB base64 line
// would take minutes).
constexpr qsizetype longestWordWrap = 1000;

bool hasLongUnbrokenRun(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            run = 0;
        else if (++run > longestWordWrap)
            return true;
    }
    return false;
}

int decimalDigits(qsizetype n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

CodeField::CodeField(TextController *controller, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_syntax(new SyntaxController({}, this))
    , m_highlights(new HighlightController(this))
    , m_gutter(new LineNumberGutter(this))
    , m_settings(new SettingsFollower(this, [this] { applySettings(); }))
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setBackgroundVisible(false);
    setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhMultiLine);
    document()->setDocumentMargin(textInset - viewportInset);
    m_highlighter = new FieldHighlighter(this);

    connect(this, &QPlainTextEdit::textChanged, this, &CodeField::onDocumentEdited);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeField::onCursorMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, &CodeField::onCursorMoved);
    connect(this, &QPlainTextEdit::updateRequest, m_gutter, [this] { m_gutter->update(); });
    connect(m_syntax, &SyntaxController::changed, m_highlighter, &QSyntaxHighlighter::rehighlight);
    connect(m_highlights, &HighlightController::changed, m_highlighter, &QSyntaxHighlighter::rehighlight);
    kitstyle::followTheme(this, [this] {
        QPalette colours = palette();
        const Palette &p = Palette::current();
        colours.setColor(QPalette::Text, p.text);
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Highlight, p.selection);
        colours.setColor(QPalette::HighlightedText, p.text);
        colours.setColor(QPalette::PlaceholderText, p.muted);
        setPalette(colours);
        kitstyle::styleScrollBars(this);
        m_highlighter->rehighlight();
        update();
    });

    attach(controller ? controller : new TextController(this));
    applySettings();
}

void CodeField::setController(TextController *controller)
{
    if (controller && controller != m_controller)
        attach(controller);
}

void CodeField::attach(TextController *controller)
{
    disconnect(m_textConnection);
    disconnect(m_selectionConnection);
    m_controller = controller;
    m_textConnection = connect(controller, &TextController::textChanged, this, &CodeField::onControllerText);
    m_selectionConnection =
        connect(controller, &TextController::selectionChanged, this, &CodeField::onControllerSelection);
    onControllerText();
}

void CodeField::setTokenizer(Tokenizer tokenizer)
{
    m_syntax->setTokenizer(std::move(tokenizer));
}

void CodeField::setDetachLimit(qsizetype limit)
{
    m_detachLimit = limit;
    if (m_detached && m_controller->text().size() < limit) {
        m_detached = false;
        loadDocument(m_controller->text());
    } else {
        detachIfLarge();
    }
}

const QString &CodeField::documentText() const
{
    const int revision = document()->revision();
    const int length = document()->characterCount();
    if (revision != m_documentRevision || length != m_documentLength) {
        m_documentText = document()->toRawText();
        // The document keeps paragraph separators; the trailing one is not text.
        if (m_documentText.endsWith(QChar::ParagraphSeparator))
            m_documentText.chop(1);
        m_documentText.replace(QChar::ParagraphSeparator, u'\n');
        m_documentRevision = revision;
        m_documentLength = length;
    }
    return m_documentText;
}

void CodeField::onControllerText()
{
    if (m_pushing)
        return;
    const QString &text = m_controller->text();
    if (text.size() >= m_detachLimit) {
        m_detached = true;
        if (!document()->isEmpty())
            loadDocument(QString());
        refreshGutter();
        return;
    }
    m_detached = false;
    if (text != documentText())
        loadDocument(text);
    refreshGutter();
}

void CodeField::chooseWrapFor(const QString &text)
{
    const QTextOption::WrapMode mode =
        hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void CodeField::loadDocument(const QString &text)
{
    m_loading = true;
    m_documentRevision = std::numeric_limits<int>::min();
    if (!document()->isEmpty() && hasLongUnbrokenRun(text) != (wordWrapMode() == QTextOption::WrapAnywhere)) {
        // Switching the wrap mode lays the old text out again: drop it first,
        // it may be exactly the text that word wrapping cannot handle.
        setPlainText(QString());
    }
    chooseWrapFor(text);
    if (isReadOnly() || document()->isEmpty() || text.isEmpty()) {
        setPlainText(text);
    } else {
        // Replacing through the cursor keeps the change undoable.
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
    }
    m_loading = false;
    m_documentRevision = std::numeric_limits<int>::min();
    documentText();
    m_syncedRevision = m_documentRevision;
    m_syncedLength = m_documentLength;
    refreshGutter();
}

void CodeField::onControllerSelection()
{
    if (m_pushing || m_detached)
        return;
    const TextSelection selection = m_controller->selection();
    const QTextCursor current = textCursor();
    if (!selection.isValid() ||
        (current.anchor() == selection.base && current.position() == selection.extent))
        return;
    const int last = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(int(std::clamp<qsizetype>(selection.base, 0, last)));
    cursor.setPosition(int(std::clamp<qsizetype>(selection.extent, 0, last)), QTextCursor::KeepAnchor);
    m_pushing = true;
    setTextCursor(cursor);
    m_pushing = false;
}

void CodeField::onDocumentEdited()
{
    if (m_loading || m_detached || !m_controller)
        return;
    // Colouring also reports the document as changed; only real edits,
    // which move the revision, reach the controller.
    documentText();
    if (m_documentRevision == m_syncedRevision && m_documentLength == m_syncedLength)
        return;
    m_syncedRevision = m_documentRevision;
    m_syncedLength = m_documentLength;
    const QTextCursor cursor = textCursor();
    chooseWrapFor(documentText());
    m_pushing = true;
    m_controller->setTextFromEditor(documentText(), {cursor.anchor(), cursor.position()});
    m_pushing = false;
    refreshGutter();
    if (documentText().size() >= m_detachLimit)
        QTimer::singleShot(0, this, &CodeField::detachIfLarge);
}

void CodeField::detachIfLarge()
{
    if (!m_detached && m_controller->text().size() >= m_detachLimit) {
        m_detached = true;
        loadDocument(QString());
    }
}

void CodeField::onCursorMoved()
{
    if (m_loading || m_detached || m_pushing || !m_controller)
        return;
    const QTextCursor cursor = textCursor();
    m_pushing = true;
    m_controller->setSelection({cursor.anchor(), cursor.position()});
    m_pushing = false;
    m_gutter->update();
}

void CodeField::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText() && !isReadOnly()) {
        const QString pasted = source->text();
        const QTextCursor cursor = textCursor();
        const qsizetype length = documentText().size() - (cursor.selectionEnd() - cursor.selectionStart());
        if (length + pasted.size() >= m_detachLimit) {
            // Too large for the document: splice it into the controller's text
            // directly so the pane can switch to its viewer at once.
            const qsizetype start = cursor.selectionStart();
            const qsizetype end = cursor.selectionEnd();
            if (start == 0 && end == documentText().size()) {
                m_controller->setText(pasted); // no copy of a huge paste
            } else {
                QString text = documentText();
                text.replace(start, end - start, pasted);
                m_controller->setText(text);
            }
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void CodeField::inputMethodEvent(QInputMethodEvent *event)
{
    const bool composing = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
    if (composing != m_composing) {
        m_composing = composing;
        m_highlighter->rehighlight();
    }
}

int CodeField::gutterWidthFor(const QFont &font, int digits)
{
    return QFontMetrics(font).horizontalAdvance(u'0') * std::clamp(digits, 2, 9) + gutterExtraWidth;
}

int CodeField::gutterWidth() const
{
    return gutterWidthFor(font(), m_digits);
}

void CodeField::refreshGutter()
{
    const QString &text = m_detached ? QString() : documentText();
    if (!text.isEmpty())
        m_digits = decimalDigits(TextStats::of(text).lineCount());
    const bool visible = m_settings->settings().lineNumbers() && !text.isEmpty();
    m_gutterVisible = visible;
    m_gutter->setVisible(visible);
    const int left = visible ? gutterWidth() + gutterGap - textInset + viewportInset : viewportInset;
    if (viewportMargins().left() != left)
        setViewportMargins(left, viewportInset, viewportInset, viewportInset);
    const QRect inner = contentsRect();
    m_gutter->setGeometry(inner.left(), inner.top() + viewportInset, gutterWidth(),
                          inner.height() - 2 * viewportInset);
    m_gutter->update();
}

void CodeField::applySettings()
{
    setFont(codeFont(m_settings->settings().fontSize()));
    refreshGutter();
}

QList<CodeField::GutterLine> CodeField::visibleLineNumbers() const
{
    QList<GutterLine> lines;
    if (document()->isEmpty())
        return lines;
    const int caretBlock = textCursor().blockNumber();
    const qreal bottom = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > bottom)
            break;
        if (!block.isVisible())
            continue;
        const QTextLine first = block.layout() ? block.layout()->lineAt(0) : QTextLine();
        const qreal centre = first.isValid() ? box.top() + first.y() + first.height() / 2 : box.center().y();
        lines.append({block.blockNumber() + 1, int(centre), block.blockNumber() == caretBlock});
    }
    return lines;
}

qreal CodeField::textBottom() const
{
    return blockBoundingGeometry(document()->lastBlock()).translated(contentOffset()).bottom();
}

bool CodeField::event(QEvent *event)
{
    if (event->type() == QEvent::Paint)
        paintBox();
    else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QPlainTextEdit::event(event);
}

void CodeField::paintBox()
{
    const Palette &p = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() && !isReadOnly() ? p.accent : p.border, 1));
    painter.setBrush(p.field);
    painter.drawRoundedRect(box, 8, 8);
}

void CodeField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    refreshGutter();
}

} // namespace dexaro
