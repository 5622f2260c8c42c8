/*
 * Draws a list of JSON differences as lines of coloured text that can be selected and copied.
 * Nothing is laid out ahead: piecesOf builds a line from its difference on demand, and painting,
 * hit testing, measuring and copying all start from those same pieces, so columns mean the same
 * thing everywhere. Mouse and keyboard handlers turn points into positions and pass them to
 * setSelection, which clamps them and repaints. Lines share one height, so line numbers and scroll
 * offsets convert by plain arithmetic, and the scroll range has to be updated whenever the font,
 * the data or the view size changes.
 */
#include "ui/json_views/DiffList.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/DragScroll.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace dexaro {

QColor diffKindColor(DiffKind kind)
{
    const Palette &palette = Palette::current();
    switch (kind) {
    case DiffKind::added:
        return palette.success;
    case DiffKind::removed:
        return palette.danger;
    case DiffKind::changed:
        break;
    }
    return palette.warning;
}

// One stretch of a line drawn in one colour.
struct DiffList::Piece
{
    QString text;
    QColor colour;
    bool bold = false;
};

DiffList::DiffList(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_settings(new SettingsFollower(this, [this] { refont(); }))
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // refont reads m_settings, so it can run only once the initialiser list is done.
    refont();
    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(this);
        viewport()->update();
    });
}

// The line height follows from the font, so the scroll range is recomputed along with it.
void DiffList::refont()
{
    setFont(codeFont(m_settings->settings().fontSize()));
    updateScrollBar();
    viewport()->update();
}

// The limit counts code units: a text of exactly 400 stays whole, one of 1000 becomes 400 plus the
// ellipsis, 401 in all.
QString DiffList::clip(const QString &text)
{
    if (text.size() <= clipLength)
        return text;
    return text.left(clipLength) + QStringLiteral("…");
}

void DiffList::setDifferences(const QList<JsonDifference> &differences)
{
    m_differences = differences;
    // Old positions could point past the end of the new list, and piecesOf does not check its
    // line, so the selection and any drag in progress are dropped.
    m_anchor = m_caret = Position();
    m_selecting = false;
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
}

// The line must exist. The symbol piece comes first, and paintEvent takes the bar's colour from
// it. The arrow appears only when there are values on both sides of it, so an entry with one value
// shows just that value after its path.
QList<DiffList::Piece> DiffList::piecesOf(qsizetype line) const
{
    const JsonDifference &difference = m_differences.at(line);
    const Palette &palette = Palette::current();
    QList<Piece> pieces{
        {diffKindSymbol(difference.kind) + QLatin1Char(' '), diffKindColor(difference.kind), true},
        {difference.path + QLatin1String("  "), palette.text}};
    if (difference.before)
        pieces.append({clip(*difference.before), palette.danger});
    if (difference.before && difference.after)
        pieces.append({QStringLiteral(" → "), palette.muted});
    if (difference.after)
        pieces.append({clip(*difference.after), palette.success});
    return pieces;
}

QString DiffList::lineText(qsizetype line) const
{
    QString text;
    for (const Piece &piece : piecesOf(line))
        text += piece.text;
    return text;
}

QString DiffList::text() const
{
    QStringList lines;
    lines.reserve(m_differences.size());
    for (qsizetype line = 0; line < m_differences.size(); ++line)
        lines.append(lineText(line));
    return lines.join(QLatin1Char('\n'));
}

// The line is clamped before the column, since the column's limit is the length of that line:
// column 999 on a line of 20 units becomes 20. With an empty list both ends fall to the start,
// which counts as no selection.
void DiffList::setSelection(Position anchor, Position caret)
{
    auto clamp = [this](Position position) {
        if (m_differences.isEmpty())
            return Position();
        position.line = std::clamp<qsizetype>(position.line, 0, m_differences.size() - 1);
        position.column = std::clamp<qsizetype>(position.column, 0, lineText(position.line).size());
        return position;
    };
    m_anchor = clamp(anchor);
    m_caret = clamp(caret);
    viewport()->update();
}

QString DiffList::selectedText() const
{
    const Position start = selectionStart();
    const Position end = selectionEnd();
    if (start == end)
        return QString();
    QStringList lines;
    for (qsizetype line = start.line; line <= end.line; ++line) {
        const QString text = lineText(line);
        const qsizetype from = line == start.line ? start.column : 0;
        const qsizetype to = line == end.line ? end.column : text.size();
        lines.append(text.mid(from, to - from));
    }
    return lines.join(QLatin1Char('\n'));
}

void DiffList::selectAll()
{
    if (m_differences.isEmpty())
        return;
    const qsizetype last = m_differences.size() - 1;
    setSelection({0, 0}, {last, lineText(last).size()});
}

void DiffList::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

int DiffList::lineHeight() const
{
    // Never below 1, because lineAt divides by it.
    return std::max(1, QFontMetrics(font()).lineSpacing() + 2);
}

qsizetype DiffList::lineAt(int y) const
{
    if (m_differences.isEmpty())
        return 0;
    const qint64 offset = qint64(y) + verticalScrollBar()->value() - verticalPadding;
    const qint64 line = offset < 0 ? 0 : offset / lineHeight();
    return std::clamp<qint64>(line, 0, m_differences.size() - 1);
}

