/*
 * Lists the tools of each category in rows that can be hidden and reordered. User actions do not
 * touch the rows' order or look directly: they call MenuSettings, whose changed signal makes the
 * page rebuild each list from the stored state. During a drag only a floating picture of the row
 * moves; the order is written once, on release. Rows are reused across rebuilds, so pointers to
 * them, keyboard focus and the handle under the mouse survive a reorder.
 */
#include "ui/settings_view/MenuItemsPage.h"

#include "app/menu/MenuSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/settings_view/SettingsPieces.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// Lies in Unicode's private use area, so it needs the icon font set on the label to show as an
// icon.
constexpr char16_t dragHandleGlyph = 0xE25D;

// The handle starts a drag at once on press; only it can move a row.
class DragHandle : public QLabel
{
public:
    DragHandle(CategoryList *list, ToolRow *row)
        : m_list(list)
        , m_row(row)
    {
        setObjectName(QStringLiteral("dragHandle"));
        setToolTip(QStringLiteral("Drag to reorder"));
        setCursor(Qt::OpenHandCursor);
        setFixedSize(28, 28);
        setAlignment(Qt::AlignCenter);
        setFont(kitstyle::iconFont(18));
        setText(QString(QChar(dragHandleGlyph)));
        kitstyle::followTheme(this, [this] {
            setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(Palette::current().muted)));
        });
    }

protected:
    // The base class is not called, so the event stays accepted and does not reach the row, whose
    // release handler would toggle the tool. Other buttons start no drag.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        setCursor(Qt::ClosedHandCursor);
        m_list->beginDrag(m_row, event->globalPosition().toPoint());
    }
    // Without mouse tracking, moves arrive only while a button is held. If that button started no
    // drag, dragTo returns at once.
    void mouseMoveEvent(QMouseEvent *event) override { m_list->dragTo(event->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        setCursor(Qt::OpenHandCursor);
        m_list->endDrag();
    }

private:
    CategoryList *m_list;
    ToolRow *m_row;
};

} // namespace

// The row keeps plain pointers to its list and settings; both must outlive it. It stores no hidden
// flag of its own and asks MenuSettings each time.
ToolRow::ToolRow(CategoryList *list, MenuSettings &menu, Tool tool, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_menu(menu)
    , m_tool(tool)
    , m_check(new QCheckBox)
    , m_icon(new QLabel)
    , m_title(new QLabel(tools::title(tool)))
    , m_handle(new DragHandle(list, this))
{
    setObjectName(QStringLiteral("toolRow_") + tools::name(tool));
    setMinimumHeight(40);
    m_check->setAccessibleName(tools::title(tool));
    m_icon->setFont(kitstyle::iconFont(18));
    m_icon->setText(QString(tools::icon(tool)));
    m_icon->setFixedWidth(22);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setMinimumWidth(20);
    // With the Ignored policy the title's text width does not count, so the row can shrink until
    // the title is 20 px wide. Otherwise a long title could push the handle out of view, as the
    // page has no horizontal scroll bar.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(10);
    row->addWidget(m_check);
    row->addWidget(m_icon);
    row->addWidget(m_title, 1);
    row->addWidget(m_handle);

    // Uses clicked, not toggled, so the setChecked call in refresh does not write back to the
    // settings. The box has already flipped when this runs, so shown is the new state.
    connect(m_check, &QCheckBox::clicked, this, [this](bool shown) { m_menu.setHidden(m_tool, !shown); });
    // The check box holds the keyboard focus, not the row, so its key presses have to be caught
    // there.
    m_check->installEventFilter(this);
    kitstyle::followTheme(this, [this] { refresh(); });
}

// A hidden tool stays in the list, only unticked and greyed, so that it can be ticked again.
void ToolRow::refresh()
{
    const bool hidden = m_menu.isHidden(m_tool);
    m_check->setChecked(!hidden);
    const Palette &palette = Palette::current();
    m_icon->setStyleSheet(
        QStringLiteral("color: %1;").arg(kitstyle::css(hidden ? palette.muted : palette.accent)));
    m_title->setStyleSheet(
        QStringLiteral("color: %1;").arg(kitstyle::css(hidden ? palette.muted : palette.text)));
}

// Alt+Up and Alt+Down move the focused tool within its section: the
// keyboard's way of dragging the handle.
bool ToolRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_check && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Qt sets the keypad modifier for arrow keys on macOS, so it is masked out before the
        // exact comparison. Ctrl+Alt+Up still does not match.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // The key counts as handled even at the end of the list, where moveRow does nothing.
            m_list->moveRow(this, key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The icon and title labels ignore mouse events, so clicks on them arrive here. The check box and
// the handle accept theirs, so a tick is not undone and a drag does not toggle the tool. Releasing
// outside the row cancels.
void ToolRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap anywhere else on the row toggles the tool, like the check box.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_menu.setHidden(m_tool, !m_menu.isHidden(m_tool));
}

// The row draws nothing itself; the panel behind it comes from the list's paintEvent.
void ToolRow::paintEvent(QPaintEvent *) {}

CategoryList::CategoryList(MenuSettings &menu, ToolCategory category, QWidget *parent)
    : QWidget(parent)
    , m_menu(menu)
    , m_category(category)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("categoryList_") + tools::name(category));
    // The margins keep the rows just inside the border that paintEvent draws, which covers 16 to
    // 17 px from the left and right and the first pixel from the top and bottom.
    m_layout->setContentsMargins(17, 1, 17, 1);
    m_layout->setSpacing(0);
    rebuild();
    kitstyle::followTheme(this);
}

