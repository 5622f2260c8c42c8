// CodeField: painting. Each visible row (of a long line, only the part on
// screen) is laid out with its own QTextLayout, which shapes right-to-left
// and combining text, emoji and tabs as the font and Unicode say.

#include "ui/kit/editor/CodeField.h"

#include "app/theme/Palette.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/TextDocument.h"
#include "ui/kit/editor/view/Columns.h"
#include "ui/kit/editor/view/TokenCache.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>

namespace dexaro {
namespace {

// Characters a single-line layout cannot show as they are: control codes
// become their visible symbols, and line or paragraph separators (which
// would end the layout's line) a pilcrow-like mark. One unit for one unit.
void makeDisplayable(QString &text)
{
    // Replaced in place, so the length stays the same and document offsets still fit the layout.
    QChar *c = text.data();
    const QChar *end = c + text.size();
    for (; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u >= 0x20 && u != 0x7F && u != 0x2028 && u != 0x2029)
            continue;
        // Tabs stay, because the layout expands them with its tab stops.
        if (u == u'\t')
            continue;
        // The symbols stand in the order of the codes: 0x1B becomes U+241B.
        if (u < 0x20)
            *c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            *c = QChar(char16_t(0x2421));
        else if (u == 0x2028)
            *c = QChar(char16_t(0x21B5));
        else
            *c = QChar(char16_t(0x00B6));
    }
}

void addRange(QList<QTextLayout::FormatRange> &ranges, int start, int length, const QTextCharFormat &format)
{
    // Callers cut their ranges to the segment first, which may leave nothing.
    if (length <= 0)
        return;
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = length;
    range.format = format;
    ranges.append(range);
}

} // namespace

// Lays out one segment as a single line: its padding spaces, its text and, at the caret, the text
// being composed. The padding and the composed text shift layout positions against document
// offsets, so ranges must be converted with layoutPosition. While text is being composed in the
// segment, only its own formats are used, without token colours or highlights.
void CodeField::layOut(QTextLayout &layout, const Row &row, const Segment &segment, bool coloured) const
{
    QString text = m_doc->slice(segment.start, segment.end);
    makeDisplayable(text);
    if (segment.pad > 0)
        text.prepend(QString(segment.pad, u' '));
    const bool preedit = preeditIn(row, segment);
    // With a segment from 100, two padding spaces and the caret at 105, the composed text goes in
    // at 7.
    const int preeditAt = int(m_caret - segment.start) + segment.pad;
    if (preedit)
        text.insert(preeditAt, m_preedit);
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Fixed, so that a row starting with right-to-left text does not turn the whole line around.
    option.setTextDirection(Qt::LeftToRight);
    option.setTabStopDistance(columns::tabWidth * cellWidth());
    layout.setTextOption(option);

    QList<QTextLayout::FormatRange> formats;
    if (preedit) {
        for (const QTextLayout::FormatRange &range : m_preeditFormats)
            addRange(formats, preeditAt + range.start, range.length, range.format);
    } else if (coloured) {
        if (const TokenList *tokens = m_tokens->tokens()) {
            const Palette &palette = Palette::current();
            // Tokens lie flat in the list, three numbers each: start, end and the kind that picks
            // the colour. They are in text order, so the loop can begin at the first one that
            // reaches the segment and stop at the first one beyond it.
            for (qsizetype i = firstTokenEndingAfter(*tokens, segment.start); i * 3 + 2 < tokens->size();
                 ++i) {
                const qsizetype start = tokens->at(i * 3);
                if (start >= segment.end)
                    break;
                // A token may stick out on either side: 90 to 110 in a segment from 100 to 200
                // colours only 100 to 110.
                const qsizetype from = std::max(start, segment.start);
                const qsizetype to = std::min<qsizetype>(tokens->at(i * 3 + 1), segment.end);
                QTextCharFormat format;
                format.setForeground(tokenColor(palette, tokens->at(i * 3 + 2)));
                addRange(formats, layoutPosition(row, segment, from), int(to - from), format);
            }
        }
        if (drawableHighlights()) {
            const QList<HighlightRange> &ranges = m_highlights->drawable();
            QTextCharFormat format;
            format.setBackground(Palette::current().matchHighlight);
            // A binary search for the first range that ends after the segment's start, so that
            // many matches do not slow down each row. It needs the ranges in text order without
            // overlaps.
            auto it = std::partition_point(ranges.begin(), ranges.end(), [&](const HighlightRange &range) {
                return range.end <= segment.start;
            });
            for (; it != ranges.end() && it->start < segment.end; ++it) {
                const qsizetype from = std::max(it->start, segment.start);
                const qsizetype to = std::min(it->end, segment.end);
                addRange(formats, layoutPosition(row, segment, from), int(to - from), format);
            }
        }
        if (drawableHighlights()) {
            // Later ranges override earlier ones, so the tints show over the match colour.
            const QList<HighlightRange> &pieces = m_highlights->drawableTints();
            const auto &tints = Palette::current().groupTints;
            auto it = std::partition_point(pieces.begin(), pieces.end(), [&](const HighlightRange &piece) {
                return piece.end <= segment.start;
            });
            for (; it != pieces.end() && it->start < segment.end; ++it) {
                QTextCharFormat format;
                // Tints count from 1, so tint 1 takes the first colour, and numbers past the last
                // colour start over.
                format.setBackground(tints[size_t(it->tint - 1) % tints.size()]);
                const qsizetype from = std::max(it->start, segment.start);
                const qsizetype to = std::min(it->end, segment.end);
                addRange(formats, layoutPosition(row, segment, from), int(to - from), format);
            }
        }
    }
    layout.setFormats(formats);
    layout.beginLayout();
    // One very wide line holds the whole segment; the text's real width is read later with
    // naturalTextWidth.
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e7);
    layout.endLayout();
}

