/*
 * Shows caret, line, character and byte counts of a text, with a button for its line endings.
 * Signals of the controller and its document lead to refresh(), which counts a short text at once
 * and passes a long one to refreshLarge(). That shows what is known and starts a timer for
 * countInBackground(), whose worker reads a snapshot and whose result leads back to refresh().
 * m_generation ties a result to the latest request, so older ones are ignored, and m_large keeps
 * the last accepted counts with the revision and selection they belong to.
 */
#include "ui/kit/editor/TextStatusLine.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/ScanPool.h"
#include "ui/kit/editor/TextStats.h"

#include <QFutureWatcher>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QtConcurrent>

namespace dexaro {
namespace {

// Long enough that counting waits until typing pauses.
constexpr int countDelayMs = 300;
constexpr int buttonGap = 8;

QString counted(qint64 n, const QString &unit)
{
    return TextStatusLine::grouped(n) + u' ' + unit + (n == 1 ? QString() : QStringLiteral("s"));
}

// Used for text that comes without a document. The LF of a pair is skipped, so it does not count
// as a break of its own: "a\r\nb\n" has one CRLF and one LF and is mixed.
LineEnding lineEndingOf(QStringView text)
{
    qsizetype lf = 0, crlf = 0, cr = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++lf;
        } else if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    const int kinds = (lf > 0) + (crlf > 0) + (cr > 0);
    if (kinds == 0)
        return LineEnding::none;
    if (kinds > 1)
        return LineEnding::mixed;
    return lf > 0 ? LineEnding::lf : crlf > 0 ? LineEnding::crlf : LineEnding::cr;
}

// Reads piece by piece, so a long text is not flattened. One counter sees all pieces, which keeps
// a surrogate pair split between two of them at one character.
qint64 codePoints(const TextDocument *document, qsizetype from, qsizetype to)
{
    UnitCounter counter;
    document->forEachChunk(from, to, [&counter](QStringView piece) {
        counter.add(piece);
        return true;
    });
    return counter.characters();
}

} // namespace

TextStatusLine::TextStatusLine(QWidget *parent)
    : QWidget(parent)
    , m_lineEnding(new QToolButton(this))
    , m_countDelay(new QTimer(this))
{
    setFont(kitstyle::smallBody(this));
    m_lineEnding->setObjectName(QStringLiteral("lineEnding"));
    m_lineEnding->setAutoRaise(true);
    m_lineEnding->setFont(font());
    m_lineEnding->setToolTip(QStringLiteral("Line endings"));
    m_lineEnding->setAccessibleName(QStringLiteral("Line endings"));
    m_lineEnding->hide();
    connect(m_lineEnding, &QToolButton::clicked, this, &TextStatusLine::openLineEndingMenu);
    // Starting a single-shot timer again restarts its wait, so a run of quick changes ends in one
    // count.
    m_countDelay->setSingleShot(true);
    connect(m_countDelay, &QTimer::timeout, this, &TextStatusLine::countInBackground);
    // Coloured through the palette, not a style sheet: the app style then
    // draws its hover fill and, when Tab reaches it, the focus ring.
    kitstyle::followTheme(this, [this] {
        QPalette colours = m_lineEnding->palette();
        colours.setColor(QPalette::ButtonText, Palette::current().muted);
        m_lineEnding->setPalette(colours);
        update();
    });
    m_summary = describe(QString(), std::nullopt);
}

TextStatusLine::~TextStatusLine()
{
    ++m_generation; // a count still running is dropped
}

QString TextStatusLine::grouped(qint64 n)
{
    // The sign is set aside while grouping, or -123 would come out as "-,123". For 1234567 the
    // commas go in at 4 and then at 1, giving 1,234,567; working from the right keeps the earlier
    // positions valid.
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return n < 0 ? u'-' + digits : digits;
}

QString TextStatusLine::lineEndingLabel(LineEnding ending)
{
    switch (ending) {
    case LineEnding::crlf:
        return QStringLiteral("CRLF");
    case LineEnding::cr:
        return QStringLiteral("CR");
    case LineEnding::mixed:
        return QStringLiteral("Mixed");
    // A text without breaks is labelled LF, which is also what TextDocument::newline() returns for
    // it.
    case LineEnding::none:
    case LineEnding::lf:
        break;
    }
    return QStringLiteral("LF");
}

// The caret part is left out when there is no caret, and the selected count when it is 0, as in
// "Ln 1,204, Col 7" followed by the three totals.
QString TextStatusLine::compose(std::optional<Caret> caret, qint64 lines, qint64 characters, qint64 bytes)
{
    QStringList parts;
    if (caret) {
        QString part =
            QStringLiteral("Ln ") + grouped(caret->line) + QStringLiteral(", Col ") + grouped(caret->column);
        if (caret->selected > 0)
            part += QStringLiteral(" (") + grouped(caret->selected) + QStringLiteral(" selected)");
        parts << part;
    }
    parts << counted(lines, QStringLiteral("line")) << counted(characters, QStringLiteral("char"))
          << counted(bytes, QStringLiteral("byte"));
    return parts.join(QStringLiteral("  \u00B7  "));
}

