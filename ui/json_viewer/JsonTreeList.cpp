/*
 * Paints the rows of a JsonTreeState and turns mouse and key input into calls on that state. The
 * list keeps no rows of its own: it reads them from the state by index, and the state's signals
 * bring it back to update the scroll range, repaint and scroll. Scroll values are pixels, so a
 * row's place follows from its index, the fixed row height and the scroll bar. Background fades
 * live in a map that each paint replaces, and a timer repaints while one of them is still moving.
 */
#include "ui/json_viewer/JsonTreeList.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/json_viewer/JsonPreview.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/kit/Kit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace dexaro {

namespace {

// A row is laid out from these widths: at depth 2 the arrow slot starts at 2 * 16 + 6 = 38, the
// type icon at 58 and the text at 78. Painting and arrow hit testing both use them, so they have
// to change together.
constexpr int indentStep = 16;
constexpr int leftPadding = 6;
constexpr int rightPadding = 8;
constexpr int arrowSlot = 20;
constexpr int buttonSize = 22;

} // namespace

JsonTreeList::JsonTreeList(JsonTreeState *state, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_state(state)
    , m_settings(new SettingsFollower(this, [this] { updateRowHeight(); }))
{
    // The default clock reads this timer, so it must be started before the first paint or tap.
    m_elapsed.start();
    m_clock = [this] { return m_elapsed.elapsed(); };
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(m_rowHeight);
    // The range is updated before the repaint, because fewer rows can force the scroll value down
    // and the paint reads that value.
    connect(m_state, &JsonTreeState::rowsChanged, this, [this] {
        updateScrollRange();
        viewport()->update();
    });
    connect(m_state, &JsonTreeState::selectionChanged, this, [this](bool reveal) {
        viewport()->update();
        // Scroll once the rows of this change are laid out.
        QTimer::singleShot(0, this,
                           [this, reveal] { scrollToRow(m_state->rowOf(m_state->selected()), reveal); });
    });
    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(this);
        m_fades.clear(); // a new palette shows at once, without fading
        viewport()->update();
    });
    // About 60 repaints a second. The timer only asks for paints; paintEvent starts it and stops
    // it.
    m_fadeTimer.setInterval(16);
    connect(&m_fadeTimer, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    viewport()->setAutoFillBackground(false);
    updateRowHeight();
}

// The order of the tests is the priority: selection hides a match, and a match hides a row picked
// by the query. The current match gets 0.28 opacity against 0.12 for the others.
QColor JsonTreeList::targetBackground(const TreeNode *node) const
{
    const Palette &palette = Palette::current();
    if (node == m_state->selected())
        return palette.selection;
    if (m_state->matchOf(node))
        return kitstyle::withAlpha(palette.warning, m_state->isCurrentMatch(node) ? 0.28 : 0.12);
    if (m_state->isPicked(node)) // selected by the query
        return kitstyle::withAlpha(palette.accent, 0.12);
    return QColor(); // none
}

// Updates the fade in place and returns the colour for this moment. With fadeMs at 200, a fade
// started 50 ms ago gives t = 0.25, a quarter of the way to the target.
QColor JsonTreeList::fadedBackground(RowFade &fade, const QColor &target, qint64 now) const
{
    if (target != fade.to) {
        // A target that changes in the middle of a fade starts the new fade from the colour now on
        // screen, so nothing jumps. The inner call passes the old target, so it does not come into
        // this branch again.
        fade.from = fadedBackground(fade, fade.to, now);
        fade.to = target;
        fade.start = now;
    }
    const double t = std::clamp(double(now - fade.start) / fadeMs, 0.0, 1.0);
    if (t >= 1.0)
        return fade.to;
    // "None" fades as the other colour at zero opacity, never through black.
    QColor from = fade.from.isValid() ? fade.from : kitstyle::withAlpha(fade.to, 0);
    QColor to = fade.to.isValid() ? fade.to : kitstyle::withAlpha(fade.from, 0);
    auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

void JsonTreeList::updateRowHeight()
{
    const double fontSize = m_settings->settings().fontSize();
    // A font size of 13 gives 26 pixels, and 15 gives 28.8, rounded to 29. The floor of 16 also
    // keeps the divisions by the row height away from zero.
    m_rowHeight = std::max(16, int(std::lround((fontSize - 13) * 1.4 + 26)));
    QFont font = codeFont(this);
    setFont(font);
    verticalScrollBar()->setSingleStep(m_rowHeight);
    updateScrollRange();
    viewport()->update();
}

void JsonTreeList::updateScrollRange()
{
    // Multiplied in 64 bits because a million-row document can get large. 100 rows of 26 pixels in
    // a 600 pixel viewport give a range of 0 to 2000; rows that all fit give 0 to 0.
    const qint64 total = qint64(m_state->rows().size()) * m_rowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(total - viewport()->height(), 0, INT_MAX)));
}

void JsonTreeList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

QRect JsonTreeList::rowRect(int row) const
{
    // With 26 pixel rows and a scroll value of 100, row 10 starts at 260 - 100 = 160. Rows off
    // screen get a rectangle outside the viewport.
    return QRect(0, row * m_rowHeight - verticalScrollBar()->value(), viewport()->width(), m_rowHeight);
}

