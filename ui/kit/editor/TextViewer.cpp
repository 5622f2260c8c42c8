/*
 * Shows a read-only text as rows of equal height, so a pixel position and a row index convert by
 * plain division. A new text is first cut into rows and tokenized, and the scroll ranges are then
 * worked out from the row count and the widest row. Painting and hit testing both build a row
 * through the same layout step, which keeps the pointer and the drawn characters in agreement. The
 * selection is an anchor and a caret, held as offsets into the whole text and not per row.
 */
#include "ui/kit/editor/TextViewer.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/SettingsFollower.h"
#include "ui/kit/components/DragScroll.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/kit/editor/SyntaxController.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace dexaro {
namespace {

// Counts by repeated division: 1234 passes through 123, 12 and 1, giving 4. Zero still takes one
// digit.
int decimalDigits(qint64 n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

TextViewer::TextViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_settings(new SettingsFollower(this, [this] {
        // The font decides row height and character width, so the scroll ranges must be computed
        // again after it changes.
        setFont(codeFont(m_settings->settings().fontSize()));
        relayout();
    }))
{
    setFrameShape(QFrame::NoFrame);
    // Leaves one pixel on each side for the border that event() draws around the viewport.
    setViewportMargins(1, 1, 1, 1);
    // The viewport must stay unfilled, or it would cover the rounded field painted on the widget
    // beneath it.
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(codeFont(m_settings->settings().fontSize()));
    m_rows = TextRows::build(m_text);
    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(this);
        // Two repaints are needed: the text lives on the viewport, the field and border on the
        // widget itself.
        viewport()->update();
        update();
    });
    relayout();
}

void TextViewer::setText(const QString &text)
{
    m_text = text;
    m_rows = TextRows::build(m_text);
    // Old offsets could lie beyond the end of the new text, so the selection collapses to the
    // start.
    m_anchor = m_caret = 0;
    retokenize();
    relayout();
}

void TextViewer::setTokenizer(Tokenizer tokenizer)
{
    m_tokenizer = std::move(tokenizer);
    retokenize();
    // Tokens change only colours, never sizes, so a repaint is enough and the scroll ranges stay.
    viewport()->update();
}

void TextViewer::retokenize()
{
    SyntaxController syntax(m_tokenizer);
    m_tokens = syntax.tokensFor(m_text);
}

double TextViewer::charWidth() const
{
    // Averages ten digits to get a fractional width, which matters once it is multiplied by a long
    // row.
    return QFontMetricsF(font()).horizontalAdvance(QStringLiteral("0000000000")) / 10.0;
}

int TextViewer::rowHeight() const
{
    // At least 1, because rowAt() and paintEvent() divide by this value.
    return std::max(1, QFontMetrics(font()).height());
}

int TextViewer::numberColumnWidth() const
{
    if (!m_settings->settings().lineNumbers())
        return 0;
    // Sized by the count of lines, not rows, plus two characters of room: 1234 lines at 7.3 pixels
    // a character give 6 * 7.3 = 43.8, rounded up to 44.
    return int(std::ceil((decimalDigits(m_rows.lineCount) + 2) * charWidth()));
}

int TextViewer::contentWidth() const
{
    // An estimate from the widest row, which spares measuring every row. With a 40 pixel number
    // column, 100 units and 8 pixels each, it is 40 + 920 + 24 = 984.
    const double wanted = numberColumnWidth() + m_rows.widest * charWidth() * widthFactor + extraWidth;
    return std::max(viewport()->width(), int(std::ceil(wanted)));
}

void TextViewer::relayout()
{
    // Computed in 64 bits, since rows times height can exceed an int; the range is capped to
    // INT_MAX below. 1000 rows of 16 pixels make 16016 with padding, so a viewport of 400 scrolls
    // up to 15616.
    const qint64 total = qint64(m_rows.size()) * rowHeight() + 2 * verticalPadding;
    const int visible = viewport()->height();
    verticalScrollBar()->setRange(0, int(std::min<qint64>(std::max<qint64>(0, total - visible), INT_MAX)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(rowHeight());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(int(charWidth() * 4));
    viewport()->update();
}

qsizetype TextViewer::rowAt(int y) const
{
    // With 16 pixel rows, y = 30 scrolled by 100 gives 122, which is row 7. Points above or below
    // the text take the first or last row, so there must be at least one row.
    const qint64 absolute = qint64(y) + verticalScrollBar()->value() - verticalPadding;
    return std::clamp<qint64>(absolute / rowHeight(), 0, m_rows.size() - 1);
}

void TextViewer::layRow(QTextLayout &layout, qsizetype row) const
{
    const qsizetype start = m_rows.starts[row];
    const qsizetype end = m_rows.ends[row];
    layout.setText(m_text.mid(start, end - start));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);

    QList<QTextLayout::FormatRange> formats;
    if (m_tokens) {
        const Palette &palette = Palette::current();
        // Starts at the first token reaching into this row and stops at the first one beyond it,
        // which relies on the tokens being sorted.
        for (qsizetype i = firstTokenEndingAfter(*m_tokens, start); i * 3 < m_tokens->size(); ++i) {
            if (m_tokens->at(i * 3) >= end)
                break;
            // A token may cross a row boundary, so it is clipped and made relative to the row: for
            // a row 1000 to 2000, a token 990 to 1010 becomes start 0, length 10.
            const qsizetype from = std::max<qsizetype>(m_tokens->at(i * 3), start);
            const qsizetype to = std::min<qsizetype>(m_tokens->at(i * 3 + 1), end);
            if (to <= from)
                continue;
            QTextLayout::FormatRange range;
            range.start = int(from - start);
            range.length = int(to - from);
            range.format.setForeground(tokenColor(palette, m_tokens->at(i * 3 + 2)));
            formats.append(range);
        }
    }
    layout.setFormats(formats);
    layout.beginLayout();
    // Only one line is created, so its width is made huge to hold the entire row.
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e7);
    layout.endLayout();
}