// Lays out every row of the line as painting does and collects the formats. Only the part of each
// row inside the present horizontal scroll range is covered.
QList<QTextLayout::FormatRange> CodeField::lineFormats(qsizetype line) const
{
    QList<QTextLayout::FormatRange> formats;
    const qsizetype rows = m_shapes.rowCount(line);
    for (qsizetype index = 0; index < rows; ++index) {
        const Row row = rowAt({line, index});
        const Segment segment = segmentFor(row, scrollX(), scrollX() + textWidth());
        QTextLayout layout;
        layOut(layout, row, segment, true);
        // Offsets from the line's start, as the caller knows them.
        const int shift = int(segment.start - m_doc->lineStart(line)) - segment.pad;
        for (QTextLayout::FormatRange range : layout.formats()) {
            range.start += shift;
            formats.append(range);
        }
    }
    return formats;
}

// The frame is painted on the widget itself, and the text on the viewport in paintEvent. The
// frame's colour depends on the focus, so a focus change has to repaint the widget too; the focus
// handlers update only the viewport.
bool CodeField::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        paintBox();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    default:
        break;
    }
    return inputEvent(event) || QAbstractScrollArea::event(event);
}

void CodeField::paintBox()
{
    const Palette &p = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel pen on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? p.accent : p.border, 1));
    painter.setBrush(p.field);
    painter.drawRoundedRect(box, 8, 8);
}

void CodeField::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QRect clip = event->rect();
    if (scrollX() > 0) // text scrolled to the left stays out of the gap beside the gutter
        clip &= QRect(textLeft() - 1, 0, viewport()->width(), viewport()->height());
    painter.setClipRect(clip);
    painter.setFont(font());
    if (m_length == 0 && !isComposing()) {
        paintHint(painter);
    } else {
        for (const Row &row : visibleRows())
            paintRow(painter, row, clip);
    }
}

