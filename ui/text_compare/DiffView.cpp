/*
 * Shows a text comparison as scrolling rows, side by side or inline, painting only the rows in
 * view. The vertical scroll bar counts rows and the horizontal one pixels; relayout sets both
 * ranges and has to run after any change of comparison, layout, font or size. Painting asks the
 * comparison's row table for each visible row, turns it into one or two cells and draws their
 * number, sign and text. Character-level changes are worked out when a line pair is first painted,
 * then cached until the next comparison.
 */
#include "ui/text_compare/DiffView.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/SettingsFollower.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace dexaro {
namespace {

constexpr int numberGap = 6;
constexpr int textGap = 4;
constexpr int currentBarWidth = 3;
constexpr int currentBarInset = 3;
constexpr int topPadding = 4;
// Lines longer than this are laid out only around the visible part.
constexpr qsizetype windowThreshold = 4096;
// Code units laid out beyond each edge of the visible part, which leaves room for characters that
// are not exactly one average width.
constexpr qsizetype windowMargin = 512;

// Line breaks and other control characters drawn as their visible symbols
// (one code unit each, so marks keep their offsets).
QString displayForm(QString text)
{
    // A carriage return, 0x0D, becomes U+240D. Tabs stay as they are, because the text layout
    // expands them to tab stops.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t')
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
    }
    return text;
}

// Zero counts as one digit, so an empty text still gets a number column; 9 gives 1 and 10 gives 2.
int digitsOf(qsizetype n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

DiffView::DiffView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_settings(new SettingsFollower(this, [this] {
        // Row height and column widths are measured from the font, so the scroll ranges must be
        // worked out again after it is set.
        setFont(codeFont(m_settings->settings().fontSize()));
        relayout();
    }))
{
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(1, 1, 1, 1);
    // Equal rows are painted without a fill of their own, so whatever lies behind the viewport
    // shows through.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Differences"));
    setFont(codeFont(m_settings->settings().fontSize()));
    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(this);
        viewport()->update();
    });
    relayout();
}

// The cache is keyed by line numbers, which mean other text in a new comparison, so it has to be
// emptied here. The current block is dropped for the same reason and must be set again by the
// caller. A null comparison leaves an empty view.
void DiffView::setComparison(TextComparisonPtr comparison)
{
    m_comparison = std::move(comparison);
    m_inline.clear();
    m_current = -1;
    // The scroll position stays: typing into a side keeps the place in view.
    relayout();
    viewport()->update();
}

void DiffView::setLayoutMode(DiffLayout layout)
{
    if (layout == m_layout)
        return;
    // The top row is read while the old layout still applies, since its number only has meaning
    // there.
    const qsizetype top = firstVisibleRow();
    const DiffLayout from = m_layout;
    m_layout = layout;
    // The new range must be in place before the scroll value is set. Going to inline usually needs
    // higher row numbers, which the old maximum would cut off.
    relayout();
    if (m_comparison)
        verticalScrollBar()->setValue(int(m_comparison->rows.convert(from, top)));
    viewport()->update();
}

// A negative block only removes the bar and leaves the scroll position alone. With 40 rows visible
// and a change at row 100, the view opens at row 90.
void DiffView::setCurrentBlock(qsizetype block)
{
    m_current = block;
    if (m_comparison && block >= 0) {
        const qsizetype row = m_comparison->rows.firstRowOf(m_layout, block);
        const int visible = std::max(1, viewport()->height() / rowHeight());
        // The change opens a quarter down the view, with what led to it above.
        verticalScrollBar()->setValue(int(std::max<qsizetype>(0, row - visible / 4)));
    }
    viewport()->update();
}

qsizetype DiffView::rowCount() const
{
    return m_comparison ? m_comparison->rows.rowCount(m_layout) : 0;
}

qsizetype DiffView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

// Never less than 1, because other methods divide by it.
int DiffView::rowHeight() const
{
    return std::max(1, int(std::ceil(QFontMetricsF(font()).height() * 1.35)));
}