QString TextStatusLine::describe(const QString &text, std::optional<TextSelection> selection)
{
    const TextStats stats = TextStats::of(text);
    std::optional<Caret> caret;
    // A selection reaching past the text is treated as no caret, so position() gets only offsets
    // inside it.
    if (selection && selection->isValid() && selection->end() <= text.size()) {
        const auto [line, column] = TextStats::position(text, selection->extent);
        caret = Caret{line, column, TextStats::countCharacters(text, selection->start(), selection->end())};
    }
    // An empty text has one line start in its stats but is shown as 0 lines.
    return compose(caret, text.isEmpty() ? 0 : stats.lineCount(), stats.characters, stats.bytes);
}

void TextStatusLine::setController(TextController *controller, bool withSelection)
{
    // Disconnects just the connections made here, so that the former controller no longer triggers
    // refresh().
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_controller = controller;
    m_document = controller ? controller->document() : nullptr;
    m_withSelection = withSelection;
    m_large = {};
    // Makes a count still running for the former text stale. Its handler then returns before
    // clearing m_counting, so the flag has to be reset here.
    ++m_generation;
    m_counting = false;
    if (controller) {
        m_connections << connect(controller, &TextController::textChanged, this, &TextStatusLine::refresh);
        if (withSelection)
            m_connections << connect(controller, &TextController::selectionChanged, this,
                                     &TextStatusLine::refresh);
        m_connections << connect(m_document, &TextDocument::lineIndexCompleted, this,
                                 &TextStatusLine::refresh);
    }
    refresh();
}

void TextStatusLine::setContent(const QString &text, std::optional<TextSelection> selection)
{
    // Detaches first, or a later change in the former controller would overwrite this summary. The
    // refresh() inside returns early without a controller.
    setController(nullptr);
    showLineEnding(text.isEmpty() ? std::nullopt : std::optional(lineEndingOf(text)));
    setSummary(describe(text, selection));
}

void TextStatusLine::setLineEndingsConvertible(bool convertible)
{
    // Read when the button is clicked: without it the click opens no menu, and the button merely
    // shows the kind.
    m_convertible = convertible;
    m_lineEnding->setToolTip(convertible ? QStringLiteral("Line endings: click to convert")
                                         : QStringLiteral("Line endings"));
}

bool TextStatusLine::isCounting() const
{
    // True during the wait before a count as well as during the count itself.
    return m_countDelay->isActive() || m_counting;
}

void TextStatusLine::refresh()
{
    if (!m_controller || !m_document)
        return;
    const std::optional<TextSelection> selection =
        m_withSelection ? std::optional(m_controller->selection()) : std::nullopt;
    showLineEnding(m_document->isEmpty() ? std::nullopt : std::optional(m_document->lineEnding()));
    // Below this length a full count on each change is affordable, and text() may flatten the
    // document; from here on both are avoided.
    if (m_document->length() < backgroundCount) {
        setSummary(describe(m_document->text(), selection));
        return;
    }
    refreshLarge(m_document, selection);
}

// Puts together what can be had without a long scan on this thread, then schedules the rest. Until
// the new counts arrive, characters and bytes are those of the last finished count.
void TextStatusLine::refreshLarge(TextDocument *document, std::optional<TextSelection> selection)
{
    const bool complete = document->isLineIndexComplete();
    std::optional<Caret> caret;
    // Without a complete index lineAt() could block for the workers, so the caret is left out
    // until lineIndexCompleted() brings the next refresh.
    if (selection && selection->isValid() && selection->end() <= document->length() && complete) {
        Caret place;
        const qsizetype line = document->lineAt(selection->extent);
        place.line = line + 1;
        place.column = codePoints(document, document->lineStart(line), selection->extent) + 1;
        const qsizetype size = selection->end() - selection->start();
        // A short selection is counted right here. A long one takes the worker's number, but only
        // if that was counted for this very revision and the same two ends; otherwise the field
        // keeps its default.
        if (size < backgroundCount)
            place.selected = codePoints(document, selection->start(), selection->end());
        else if (m_large.revision == document->revision() && m_large.selectionStart == selection->start() &&
                 m_large.selectionEnd == selection->end())
            place.selected = m_large.selected;
        caret = place;
    }
    // lineCount() would wait for the workers, so an incomplete index is answered with the
    // estimate.
    const qsizetype lines = complete ? document->lineCount() : document->estimatedLineCount();
    setSummary(compose(caret, lines, m_large.characters, m_large.bytes));
    const bool countsStale = m_large.revision != document->revision();
    // Moving the ends of a long selection calls for a new count even though the text is unchanged.
    // A short one never does, as it was counted above.
    const bool selectionStale =
        selection && selection->end() - selection->start() >= backgroundCount &&
        (m_large.selectionStart != selection->start() || m_large.selectionEnd != selection->end());
    // Counted after the document's own line count, so that one scan at a
    // time competes with the window for the processor.
    if ((countsStale || selectionStale) && complete)
        m_countDelay->start(m_large.revision == ~0ull ? 0 : countDelayMs);
}