// The row must exist, as it is used as an index unchecked. The rectangle has the full row height,
// so the whole slot takes the click and not just the glyph.
QRect JsonTreeList::arrowRect(int row) const
{
    const TreeNode *node = m_state->rows()[size_t(row)];
    const QRect box = rowRect(row);
    return QRect(node->depth * indentStep + leftPadding, box.top(), arrowSlot, box.height());
}

QRect JsonTreeList::collapseAllRect() const
{
    // Measured from row 0, so the buttons scroll away with the root row.
    const QRect box = rowRect(0);
    return QRect(box.right() - rightPadding - buttonSize, box.top() + (box.height() - buttonSize) / 2,
                 buttonSize, buttonSize);
}

QRect JsonTreeList::expandAllRect() const
{
    return collapseAllRect().translated(-buttonSize - 2, 0);
}

int JsonTreeList::rowAt(int y) const
{
    // The reverse of rowRect: y = 30 at a scroll value of 100 is 130 / 26 = row 5. A point below
    // the last row gives -1.
    const int row = (y + verticalScrollBar()->value()) / m_rowHeight;
    return row >= 0 && size_t(row) < m_state->rows().size() ? row : -1;
}

QString JsonTreeList::toolTipAt(const QPoint &point) const
{
    if (rowAt(point.y()) != 0)
        return QString();
    if (expandAllRect().contains(point))
        return QStringLiteral("Expand all");
    if (collapseAllRect().contains(point))
        return QStringLiteral("Collapse all");
    return QString();
}

bool JsonTreeList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        // An empty tip hides one still showing from a button. The rectangle passed with a tip
        // covers both buttons, and Qt hides the tip once the mouse leaves it.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), expandAllRect().united(collapseAllRect()));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// With centre set the row goes to the middle of the view; otherwise the list moves just far enough
// to show the whole row, and not at all if it is already in sight.
void JsonTreeList::scrollToRow(int row, bool centre)
{
    if (row < 0)
        return;
    const int top = row * m_rowHeight;
    const int height = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    int target;
    if (centre) {
        // Row 20 at 26 pixels in a 600 pixel view gives 520 - 300 + 13 = 233. Near either end the
        // clamp below wins and the row sits off centre.
        target = top - height / 2 + m_rowHeight / 2;
    } else if (top < bar->value()) {
        target = top;
    } else if (top + m_rowHeight > bar->value() + height) {
        target = top + m_rowHeight - height;
    } else {
        return;
    }
    bar->setValue(std::clamp(target, 0, bar->maximum()));
}

void JsonTreeList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const Palette &palette = Palette::current();
    const auto &rows = m_state->rows();
    // Rows cut by the top or bottom edge count too: at scroll value 100 and height 600, rows 3 to
    // 26 are painted if there are that many.
    const int first = verticalScrollBar()->value() / m_rowHeight;
    const int last = std::min<int>(int(rows.size()) - 1,
                                   (verticalScrollBar()->value() + viewport()->height()) / m_rowHeight);
    const QFont iconFont = kitstyle::iconFont(14);
    const QFont arrowFont = kitstyle::iconFont(18);
    // The panel around the list is rounded; keep row backgrounds inside it.
    QPainterPath panelShape;
    // With the scroll bar showing, the shape reaches 8 pixels past the viewport. The right
    // corners, of radius 7, then fall outside it and the edge beside the bar stays straight.
    panelShape.addRoundedRect(
        QRectF(viewport()->rect().adjusted(0, 0, verticalScrollBar()->isVisible() ? 8 : 0, 0)), 7, 7);
    painter.setClipPath(panelShape);
    // Read once, so all rows of this paint fade by the same time.
    const qint64 now = m_clock();
    QHash<const TreeNode *, RowFade> fades;
    bool fading = false;
    for (int row = first; row <= last; ++row) {
        const TreeNode *node = rows[size_t(row)];
        const QRect box = rowRect(row);
        const JsonMatch *match = m_state->matchOf(node);
        // Rows that were on screen fade to their new background; rows that
        // just scrolled in show theirs at once.
        const QColor target = targetBackground(node);
        // A row without an entry starts with both colours equal to its target, which leaves
        // nothing to fade.
        RowFade fade = m_fades.value(node, RowFade{target, target, 0});
        const QColor background = fadedBackground(fade, target, now);
        // Read after fadedBackground, which resets the start when the target has changed.
        fading = fading || now - fade.start < fadeMs;
        fades.insert(node, fade);
        if (background.isValid() && background.alpha() > 0)
            painter.fillRect(box, background);
        // Only the background is cut to the rounded panel; the clip returns at the end of the loop
        // for the next row.
        painter.setClipping(false);

        int x = node->depth * indentStep + leftPadding;
        if (node->isContainer()) {
            painter.setFont(arrowFont);
            painter.setPen(palette.muted);
            painter.drawText(QRect(x, box.top(), arrowSlot, box.height()), Qt::AlignCenter,
                             QString(QChar(node->expanded ? 0xE5CF : 0xE5CC)));
        }
        x += arrowSlot;
        painter.setFont(iconFont);
        painter.setPen(palette.muted);
        painter.drawText(QRect(x, box.top(), 16, box.height()), Qt::AlignCenter,
                         QString(QChar(typeOf(*node->value).glyph)));
        x += 20;

        int right = box.right() - rightPadding;
        // The root row gives up space on the right, so its text ends 4 pixels before the first
        // button.
        if (row == 0 && !node->parent) {
            painter.setFont(kitstyle::iconFont(15));
            painter.drawText(expandAllRect(), Qt::AlignCenter, QString(QChar(0xE5D7)));
            painter.drawText(collapseAllRect(), Qt::AlignCenter, QString(QChar(0xE5D6)));
            right = expandAllRect().left() - 4;
        }
        painter.setFont(font());
        const PreviewText preview = previewText(*node->value, palette);
        QList<TextRun> runs{
            {node->label(), node->hasKey() ? palette.syntaxKey : palette.muted, match && match->inKey},
            {QStringLiteral(": "), palette.text, false},
            {preview.text, preview.color, match && match->inValue}};
        drawRuns(painter, runs, x, right, box.top(), box.height(), m_state->query(), palette);
        painter.setClipping(true);
    }
    // The new map holds only the rows just painted, so nodes that left the screen are forgotten
    // and the map stays as small as the view.
    m_fades.swap(fades);
    // An active timer is left alone, since starting it again would begin its interval anew.
    if (fading && !m_fadeTimer.isActive())
        m_fadeTimer.start();
    else if (!fading)
        m_fadeTimer.stop();
}