// Averaged over ten digits, so a fractional advance is kept. Column and scroll arithmetic treats
// each code unit as this wide.
double DiffView::charWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(QStringLiteral("0000000000")) / 10.0;
}

// Both sides use the longer text's line count, so their number columns are equally wide. For 1234
// lines and 8-pixel characters this is (4 + 1) * 8 + 6 = 46 pixels.
int DiffView::numberWidth() const
{
    const qsizetype lines =
        m_comparison ? std::max(m_comparison->rows.leftLines(), m_comparison->rows.rightLines()) : 0;
    return int(std::ceil((digitsOf(lines) + 1) * charWidth())) + numberGap;
}

// Works out both scroll ranges from the viewport, the font and the comparison. The vertical
// maximum is the top row that brings the last row to the bottom: 100 rows with 40 visible give 60.
// Larger counts are capped to what the scroll bar's int can hold.
void DiffView::relayout()
{
    const int visible = std::max(1, (viewport()->height() - topPadding) / rowHeight());
    const qsizetype rows = rowCount();
    verticalScrollBar()->setRange(0,
                                  int(std::min<qsizetype>(std::max<qsizetype>(0, rows - visible), INT_MAX)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);

    const qsizetype widest = m_comparison ? m_comparison->rows.widest() : 0;
    const int columns = m_layout == DiffLayout::sideBySide ? 2 : 1;
    // These widths repeat the steps paintCell takes from the cell's edge to its text, with two
    // number columns when inline. Change them together, or the horizontal range no longer fits
    // what is drawn.
    const int numbers = m_layout == DiffLayout::sideBySide ? numberWidth() : 2 * numberWidth();
    const int marker = int(std::ceil(charWidth() * 1.5));
    const int textArea = viewport()->width() / columns - numbers - marker - textGap;
    // An estimate from the longest line's length, so no line has to be laid out here. The extra 5
    // percent and 16 pixels allow for text wider than the average.
    const double full = double(widest) * charWidth() * 1.05 + 16;
    verticalScrollBar()->setValue(verticalScrollBar()->value());
    horizontalScrollBar()->setRange(0, int(std::clamp<double>(full - textArea, 0, INT_MAX / 2)));
    horizontalScrollBar()->setPageStep(std::max(1, textArea));
    horizontalScrollBar()->setSingleStep(int(std::ceil(charWidth() * 4)));
}

// Both lines must exist and a comparison must be set; cellOf checks this before calling. The
// result belongs to the cache, so callers should copy what they need and not hold on to the
// reference.
const InlineChanges &DiffView::inlineChangesOf(qsizetype left, qsizetype right) const
{
    // The left line fills the upper half and the right line the lower, so pairs stay distinct as
    // long as line numbers fit in 32 bits.
    const quint64 key = quint64(left) << 32 ^ quint64(right);
    if (InlineChanges *cached = m_inline.object(key))
        return *cached;
    const TextDiffResult &diff = m_comparison->diff;
    const auto textOf = [&diff](const TextLines &lines, qsizetype line) {
        QString text = lines.content(line).toString();
        // When line endings count, a CRLF line is compared with its carriage return. Two lines
        // "abc" that differ only in their ending can then be marked at offset 3. cellOf appends
        // the same character, which keeps the offsets valid for the text drawn.
        if (!diff.options.ignoreLineEndings && lines.lineBreak(line) == LineBreak::crlf)
            text += QLatin1Char('\r');
        return text;
    };
    auto *changes = new InlineChanges(
        TextDiff::inlineChanges(textOf(diff.left, left), textOf(diff.right, right), diff.options));
    m_inline.insert(key, changes);
    return *changes;
}

// Returns a cell that is not present when the row has no line on this side. Equal rows return
// early with their plain text; changed ones get visible control symbols, and marks if the row has
// a line on both sides.
DiffView::Cell DiffView::cellOf(const DiffRow &row, bool rightSide) const
{
    Cell cell;
    const qsizetype line = rightSide ? row.right : row.left;
    if (!m_comparison || line < 0)
        return cell;
    const TextDiffResult &diff = m_comparison->diff;
    const TextLines &lines = rightSide ? diff.right : diff.left;
    cell.present = true;
    cell.text = lines.content(line).toString();
    if (row.kind == RowKind::equal)
        return cell;
    if (!diff.options.ignoreLineEndings && lines.lineBreak(line) == LineBreak::crlf)
        cell.text += QLatin1Char('\r');
    // Must come after the carriage return is added, so that it too is shown as a symbol. Replacing
    // unit for unit leaves the mark offsets right.
    cell.text = displayForm(cell.text);
    if (row.left >= 0 && row.right >= 0) {
        const InlineChanges &changes = inlineChangesOf(row.left, row.right);
        cell.marks = rightSide ? changes.right : changes.left;
    }
    return cell;
}

void DiffView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const Palette &palette = Palette::current();
    painter.setFont(font());
    const int height = rowHeight();
    const QRect box = viewport()->rect();
    if (m_comparison) {
        const qsizetype rows = rowCount();
        const qsizetype first = firstVisibleRow();
        // The column at half is kept for the dividing line. In a viewport 801 wide the left cell
        // covers 0 to 399, the line is at 400 and the right cell covers 401 to 800.
        const int half = box.width() / 2;
        for (qsizetype r = first; r < rows; ++r) {
            const int y = topPadding + int(r - first) * height;
            if (y > box.height())
                break;
            const DiffRow row = m_comparison->rows.row(m_layout, r);
            if (m_layout == DiffLayout::sideBySide) {
                paintCell(painter, QRect(0, y, half, height), row, false, false);
                paintCell(painter, QRect(half + 1, y, box.width() - half - 1, height), row, true, false);
            } else {
                // Inline rows hold one line: added rows take it from the right text, removed and
                // equal rows from the left.
                paintCell(painter, QRect(0, y, box.width(), height), row, row.kind == RowKind::added, true);
            }
            // The current change: a bar at the start of each side, inside the focus frame.
            if (row.block >= 0 && row.block == m_current) {
                painter.fillRect(QRect(currentBarInset, y, currentBarWidth, height), palette.accent);
                if (m_layout == DiffLayout::sideBySide)
                    painter.fillRect(QRect(half + 1 + currentBarInset, y, currentBarWidth, height),
                                     palette.accent);
            }
        }
        if (m_layout == DiffLayout::sideBySide) {
            painter.setPen(palette.border);
            painter.drawLine(half, 0, half, box.height());
        }
    }
    // The frame shows for keyboard and other non-mouse focus. Its pen is 2 wide and inset by 1, so
    // the whole stroke stays inside the viewport.
    if (hasFocus() && m_focusReason != Qt::MouseFocusReason) {
        painter.setPen(QPen(palette.accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
}

void DiffView::paintCell(QPainter &painter, const QRect &area, const DiffRow &row, bool rightSide,
                         bool numbersBoth)
{
    const Palette &palette = Palette::current();
    const Cell cell = cellOf(row, rightSide);
    // Any left cell that is not equal counts as removed, so a changed row side by side is
    // red-toned by danger on the left and success-toned on the right.
    const bool removed = !rightSide && row.kind != RowKind::equal;
    const QColor tone = removed ? palette.danger : palette.success;

    if (row.kind != RowKind::equal)
        painter.fillRect(area, cell.present ? kitstyle::withAlpha(tone, 0.12)
                                            : kitstyle::withAlpha(palette.muted, 0.07));
    // A side with no line keeps just its faint fill. Leaving here, before save, keeps save and
    // restore paired.
    if (!cell.present)
        return;

    painter.save();
    painter.setClipRect(area);
    const double cw = charWidth();
    const int numbers = numberWidth();
    const QColor numberColour = kitstyle::withAlpha(palette.muted, 0.6);
    painter.setPen(numberColour);
    int x = area.left();
    if (numbersBoth) {
        // An inline removed or added row also names its partner line, which must not be shown as
        // its number. The empty column still takes its width, so the text stays aligned with equal
        // rows.
        const bool showLeft = row.kind != RowKind::added;
        const bool showRight = row.kind != RowKind::removed;
        if (showLeft)
            painter.drawText(QRect(x, area.top(), numbers - numberGap, area.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(row.left + 1));
        x += numbers;
        if (showRight)
            painter.drawText(QRect(x, area.top(), numbers - numberGap, area.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(row.right + 1));
        x += numbers;
    } else {
        painter.drawText(QRect(x, area.top(), numbers - numberGap, area.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number((rightSide ? row.right : row.left) + 1));
        x += numbers;
    }
    const int marker = int(std::ceil(cw * 1.5));
    if (row.kind != RowKind::equal) {
        painter.setPen(tone);
        painter.drawText(QRect(x, area.top(), marker, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         removed ? QStringLiteral("−") : QStringLiteral("+"));
    }
    x += marker + textGap;

    // The text, clipped to its column and scrolled sideways.
    const QRect textArea(x, area.top(), area.right() - x + 1, area.height());
    painter.setClipRect(textArea);
    const int scrollX = horizontalScrollBar()->value();
    qsizetype from = 0;
    qsizetype to = cell.text.size();
    // With 8-pixel characters, a scroll of 40000 and an 800-pixel column, the first visible
    // character is 5000. The window then runs from 4488 to 4488 + 100 + 1024 = 5612, and only
    // those characters are laid out.
    if (to > windowThreshold) {
        from = std::clamp<qsizetype>(qsizetype(scrollX / cw) - windowMargin, 0, to);
        to = std::min<qsizetype>(to, from + qsizetype(textArea.width() / cw) + 2 * windowMargin);
    }
    QTextLayout layout(cell.text.mid(from, to - from), font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(cw * 4);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats;
    const QColor markColour = kitstyle::withAlpha(tone, 0.38);
    for (const TextRange &mark : cell.marks) {
        // Marks are cut to the window and shifted to its start, as the layout knows only that
        // part. With a window from 4488, a mark from 4480 to 4500 becomes start 0, length 12;
        // marks wholly outside are skipped.
        const qsizetype start = std::max(mark.start, from);
        const qsizetype end = std::min(mark.end, to);
        if (end <= start)
            continue;
        QTextLayout::FormatRange range;
        range.start = int(start - from);
        range.length = int(end - start);
        range.format.setBackground(markColour);
        formats.append(range);
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is far beyond any column, so one line takes the whole text and the clip rectangle
    // does the cutting.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    const double lineTop = area.top() + (area.height() - (line.isValid() ? line.height() : 0)) / 2.0;
    // Characters left out before the window count as one average width each, which puts the
    // laid-out part where it would stand in the full line.
    const QPointF origin(x + from * cw - scrollX, lineTop);
    painter.setPen(palette.text);
    layout.draw(&painter, origin);

    const TextLines &lines = rightSide ? m_comparison->diff.right : m_comparison->diff.left;
    const qsizetype lineIndex = rightSide ? row.right : row.left;
    // The note appears only on changed rows and only when line endings count, since otherwise a
    // missing final break is not a difference. It starts one character after the text and is drawn
    // on the same baseline.
    if (row.kind != RowKind::equal && !m_comparison->diff.options.ignoreLineEndings &&
        lines.lineBreak(lineIndex) == LineBreak::none && line.isValid()) {
        painter.setPen(palette.muted);
        const double end = origin.x() + line.naturalTextWidth() + cw;
        painter.drawText(QPointF(end, lineTop + line.ascent()), QStringLiteral("(no newline at end)"));
    }
    painter.restore();
}

void DiffView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Scrolling goes through the scroll bars, which keep the value in range. Home also returns to the
// left edge, while End moves only vertically. Other keys go to the base class, and returning there
// leaves it to decide whether the event is accepted.
void DiffView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        vertical->setValue(0);
        horizontal->setValue(0);
        break;
    case Qt::Key_End:
        vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DiffView::focusInEvent(QFocusEvent *event)
{
    // Kept for paintEvent, which has no other way to tell a click from a Tab. It need not be
    // cleared on focus loss, as the frame also requires the focus itself.
    m_focusReason = event->reason();
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void DiffView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace dexaro