// Walks the line character by character; a point in the left half of a character lands before it,
// one in the right half after it. With characters 8 wide, x = 11 is past the middle of the first
// (4) but not of the second (12), so the column is 1. Points beyond the text give the line's end.
DiffList::Position DiffList::positionAt(const QPoint &viewportPoint) const
{
    if (m_differences.isEmpty())
        return {};
    const qsizetype line = lineAt(viewportPoint.y());
    const double x = viewportPoint.x() - textInset;
    QFont bold = font();
    bold.setBold(true);
    double advance = 0;
    qsizetype column = 0;
    for (const Piece &piece : piecesOf(line)) {
        const QFontMetricsF metrics(piece.bold ? bold : font());
        for (qsizetype i = 0; i < piece.text.size(); ++i) {
            // A surrogate pair is one character on screen.
            const qsizetype units = piece.text.at(i).isHighSurrogate() && i + 1 < piece.text.size() ? 2 : 1;
            const double width = metrics.horizontalAdvance(piece.text.mid(i, units));
            if (x < advance + width / 2)
                return {line, column};
            advance += width;
            column += units;
            i += units - 1;
        }
    }
    return {line, column};
}

// The column is used up piece by piece: for pieces of 2 and 9 units, column 5 adds the whole first
// piece and then measures 3 units of the second. Each piece needs its own metrics because the
// symbol is bold.
double DiffList::advanceTo(qsizetype line, qsizetype column) const
{
    QFont bold = font();
    bold.setBold(true);
    double advance = 0;
    for (const Piece &piece : piecesOf(line)) {
        const QFontMetricsF metrics(piece.bold ? bold : font());
        if (column <= piece.text.size())
            return advance + metrics.horizontalAdvance(piece.text.left(column));
        advance += metrics.horizontalAdvance(piece.text);
        column -= piece.text.size();
    }
    return advance;
}

void DiffList::updateScrollBar()
{
    // Worked out in 64 bits, as a very long list can exceed an int before the clamp. For 1000
    // lines of 20 in a view of 400, the content is 20012 and the range ends at 19612.
    const qint64 content = qint64(m_differences.size()) * lineHeight() + 2 * verticalPadding;
    const int page = viewport()->height();
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(content - page, 0, INT_MAX)));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(lineHeight());
}

void DiffList::paintEvent(QPaintEvent *)
{
    if (m_differences.isEmpty())
        return;
    const Palette &palette = Palette::current();
    QPainter painter(viewport());
    painter.setClipRect(viewport()->rect());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF plainMetrics(font());
    const QFontMetricsF boldMetrics(bold);
    const int height = lineHeight();
    const double right = viewport()->width() - 4;
    const Position start = selectionStart();
    const Position end = selectionEnd();

    // lineAt clamps to the list, so a short list ends at its last line, and lines cut by the top
    // or bottom edge are still drawn.
    const qsizetype first = lineAt(0);
    const qsizetype last = lineAt(viewport()->height());
    for (qsizetype line = first; line <= last; ++line) {
        // The product can be larger than an int far down the list; only after the scroll value is
        // taken off does it fit.
        const int top = int(qint64(line) * height - verticalScrollBar()->value() + verticalPadding);
        const QList<Piece> pieces = piecesOf(line);
        painter.fillRect(QRect(0, top, barWidth, height), pieces.first().colour);

        if (hasSelection() && line >= start.line && line <= end.line) {
            const double from = textInset + (line == start.line ? advanceTo(line, start.column) : 0);
            // A selection that goes on past the line end shows that with a little extra.
            const double to = line == end.line ? textInset + advanceTo(line, end.column)
                                               : textInset + advanceTo(line, lineText(line).size()) +
                                                     plainMetrics.averageCharWidth();
            // Filled before the text is drawn, so the text stays on top.
            painter.fillRect(QRectF(from, top, to - from, height), palette.selection);
        }

        double x = textInset;
        // Centres the plain font's height in the line. Bold pieces use the same baseline, so the
        // symbol lines up with the rest.
        const double baseline = top + (height - plainMetrics.height()) / 2 + plainMetrics.ascent();
        for (const Piece &piece : pieces) {
            const QFontMetricsF &metrics = piece.bold ? boldMetrics : plainMetrics;
            const double width = metrics.horizontalAdvance(piece.text);
            painter.setFont(piece.bold ? bold : font());
            painter.setPen(piece.colour);
            if (x + width <= right) {
                painter.drawText(QPointF(x, baseline), piece.text);
                x += width;
                continue;
            }
            // The first piece that does not fit is shortened to the space left, and the pieces
            // after it are not drawn.
            painter.drawText(QPointF(x, baseline), metrics.elidedText(piece.text, Qt::ElideRight, right - x));
            break;
        }
    }
}

void DiffList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page size is the viewport's height, so the range changes with it.
    updateScrollBar();
}

void DiffList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const Position position = positionAt(event->position().toPoint());
    // With Shift the anchor stays and only the caret moves; otherwise both ends meet at the click,
    // which clears the selection.
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
    m_selecting = true;
}

void DiffList::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return;
    const QPoint point = event->position().toPoint();
    scrollWhileDragging(this, point, lineHeight());
    // Taken after the scroll step, because positionAt reads the scroll bar's current value.
    setSelection(m_anchor, positionAt(point));
}

void DiffList::mouseReleaseEvent(QMouseEvent *event)
{
    m_selecting = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void DiffList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_differences.isEmpty())
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const qsizetype line = lineAt(event->position().toPoint().y());
    // Qt sends this event in place of the second press, so m_selecting stays false and small
    // movements before the release do not disturb the selected line.
    setSelection({line, 0}, {line, lineText(line).size()});
}

void DiffList::keyPressEvent(QKeyEvent *event)
{
    // Without a selection copy leaves the clipboard as it is. Keys not handled here go to the base
    // class.
    if (event->matches(QKeySequence::Copy))
        return copy();
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    QAbstractScrollArea::keyPressEvent(event);
}

void DiffList::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("Copy"), this, &DiffList::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    menu.addAction(tr("Select All"), this, &DiffList::selectAll)->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

} // namespace dexaro
