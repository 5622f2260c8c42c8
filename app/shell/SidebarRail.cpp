/*
 * Shows the collapsed sidebar: a column of icon buttons for the tools that are not hidden, with
 * search, settings and expand buttons around it. rebuild() makes the items anew from the menu
 * settings, and setSelected() checks the matching one and scrolls it into view. Clicks leave as
 * signals, so the selection changes only when setSelected() is called. Two marks float over the
 * ends of the list and follow the scroll bar's value and range to show that more tools lie beyond.
 */
#include "app/shell/SidebarRail.h"

#include "app/menu/MenuSettings.h"
#include "app/shell/IconFont.h"
#include "app/shell/ShellWidgets.h"
#include "app/shell/ShortcutLabel.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dexaro {

RailItem::RailItem(Tool tool, QWidget *parent)
    : QAbstractButton(parent)
    , m_tool(tool)
{
    setObjectName(QStringLiteral("railItem_") + tools::name(tool));
    setToolTip(tools::title(tool));
    setAccessibleName(tools::title(tool));
    // Checked marks the selected tool for accessibility services.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(40, 36);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void RailItem::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void RailItem::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void RailItem::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Checked wins over hover: the selected item keeps its selection fill under the mouse.
    if (isChecked() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? palette.selection : palette.subtle);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    if (focusring::shown(this))
        focusring::paint(painter, QRectF(rect()), 8);
    painter.setFont(iconFont(20));
    painter.setPen(isChecked() ? palette.accent : palette.muted);
    painter.drawText(rect(), Qt::AlignCenter, QString(tools::icon(m_tool)));
}

namespace {

// A chevron over a fade at one edge of the rail's list while more tools lie
// beyond that edge; clicking it scrolls that way by most of a page.
class OverflowMark : public QWidget
{
public:
    // The mark is a child of the viewport and not of the scrolled list, so it stays at its edge
    // while the list moves beneath it.
    OverflowMark(QScrollArea *area, bool below)
        : QWidget(area->viewport())
        , m_area(area)
        , m_below(below)
    {
        setObjectName(below ? QStringLiteral("railMoreBelow") : QStringLiteral("railMoreAbove"));
        setToolTip(below ? QStringLiteral("More tools below") : QStringLiteral("More tools above"));
        setCursor(Qt::PointingHandCursor);
        connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
        area->viewport()->installEventFilter(this);
    }

    // Puts the mark at its edge and shows it only while there is something to scroll to on that
    // side. In this class height is the constant 26, hiding QWidget::height().
    void place()
    {
        QScrollBar *bar = m_area->verticalScrollBar();
        const QRect view = m_area->viewport()->rect();
        // QRect::bottom() is the last row inside, hence the + 1: in a view 400 high bottom() is
        // 399, and the mark covers rows 374 to 399.
        setGeometry(0, m_below ? view.bottom() - height + 1 : 0, view.width(), height);
        setVisible(m_below ? bar->value() < bar->maximum() : bar->value() > bar->minimum());
        // A list put into the viewport after the mark is stacked above it, so the mark is raised
        // to stay on top.
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A resize moves the lower edge and changes the width, which the scroll bar's signals need
        // not report. The event is only observed here and still reaches the viewport.
        if (watched == m_area->viewport() && event->type() == QEvent::Resize)
            place();
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        const Palette &palette = Palette::current();
        QPainter painter(this);
        // The gradient runs towards the outer edge. For the lower mark it starts clear at 0 and is
        // solid from about 16 to 26, behind the chevron; the upper mark mirrors this.
        QLinearGradient fade(0, m_below ? 0 : height, 0, m_below ? height : 0);
        QColor clear = palette.window;
        // The clear end is the window colour with no alpha, so the fade changes in opacity and not
        // in hue.
        clear.setAlpha(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(0.6, palette.window);
        painter.fillRect(rect(), fade);
        painter.setFont(iconFont(18));
        painter.setPen(palette.muted);
        painter.drawText(rect(), Qt::AlignHCenter | (m_below ? Qt::AlignBottom : Qt::AlignTop),
                         QString(QChar(m_below ? glyphs::moreBelow : glyphs::moreAbove)));
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        QScrollBar *bar = m_area->verticalScrollBar();
        // Three quarters of the view, so a view 400 high moves by 300 and the last 100 stay in
        // sight. setValue() stops at the ends of the range, and its valueChanged signal places
        // both marks again.
        const int step = m_area->viewport()->height() * 3 / 4;
        bar->setValue(bar->value() + (m_below ? step : -step));
    }

private:
    static constexpr int height = 26;
    QScrollArea *m_area;
    bool m_below;
};

} // namespace

SidebarRail::SidebarRail(MenuSettings &menu, QWidget *parent)
    : QWidget(parent)
    , m_menu(menu)
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("sidebarRail"));
    auto *search = glyphButton(glyphs::search, 20, QStringLiteral("Search tools"), this);
    search->setObjectName(QStringLiteral("railSearch"));
    connect(search, &QToolButton::clicked, this, &SidebarRail::searchRequested);

    auto *settings = glyphButton(
        glyphs::settings, 18, QStringLiteral("Settings (%1)").arg(shortcutLabel(QStringLiteral(","))), this);
    settings->setObjectName(QStringLiteral("railSettings"));
    connect(settings, &QToolButton::clicked, this, &SidebarRail::settingsRequested);

    auto *expand =
        glyphButton(glyphs::expand, 18,
                    QStringLiteral("Expand sidebar (%1)").arg(shortcutLabel(QStringLiteral("\\"))), this);
    expand->setObjectName(QStringLiteral("railExpand"));
    connect(expand, &QToolButton::clicked, this, &SidebarRail::expandRequested);

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // When the tools do not all fit, a slim scroll bar shows that more follow.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    useSlimScrollBar(m_scroll);
    m_moreAbove = new OverflowMark(m_scroll, false);
    m_moreBelow = new OverflowMark(m_scroll, true);
    // Both marks are placed on each change, since one scroll step can show one and hide the other.
    // The casts hold because the two members were set to OverflowMark objects just above.
    const auto placeMarks = [this] {
        static_cast<OverflowMark *>(m_moreAbove)->place();
        static_cast<OverflowMark *>(m_moreBelow)->place();
    };
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, placeMarks);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, placeMarks);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    column->addWidget(search, 0, Qt::AlignHCenter);
    // Only the list stretches, so search stays at the top and the buttons below it at the bottom,
    // whatever the number of tools.
    column->addWidget(m_scroll, 1);
    column->addWidget(settings, 0, Qt::AlignHCenter);
    column->addWidget(new Divider(this));
    column->addWidget(expand, 0, Qt::AlignHCenter);

    connect(&m_menu, &MenuSettings::changed, this, &SidebarRail::rebuild);
    rebuild();
}