// Lays the rows out again only if the stored order differs from the one shown; ticks and colours
// are refreshed in either case, since a tool may have been hidden without moving.
void CategoryList::rebuild()
{
    const QList<Tool> order = m_menu.toolsIn(m_category);
    QList<Tool> current;
    for (ToolRow *row : m_rows)
        current << row->tool();
    if (current != order) {
        // Taking an item out of the layout does not delete its widget. The dividers are deleted
        // here and made anew below, while the rows stay children of the list and are added back.
        while (QLayoutItem *item = m_layout->takeAt(0)) {
            if (item->widget() && !qobject_cast<ToolRow *>(item->widget()))
                delete item->widget();
            delete item;
        }
        // Rows are kept per tool, so a moved row keeps its state.
        QList<ToolRow *> rows;
        for (Tool tool : order) {
            ToolRow *row = nullptr;
            for (ToolRow *existing : m_rows) {
                if (existing->tool() == tool)
                    row = existing;
            }
            if (!row)
                row = new ToolRow(this, m_menu, tool, this);
            // Dividers go between rows only: three rows get two.
            if (!rows.isEmpty())
                m_layout->addWidget(new SettingsDivider);
            m_layout->addWidget(row);
            rows << row;
        }
        m_rows = rows;
        // Tab follows the order shown, not the order the rows were made in.
        for (qsizetype i = 1; i < m_rows.size(); ++i)
            setTabOrder(m_rows.at(i - 1)->checkBox(), m_rows.at(i)->checkBox());
    }
    for (ToolRow *row : m_rows)
        row->refresh();
}

void CategoryList::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.field);
    // The half pixels centre the 1 px pen on whole pixels, which keeps the straight edges sharp
    // with antialiasing on.
    painter.drawRoundedRect(QRectF(rect()).adjusted(16.5, 0.5, -16.5, -0.5), 10, 10);
}

// Steps past either end, and rows not in this list, are dropped: the first row with step -1 gives
// -1 and returns.
void CategoryList::moveRow(ToolRow *row, int step)
{
    const int from = int(m_rows.indexOf(row));
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_rows.size())
        return;
    m_menu.move(m_category, from, to);
    // The row keeps the focus; keep it in view as it travels.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            // Applies the new order to the geometry now; otherwise the scroll below could aim at
            // the row's old place.
            layout()->activate();
            scroll->ensureWidgetVisible(row, 0, 24);
            break;
        }
    }
}

int CategoryList::indexAt(int y) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (y < m_rows.at(i)->geometry().center().y())
            return i;
    }
    return int(m_rows.size()) - 1;
}