void TextStatusLine::countInBackground()
{
    if (!m_document)
        return;
    const TextSelection selection =
        m_withSelection && m_controller ? m_controller->selection() : TextSelection{};
    // Without a valid selection both ends are 0, so the worker's second pass covers an empty
    // range.
    const qsizetype start = selection.isValid() ? selection.start() : 0;
    const qsizetype end = selection.isValid() ? std::min(selection.end(), m_document->length()) : 0;
    // Each request takes a new number, and only the result carrying the latest one is accepted.
    const quint64 generation = ++m_generation;
    m_counting = true;
    auto *watcher = new QFutureWatcher<LargeCounts>(this);
    connect(watcher, &QFutureWatcher<LargeCounts>::finished, this, [this, watcher, generation] {
        // Comes before the generation check, so the watchers of ignored results are released too.
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_counting = false;
        m_large = watcher->result();
        // The text may have changed while the worker ran. The revision in the result then differs
        // from the document's, and this refresh starts the timer again.
        refresh();
    });
    // The snapshot is taken on the calling thread and moves into the task, so the worker never
    // touches the live document and typing can go on meanwhile.
    watcher->setFuture(QtConcurrent::run(&scanPool(), [snapshot = m_document->snapshot(), start, end] {
        LargeCounts counts;
        // Taken from the snapshot, not the document, because the counts describe the text as it
        // was then.
        counts.revision = snapshot.revision();
        UnitCounter whole;
        snapshot.forEachChunk(0, snapshot.length(), [&whole](QStringView piece) {
            whole.add(piece);
            return true;
        });
        counts.characters = whole.characters();
        counts.bytes = whole.bytes();
        UnitCounter selected;
        snapshot.forEachChunk(start, end, [&selected](QStringView piece) {
            selected.add(piece);
            return true;
        });
        // Kept with the count so that refreshLarge() can tell whether it still fits the current
        // selection.
        counts.selectionStart = start;
        counts.selectionEnd = end;
        counts.selected = selected.characters();
        return counts;
    }));
}

void TextStatusLine::setSummary(const QString &summary)
{
    // Many caret moves and edits leave other parts alone, but an identical line needs no repaint
    // at all.
    if (summary == m_summary)
        return;
    m_summary = summary;
    update();
}

// No value hides the button, as for an empty text. A new label changes the button's width, so it
// is resized and then placed again at the right edge.
void TextStatusLine::showLineEnding(std::optional<LineEnding> ending)
{
    m_lineEnding->setVisible(ending.has_value());
    if (ending && m_lineEnding->text() != lineEndingLabel(*ending)) {
        m_lineEnding->setText(lineEndingLabel(*ending));
        m_lineEnding->adjustSize();
        placeButton();
        update();
    }
}

void TextStatusLine::openLineEndingMenu()
{
    if (!m_convertible || !m_document)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("lineEndingMenu"));
    menu.addSection(QStringLiteral("Convert line endings to"));
    const LineEnding current = m_document->lineEnding();
    for (const LineEnding kind : {LineEnding::lf, LineEnding::crlf, LineEnding::cr}) {
        QAction *choice = menu.addAction(lineEndingLabel(kind));
        choice->setCheckable(true);
        // For mixed endings no entry is checked, and each of the three conversions remains on
        // offer.
        choice->setChecked(kind == current);
        // A text without breaks has nothing to convert.
        choice->setEnabled(current != LineEnding::none);
        // exec() runs its own event loop, in which the document can be replaced, so it is tested
        // again when the choice is made.
        connect(choice, &QAction::triggered, this, [this, kind] {
            if (m_document)
                m_document->convertLineEndings(kind);
        });
    }
    // Shifted up by the menu's height, so the menu opens above the button.
    menu.exec(m_lineEnding->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu.sizeHint().height()));
}

void TextStatusLine::placeButton()
{
    const QSize size = m_lineEnding->sizeHint();
    m_lineEnding->setGeometry(width() - size.width(), (height() - size.height()) / 2, size.width(),
                              size.height());
}

QSize TextStatusLine::sizeHint() const
{
    const int button = m_lineEnding->isVisible() ? m_lineEnding->sizeHint().width() + buttonGap : 0;
    return {fontMetrics().horizontalAdvance(m_summary) + button, fontMetrics().height() + 8};
}

QSize TextStatusLine::minimumSizeHint() const
{
    // A width of 0 lets a layout shrink the line below its text; paintEvent() then elides the
    // summary.
    return {0, fontMetrics().height() + 8};
}

void TextStatusLine::resizeEvent(QResizeEvent *)
{
    placeButton();
}

void TextStatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Palette::current().muted);
    // Negative when the widget is narrower than the button and its gap, hence the lower limit of 0
    // below.
    const int room = width() - (m_lineEnding->isVisible() ? m_lineEnding->width() + buttonGap : 0);
    const QString shown = fontMetrics().elidedText(m_summary, Qt::ElideRight, std::max(room, 0));
    painter.drawText(QRect(0, 0, std::max(room, 0), height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace dexaro