// Paints one row in layers: the text with its formats and selection, the block for a selected line
// break, then the caret. Only the segment under the clip is laid out, so a very long line costs no
// more than what is seen of it.
void CodeField::paintRow(QPainter &painter, const Row &row, const QRect &clip)
{
    const int lh = lineHeight();
    // QRect::bottom() is the last row of pixels inside, hence the + 1: a clip from 0 with height
    // 100 has bottom 99, and a row at y 100 is skipped.
    if (row.y + lh <= clip.top() || row.y >= clip.bottom() + 1)
        return;
    const Palette &palette = Palette::current();
    const qreal left = textLeft() - scrollX();
    // The clip is turned into x positions within the row: with text at 50 and a scroll of 200,
    // `left` is -150 and a clip edge at 50 becomes 200.
    const Segment segment = segmentFor(row, clip.left() - left, clip.right() + 1 - left);
    QTextLayout layout;
    layOut(layout, row, segment, true);
    const QTextLine line = layout.lineAt(0);

    QList<QTextLayout::FormatRange> selections;
    const qsizetype selStart = selectionStart();
    const qsizetype selEnd = selectionEnd();
    if (selEnd > selStart && selStart < segment.end && selEnd > segment.start) {
        const qsizetype from = std::max(selStart, segment.start);
        const qsizetype to = std::min(selEnd, segment.end);
        QTextLayout::FormatRange selected;
        selected.start = layoutPosition(row, segment, from);
        selected.length = layoutPosition(row, segment, to) - selected.start;
        selected.format.setBackground(palette.selection);
        selected.format.setForeground(palette.text);
        selections.append(selected);
    }
    painter.setPen(palette.text);
    const QPointF origin(left + segment.x, row.y);
    layout.draw(&painter, origin, selections);

    const qreal textEnd = origin.x() + line.naturalTextWidth();
    // A selected line break shows as a narrow block after the line's text.
    const bool lastRowOfLine = row.end == m_doc->lineEnd(row.line);
    // Needs the line's real end on screen and a selection that goes beyond it. The last line has
    // no break, and a wrapped row that goes on below has none either.
    if (lastRowOfLine && segment.end == row.end && row.line + 1 < m_lineCount && selStart <= row.end &&
        selEnd > row.end)
        painter.fillRect(QRectF(textEnd, row.y, cellWidth() / 2, lh), palette.selection);

    // A row laid out in full reports its measured width; for one laid out in part, columns times
    // the cell width stand in, as the rest is not measured.
    if (!m_wrap)
        noteWidth(segment.start == row.start && segment.end == row.end
                      ? line.naturalTextWidth()
                      : m_shapes.shape(row.line).columns * cellWidth());

    if (hasFocus() && !m_readOnly && m_caretShown && m_caret >= segment.start && m_caret <= segment.end) {
        const RowPos caret = rowPosOf(m_caret);
        // Where a line wraps, the end of one row and the start of the next are the same offset, so
        // both rows pass the test above. rowPosOf names one of them, so the caret is not drawn
        // twice.
        if (caret.line == row.line && caret.row == row.index) {
            int position = layoutPosition(row, segment, m_caret);
            if (preeditIn(row, segment))
                position += m_preeditCursor;
            // Rounded down to a whole pixel, so the one-pixel caret stays sharp.
            const qreal x = std::floor(origin.x() + line.cursorToX(position));
            painter.fillRect(QRectF(x, row.y, 1, lh), palette.text);
        }
    }
}

void CodeField::paintHint(QPainter &painter)
{
    const QRect box(textLeft(), textTop(), textWidth(), viewport()->height() - 2 * textTop());
    if (!m_hint.isEmpty()) {
        painter.setPen(Palette::current().muted);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_hint);
    }
    // No row is painted while the hint is up, so the caret of an empty field is drawn here.
    if (hasFocus() && !m_readOnly && m_caretShown)
        painter.fillRect(QRect(box.left(), box.top(), 1, lineHeight()), Palette::current().text);
}

// Shows the caret at once, so it is visible right after the blinking starts over, and stops the
// timer where nothing should blink.
void CodeField::restartBlink()
{
    m_caretShown = true;
    // The flash time covers a full cycle of on and off, so 1000 ms switches every 500. At zero the
    // platform asks for no blinking, and the caret stays shown.
    const int interval = QApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && !m_readOnly && interval > 0)
        m_blink.start(interval, this);
    else
        m_blink.stop();
}

void CodeField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        // Only the caret's strip is repainted once its place is known. Before the line index is
        // complete the whole viewport is repainted, without asking for caretRect.
        if (m_doc->isLineIndexComplete())
            viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
        else
            viewport()->update();
    } else if (event->timerId() == m_autoScroll.timerId()) {
        autoScrollStep();
    } else if (event->timerId() == m_tripleClick.timerId()) {
        // The timer would go on repeating. One tick means the time for a third click is over, and
        // the next press is an ordinary one.
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace dexaro