void CategoryList::beginDrag(ToolRow *row, const QPoint &globalPos)
{
    m_dragged = row;
    // Remembers where in the row it was grabbed: pointer at 95 and row top at 80 give 15. A later
    // pointer at 130 then puts the copy's top at 115, so it does not jump.
    m_grabOffset = mapFromGlobal(globalPos).y() - row->y();
    // The dragged row floats as a lifted copy on the popup colour.
    m_lifted = new QLabel(this);
    // Sized in device pixels to stay sharp: a 600 by 40 row at ratio 2 needs 1200 by 80. Setting
    // the ratio on the picture makes it display at 600 by 40 again.
    QPixmap picture(row->size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Palette::current().popup);
    // Draws the children without the window background, so the popup colour filled in above stays
    // visible behind them.
    row->render(&picture, {}, {}, QWidget::DrawChildren);
    m_lifted->setPixmap(picture);
    m_lifted->setGeometry(row->geometry());
    m_lifted->setStyleSheet(QStringLiteral("border-radius: 8px;"));
    auto *shadow = new QGraphicsDropShadowEffect(m_lifted);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    shadow->setColor(Palette::current().shadow);
    m_lifted->setGraphicsEffect(shadow);
    // A child added to a visible parent stays hidden until shown. The copy is not in the layout,
    // so it can move freely, and raise puts it above the rows.
    m_lifted->show();
    m_lifted->raise();
}

void CategoryList::dragTo(const QPoint &globalPos)
{
    if (!m_dragged || !m_lifted)
        return;
    // Keeps the copy within its section: a list 201 px high and a copy of 40 allow tops from 0 to
    // 161.
    const int y = std::clamp(mapFromGlobal(globalPos).y() - m_grabOffset, 0, height() - m_lifted->height());
    m_lifted->move(m_lifted->x(), y);
    // Keep the dragged row in view when it nears the edge of the scroll area.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(m_lifted, 0, 50);
            break;
        }
    }
}

void CategoryList::endDrag()
{
    if (!m_dragged)
        return;
    const int from = int(m_rows.indexOf(m_dragged));
    const int to = m_lifted ? indexAt(m_lifted->geometry().center().y()) : from;
    // The copy's position has been read by now. With both pointers null, further dragTo and
    // endDrag calls do nothing until the next beginDrag.
    delete m_lifted;
    m_lifted = nullptr;
    m_dragged = nullptr;
    if (from >= 0 && to != from)
        m_menu.move(m_category, from, to);
}

MenuItemsPage::MenuItemsPage(MenuSettings &menu, QWidget *parent)
    : QScrollArea(parent)
    , m_menu(menu)
    , m_reset(new KitButton(QStringLiteral("Reset")))
{
    setObjectName(QStringLiteral("menuItemsPage"));
    m_reset->setObjectName(QStringLiteral("resetMenuButton"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(20, 0, 16, 0);
    auto *hint = new Hint(
        QStringLiteral("Untick tools to hide them. Drag the handle to reorder tools within a section."));
    hint->setWordWrap(true);
    top->addWidget(hint, 1);
    top->addWidget(m_reset, 0, Qt::AlignVCenter);
    column->addLayout(top);

    for (ToolCategory category : tools::categories()) {
        column->addWidget(new SettingsGroupLabel(tools::label(category)));
        auto *list = new CategoryList(menu, category);
        column->addWidget(list);
        // listFor uses the category's integer value as an index into this list, so
        // tools::categories() has to return them in enum order from 0.
        m_lists << list;
    }
    column->addStretch(1);

    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    kitstyle::followTheme(this, [this] { kitstyle::styleScrollBars(this); });
    viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches the background fill on.
    content->setAutoFillBackground(false);

    connect(m_reset, &QAbstractButton::clicked, &menu, &MenuSettings::reset);
    connect(&menu, &MenuSettings::changed, this, &MenuItemsPage::refresh);
    refresh();
}

// Runs for every change, including a single tick. Lists whose order is unchanged keep their layout
// and only refresh their rows.
void MenuItemsPage::refresh()
{
    m_reset->setEnabled(!m_menu.isDefault());
    for (CategoryList *list : m_lists)
        list->rebuild();
}

} // namespace dexaro