// Focus is taken before any test, so a click on empty space also lets the keys reach the list. The
// root's buttons are tried first, then the arrow, and what is left counts as a tap on the row.
void JsonTreeList::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    TreeNode *node = m_state->rows()[size_t(row)];
    const QPoint point = event->position().toPoint();
    if (row == 0 && !node->parent) {
        if (expandAllRect().contains(point)) {
            m_state->expandAll();
            return;
        }
        if (collapseAllRect().contains(point)) {
            m_state->collapseAll();
            return;
        }
    }
    // The arrow toggles without selecting the row and without counting as a tap.
    if (node->isContainer() && arrowRect(row).contains(point)) {
        m_state->toggle(node);
        return;
    }
    tap(node);
}

void JsonTreeList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click as this event instead of a
    // press; as a press, the tap timing decides whether it toggles the row.
    mousePressEvent(event);
}

// The first tap selects at once instead of waiting for a second. Taps at 1000 and 1200 ms select
// and then toggle; a second tap at 1300 is no longer under the 300 ms limit and selects again.
void JsonTreeList::tap(TreeNode *node)
{
    const qint64 now = m_clock();
    if (node == m_lastTapNode && now - m_lastTapMs < doubleTapMs) {
        // Forgetting the node makes a third quick tap count as a new first one, so it does not
        // toggle back.
        m_lastTapNode = nullptr;
        m_state->toggle(node);
        return;
    }
    m_lastTapNode = node;
    m_lastTapMs = now;
    m_state->select(node);
}

// The state's moves report whether they used the key. An unused key, or any key while nothing is
// selected, goes on to the base class.
void JsonTreeList::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    if (m_state->selected()) {
        switch (event->key()) {
        case Qt::Key_Down:
            handled = m_state->moveDown();
            break;
        case Qt::Key_Up:
            handled = m_state->moveUp();
            break;
        case Qt::Key_Right:
            handled = m_state->moveRight();
            break;
        case Qt::Key_Left:
            handled = m_state->moveLeft();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            handled = m_state->toggleSelected();
            break;
        case Qt::Key_Home:
            handled = selectRowWithin(0);
            break;
        case Qt::Key_End:
            handled = selectRowWithin(int(m_state->rows().size()) - 1);
            break;
        case Qt::Key_PageUp:
            handled = selectRowWithin(m_state->rowOf(m_state->selected()) - pageRows());
            break;
        case Qt::Key_PageDown:
            handled = selectRowWithin(m_state->rowOf(m_state->selected()) + pageRows());
            break;
        default:
            break;
        }
    }
    if (handled)
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

bool JsonTreeList::selectRowWithin(int row)
{
    const int count = int(m_state->rows().size());
    const int current = m_state->rowOf(m_state->selected());
    // A selected node without a row gives the page keys no place to count from.
    if (count == 0 || current < 0)
        return false;
    // From row 95 of 100, a page of 22 lands on 99. Pressing again finds the same row and returns
    // false.
    row = std::clamp(row, 0, count - 1);
    if (row == current)
        return false;
    m_state->select(m_state->rows()[size_t(row)]);
    return true;
}

// A page keeps one row of the last one in sight.
int JsonTreeList::pageRows() const
{
    // 600 pixels of 26 pixel rows hold 23 whole rows, so a page moves 22. A very low view still
    // moves by one.
    return std::max(1, viewport()->height() / std::max(1, m_rowHeight) - 1);
}

} // namespace dexaro