qsizetype TextViewer::offsetAt(const QPoint &pos) const
{
    const qsizetype row = rowAt(pos.y());
    // Undoes the shift that paintEvent() applies to the text. Zero or less means the pointer is
    // over the numbers or the gap, and the row's start is taken.
    const double x = pos.x() + horizontalScrollBar()->value() - numberColumnWidth() - numberGap;
    if (x <= 0)
        return m_rows.starts[row];
    QTextLayout layout;
    layRow(layout, row);
    const QTextLine line = layout.lineAt(0);
    const int column = line.isValid() ? line.xToCursor(x) : 0;
    return m_rows.starts[row] + column;
}

void TextViewer::setSelection(qsizetype anchor, qsizetype caret)
{
    // The anchor may lie after the caret; selectionStart() and selectionEnd() put them in order.
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    m_caret = std::clamp<qsizetype>(caret, 0, m_text.size());
    viewport()->update();
}

QString TextViewer::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TextViewer::selectAll()
{
    setSelection(0, m_text.size());
}

void TextViewer::copy() const
{
    // An empty selection leaves the clipboard as it was.
    if (selectionEnd() > selectionStart())
        QApplication::clipboard()->setText(selectedText());
}

bool TextViewer::event(QEvent *event)
{
    // Paint events for the viewport go to paintEvent(), while the widget's own arrive here. The
    // half pixel inset centres the one pixel pen on whole pixels.
    if (event->type() == QEvent::Paint) {
        const Palette &p = Palette::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(p.border, 1));
        painter.setBrush(p.field);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    return QAbstractScrollArea::event(event);
}

void TextViewer::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(viewport());
    painter.setClipRect(viewport()->rect());
    painter.setFont(font());
    const int height = rowHeight();
    const int scrollX = horizontalScrollBar()->value();
    const qint64 scrollY = verticalScrollBar()->value();
    const int numbers = numberColumnWidth();
    const int textX = numbers + numberGap - scrollX;
    // The first row may be partly scrolled off: with 16 pixel rows and a scroll of 100, it is row
    // 5, drawn at y = -12.
    const qsizetype first = std::max<qint64>(0, (scrollY - verticalPadding) / height);
    const QColor numberColour = kitstyle::withAlpha(palette.muted, 0.6);
    const qsizetype selStart = selectionStart();
    const qsizetype selEnd = selectionEnd();

    for (qsizetype row = first; row < m_rows.size(); ++row) {
        const int y = int(qint64(row) * height + verticalPadding - scrollY);
        if (y > viewport()->height())
            break;
        // A row whose line entry is zero gets no number. Numbers scroll sideways together with the
        // text.
        if (numbers > 0 && m_rows.lines[row] > 0) {
            painter.setPen(numberColour);
            painter.drawText(QRect(-scrollX, y, numbers, height), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(m_rows.lines[row]));
        }
        QTextLayout layout;
        layRow(layout, row);
        QList<QTextLayout::FormatRange> selections;
        const qsizetype rowStart = m_rows.starts[row];
        const qsizetype rowEnd = m_rows.ends[row];
        // Strict comparisons skip a row the selection merely touches. For a row 1000 to 2000 and a
        // selection 1500 to 2500, the marked part is start 500, length 500.
        if (selEnd > selStart && selStart < rowEnd && selEnd > rowStart) {
            QTextLayout::FormatRange selected;
            selected.start = int(std::max(selStart, rowStart) - rowStart);
            selected.length = int(std::min(selEnd, rowEnd) - rowStart) - selected.start;
            selected.format.setBackground(palette.selection);
            selected.format.setForeground(palette.text);
            selections.append(selected);
        }
        painter.setPen(palette.text);
        layout.draw(&painter, QPointF(textX, y), selections);
    }
}

void TextViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void TextViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype offset = offsetAt(event->position().toPoint());
    // Shift keeps the anchor and moves only the caret, extending the selection.
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(m_anchor, offset);
    else
        setSelection(offset, offset);
    m_selecting = true;
}

void TextViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return;
    const QPoint pos = event->position().toPoint();
    // Scrolling comes before the hit test because offsetAt() reads the scroll bars.
    scrollWhileDragging(this, pos, rowHeight());
    setSelection(m_anchor, offsetAt(pos));
}

void TextViewer::mouseReleaseEvent(QMouseEvent *event)
{
    m_selecting = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TextViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Selects the whole row under the pointer.
    const qsizetype row = rowAt(event->position().toPoint().y());
    // A long line split into several rows is selected only in part. Dragging is not started here,
    // so moving the pointer afterwards keeps the row selected.
    setSelection(m_rows.starts[row], m_rows.ends[row]);
}

void TextViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        return copy();
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    // Other keys go to the base class, which handles scrolling.
    QAbstractScrollArea::keyPressEvent(event);
}

void TextViewer::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("Copy"), this, &TextViewer::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selectionEnd() > selectionStart());
    menu.addAction(tr("Select All"), this, &TextViewer::selectAll)->setShortcut(QKeySequence::SelectAll);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace dexaro