// Checks the item of the given tool and unchecks the others; with no tool none stays checked. It
// needs m_items, which the constructor's rebuild() provides.
void SidebarRail::setSelected(std::optional<Tool> tool)
{
    m_selected = tool;
    for (RailItem *item : m_items->findChildren<RailItem *>())
        item->setChecked(item->tool() == tool);
    revealSelected();
}

// The scroll range starts at 0 and ends at the list's height less the view's, so a list 500 high
// in a view of 400 gives 100, and one that fits gives 0.
bool SidebarRail::overflows() const
{
    return m_scroll->verticalScrollBar()->maximum() > 0;
}

// Runs on a later pass of the event loop and reads m_selected then, so after several quick changes
// the latest selection counts. With this as context, the call is dropped if the rail is destroyed
// first.
void SidebarRail::revealSelected()
{
    // Geometry is only right once the rail is laid out on screen; a hidden
    // rail would scroll by stale sizes and push the selection out of view.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || !m_selected)
            return;
        // The selected tool has no item while it is hidden in the menu settings.
        if (RailItem *current = item(*m_selected))
            m_scroll->ensureWidgetVisible(current, 0, 8);
    });
}

void SidebarRail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A selection made while the rail was hidden was not scrolled to, so it is made up for here.
    revealSelected();
}

// Finds the item by the object name that the RailItem constructor sets, so the two prefixes have
// to match.
RailItem *SidebarRail::item(Tool tool) const
{
    return m_items->findChild<RailItem *>(QStringLiteral("railItem_") + tools::name(tool));
}

// Replaces the whole list, taking the checked state from m_selected. Hidden tools get no item, and
// a category with nothing left to show is passed over.
void SidebarRail::rebuild()
{
    m_items = new QWidget;
    auto *layout = new QVBoxLayout(m_items);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    bool first = true;
    for (ToolCategory category : tools::categories()) {
        QList<Tool> visible;
        for (Tool tool : m_menu.toolsIn(category)) {
            if (!m_menu.isHidden(tool))
                visible.append(tool);
        }
        if (visible.isEmpty())
            continue;
        // The flag is cleared only by a category that shows something, so no divider opens the
        // list: if the first of three categories is all hidden, the one divider stands between the
        // other two.
        if (!first) {
            layout->addSpacing(4);
            layout->addWidget(new Divider(m_items));
            layout->addSpacing(4);
        }
        first = false;
        for (Tool tool : visible) {
            auto *item = new RailItem(tool, m_items);
            item->setChecked(m_selected == tool);
            // A checkable button flips its own state before clicked is emitted, so the state is
            // set back to the real selection. Clicking the selected item would otherwise uncheck
            // it, and another item would look selected before setSelected() confirms it.
            connect(item, &RailItem::clicked, this, [this, tool, item] {
                item->setChecked(m_selected == tool);
                emit toolChosen(tool);
            });
            layout->addWidget(item, 0, Qt::AlignHCenter);
        }
    }
    layout->addStretch(1);
    // The old list is taken out and deleted with its items and their connections; on the first
    // call there is none and deleting null does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(m_items);
}

} // namespace dexaro
