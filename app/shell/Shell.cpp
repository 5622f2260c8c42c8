/*
 * Lays out the main window's content in two modes, chosen by width: a side column next to a stack
 * of pages, or a single column that shows either the tool list or one tool. Wide pages are built
 * on first use and kept; the narrow page is built anew each time a tool is opened. Both pages of a
 * tool share one ToolFields object, which one page at a time owns, so it is lent again whenever
 * the page in view changes. Sidebar state goes through the settings, whose change signal updates
 * the column.
 */
#include "app/shell/Shell.h"

#include "app/fields/ToolFields.h"
#include "app/menu/MenuSettings.h"
#include "app/pages/ToolPage.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"
#include "app/shell/NarrowBar.h"
#include "app/shell/PagePane.h"
#include "app/shell/Sidebar.h"
#include "app/shell/SidebarEntry.h"
#include "app/shell/SidebarRail.h"
#include "app/shell/ToolHeader.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace dexaro {

// Without a SavedInputs the shell creates its own as a child, so m_saved is never null. A hidden
// initial tool gives way to the first visible one, or stays if all are hidden. Both layouts are
// built before select() and updateLayout(), which use widgets from them.
Shell::Shell(AppSettings &settings, MenuSettings &menu, SavedInputs *saved,
             std::function<void()> openSettings, Tool initial, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_menu(menu)
    , m_saved(saved ? saved : new SavedInputs(nullptr, {}, nullptr, this))
    , m_openSettings(std::move(openSettings))
    , m_selected(menu.isHidden(initial) ? menu.firstVisible().value_or(initial) : initial)
    , m_visited({m_selected})
{
    setObjectName(QStringLiteral("shell"));
    m_modes = new QStackedLayout(this);
    m_wide = buildWide();
    m_narrowView = buildNarrow();
    m_modes->addWidget(m_wide);
    m_modes->addWidget(m_narrowView);

    connect(&m_settings, &AppSettings::changed, this, &Shell::updateSideColumn);
    updateSideColumn();
    select(m_selected);
    updateLayout();
}

Shell::~Shell()
{
    // Pending notifications of the fields are dropped from here on.
    for (ToolFields *fields : std::as_const(m_fields))
        fields->dispose();
}

// Builds the side column, which stacks the full sidebar and the narrow rail, and the pane with
// header and pages. Collapsing and expanding only change the setting; updateSideColumn() then
// swaps the widgets, so the setting stays the single source of truth.
QWidget *Shell::buildWide()
{
    auto *wide = new QWidget(this);
    wide->setObjectName(QStringLiteral("wideLayout"));
    m_side = new QStackedWidget(wide);
    m_sidebar = new Sidebar(m_menu, Sidebar::Variant::wide, m_side);
    m_rail = new SidebarRail(m_menu, m_side);
    m_side->addWidget(m_sidebar);
    m_side->addWidget(m_rail);

    connect(m_sidebar, &Sidebar::queryChanged, this, &Shell::onQuery);
    connect(m_sidebar, &Sidebar::toolChosen, this, &Shell::select);
    connect(m_sidebar, &Sidebar::settingsRequested, this, &Shell::openSettings);
    connect(m_sidebar, &Sidebar::collapseRequested, this, [this] { m_settings.setSidebarCollapsed(true); });
    connect(m_rail, &SidebarRail::searchRequested, this, &Shell::searchTools);
    connect(m_rail, &SidebarRail::toolChosen, this, &Shell::select);
    connect(m_rail, &SidebarRail::settingsRequested, this, &Shell::openSettings);
    connect(m_rail, &SidebarRail::expandRequested, this, [this] { m_settings.setSidebarCollapsed(false); });

    auto *pane = new PagePane(wide);
    m_header = new ToolHeader(m_saved, pane);
    m_pageStack = new QStackedWidget(pane);
    m_pageStack->setObjectName(QStringLiteral("pageStack"));
    auto *paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(1, 1, 1, 1);
    paneColumn->setSpacing(0);
    paneColumn->addWidget(m_header);
    paneColumn->addWidget(m_pageStack, 1);

    auto *row = new QHBoxLayout(wide);
    row->setContentsMargins(0, 0, 8, 8);
    row->setSpacing(0);
    row->addWidget(m_side);
    auto *paneHolder = new QVBoxLayout;
    // The top margin is on the pane's own layout rather than on the row, so the side column still
    // reaches the top edge.
    paneHolder->setContentsMargins(0, 8, 0, 0);
    paneHolder->addWidget(pane);
    row->addLayout(paneHolder, 1);
    return wide;
}

QWidget *Shell::buildNarrow()
{
    auto *narrow = new QWidget(this);
    narrow->setObjectName(QStringLiteral("narrowLayout"));
    m_narrowBar = new NarrowBar(m_saved, narrow);
    connect(m_narrowBar, &NarrowBar::backRequested, this, &Shell::back);

    m_narrowBody = new QStackedWidget(narrow);
    m_narrowSidebar = new Sidebar(m_menu, Sidebar::Variant::narrow, m_narrowBody);
    connect(m_narrowSidebar, &Sidebar::queryChanged, this, &Shell::onQuery);
    // Tools chosen here go to openNarrow() instead of select(), so the wide layout's selection is
    // left as it was.
    connect(m_narrowSidebar, &Sidebar::toolChosen, this, &Shell::openNarrow);
    connect(m_narrowSidebar, &Sidebar::settingsRequested, this, &Shell::openSettings);

    auto *paneHolder = new QWidget(m_narrowBody);
    auto *pane = new PagePane(paneHolder);
    m_narrowPageLayout = new QVBoxLayout(pane);
    m_narrowPageLayout->setContentsMargins(1, 1, 1, 1);
    auto *holderLayout = new QVBoxLayout(paneHolder);
    holderLayout->setContentsMargins(8, 8, 8, 8);
    holderLayout->addWidget(pane);
    // The order fixes the indexes: 0 is the list and 1 the page. openNarrow(), back() and
    // currentPage() rely on them.
    m_narrowBody->addWidget(m_narrowSidebar);
    m_narrowBody->addWidget(paneHolder);

    auto *column = new QVBoxLayout(narrow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_narrowBar);
    column->addWidget(m_narrowBody, 1);
    return narrow;
}

// Makes the tool current in the wide layout, building its page if needed, and can also run while
// the narrow layout shows.
void Shell::select(Tool tool)
{
    m_selected = tool;
    if (!m_visited.contains(tool))
        m_visited.append(tool);
    QWidget *page = pageFor(tool);
    m_pageStack->setCurrentWidget(page);
    // In the narrow layout the fields stay with the page in view; updateLayout() lends them to
    // this page once the window is wide again.
    if (!m_narrow)
        lendFields(tool, page);
    m_header->setTool(tool, fieldsFor(tool));
    m_sidebar->setSelected(tool);
    m_rail->setSelected(tool);
}

void Shell::onQuery(const QString &query)
{
    // Both sidebars get the text, so a search survives a change of layout, and shownTools()
    // filters by the same query.
    m_query = query;
    m_sidebar->setQuery(query);
    m_narrowSidebar->setQuery(query);
}

void Shell::searchTools()
{
    m_settings.setSidebarCollapsed(false);
    // The sidebar may only now be expanding, and the focus is set a turn later so that the field
    // is visible by then. While a narrow page covers the list, nothing is focused.
    QTimer::singleShot(0, this, [this] {
        Sidebar *target = m_narrow ? m_narrowSidebar : m_sidebar;
        if (target->isVisible())
            target->searchField()->setFocus(Qt::ShortcutFocusReason);
    });
}

void Shell::openSettings()
{
    if (m_openSettings)
        m_openSettings();
}

void Shell::openNarrow(Tool tool)
{
    // Deleting the page leaves its ToolFields alone, as m_fields holds them; the new page is
    // linked to the same object.
    delete m_narrowPage;
    m_narrowTool = tool;
    m_narrowPage = toolPage(tool, nullptr);
    // No header above the page here, so it gets the full margin on top too.
    m_narrowPage->layout()->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    // The page was created without a parent; adding it to the layout gives it one, and with that
    // an owner.
    m_narrowPageLayout->addWidget(m_narrowPage);
    m_narrowBar->showTool(tool, fieldsFor(tool));
    m_narrowBody->setCurrentIndex(1);
    // Keys typed next go to the page, and Escape finds its way back here.
    if (m_narrow)
        focusFirstIn(m_narrowPage);
}

void Shell::openTool(Tool tool)
{
    if (m_narrow) {
        openNarrow(tool);
        return;
    }
    select(tool);
    focusFirstIn(pageFor(tool));
}

// Null in the narrow layout while the list shows. In the wide layout this builds the selected
// tool's page if it does not exist yet.
QWidget *Shell::currentPage()
{
    if (m_narrow)
        return m_narrowBody->currentIndex() == 1 ? m_narrowPage.data() : nullptr;
    return pageFor(m_selected);
}

QList<Tool> Shell::shownTools() const
{
    QList<Tool> shown;
    for (const auto &section : Sidebar::sections(m_menu, m_query))
        shown.append(section.second);
    return shown;
}

void Shell::focusFirstIn(QWidget *container)
{
    // The first field that takes text, else the first control at all.
    QWidget *first = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // container or on meeting a widget outside it.
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w))
            break;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled())
            continue;
        // Text input wins even when it comes later: with a button first and an editor second, the
        // editor gets the focus.
        if (w->testAttribute(Qt::WA_InputMethodEnabled)) {
            first = w;
            break;
        }
        if (!first)
            first = w;
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    else
        m_narrowBar->setFocus(Qt::OtherFocusReason);
}

void Shell::back()
{
    if (!m_narrowTool)
        return;
    // Copied before the reset, because the tool is still needed to return the fields and to find
    // its list entry.
    const Tool tool = *m_narrowTool;
    m_narrowTool.reset();
    delete m_narrowPage;
    // The narrow page had borrowed the tool's fields; the wide page of the
    // same tool, if there is one, takes them back.
    if (QWidget *widePage = m_pages.value(tool))
        lendFields(tool, widePage);
    m_narrowBar->showList();
    m_narrowBody->setCurrentIndex(0);
    // Back on the list, the keyboard continues from the tool just left.
    if (SidebarEntry *left = m_narrowSidebar->entry(tool))
        left->setFocus(Qt::OtherFocusReason);
}

ToolFields *Shell::fieldsFor(Tool tool)
{
    // A reference into the map, so the new object is stored under its tool at once; later calls
    // return the same one.
    ToolFields *&fields = m_fields[tool];
    if (!fields)
        fields = new ToolFields(this);
    return fields;
}

QWidget *Shell::pageFor(Tool tool)
{
    // The reference stays in use while toolPage() runs, so building a page must not add entries to
    // m_pages.
    QWidget *&page = m_pages[tool];
    if (!page) {
        page = toolPage(tool, m_pageStack);
        m_pageStack->addWidget(page);
    }
    return page;
}

QWidget *Shell::toolPage(Tool tool, QWidget *parent)
{
    auto *container = new QWidget(parent);
    container->setObjectName(QStringLiteral("toolPage_") + tools::name(tool));
    // Both scopes are set on the container before createToolPage(), so they are in place while the
    // page is being constructed. The page must stay the layout's first item, where lendFields()
    // looks for it.
    setToolScope(container, tool);
    ToolFields *fields = fieldsFor(tool);
    ToolFields::setScope(container, fields);
    auto *layout = new QVBoxLayout(container);
    // Lines the page up with the header's text and keeps it off the pane's rounded corners.
    layout->setContentsMargins(pageMargin, 4, pageMargin, pageMargin);
    if (QWidget *page = createToolPage(tool, container)) {
        layout->addWidget(page);
        ToolFields::link(page, fields);
    }
    return container;
}

// Unwraps the page from its container and makes it the owner of the tool's fields. A null
// container, an empty one or a page without savable inputs is passed over, and a page that already
// owns the fields does not claim them twice.
void Shell::lendFields(Tool tool, QWidget *container)
{
    QLayoutItem *item = container && container->layout() ? container->layout()->itemAt(0) : nullptr;
    QWidget *page = item ? item->widget() : nullptr;
    auto *savable = dynamic_cast<SavableInputs *>(page);
    ToolFields *fields = fieldsFor(tool);
    if (savable && fields->owner() != page)
        fields->claim(page, savable->savableFields());
}

void Shell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

bool Shell::isBackKey(const QKeyEvent *event)
{
    // The keypad flag is masked out because macOS sets it on arrow keys, which would otherwise
    // make Alt+Left fail the comparison. Escape counts only without modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == Qt::Key_Back || (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_Left && modifiers == Qt::AltModifier);
}

void Shell::keyPressEvent(QKeyEvent *event)
{
    // Reaches here only when no control inside took the key (an editor's
    // find bar keeps its Escape).
    if (m_narrow && m_narrowTool && isBackKey(event)) {
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Shell::mousePressEvent(QMouseEvent *event)
{
    // Like the back keys, this acts only over a narrow page; elsewhere the event takes its usual
    // course.
    if (event->button() == Qt::BackButton && m_narrow && m_narrowTool) {
        back();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Runs on each resize but returns early unless the width has crossed the threshold. A tool open in
// the narrow layout stays open while the window is wide, and its page takes the fields back on
// return. With just the list showing, no fields move.
void Shell::updateLayout()
{
    const bool narrow = width() < narrowThreshold;
    if (narrow == m_narrow && m_modes->currentWidget())
        return;
    m_narrow = narrow;
    m_modes->setCurrentWidget(narrow ? m_narrowView : m_wide);
    // The saved-input buttons act on the page in view.
    if (narrow && m_narrowTool)
        lendFields(*m_narrowTool, m_narrowPage);
    else if (!narrow)
        lendFields(m_selected, m_pages.value(m_selected));
}

void Shell::updateSideColumn()
{
    const bool collapsed = m_settings.sidebarCollapsed();
    // The two pointers have different types, so one is cast to the common base for the conditional
    // to compile.
    m_side->setCurrentWidget(collapsed ? static_cast<QWidget *>(m_rail) : m_sidebar);
    // The width is fixed in both states, which leaves the rest of the row to the pane.
    m_side->setFixedWidth(collapsed ? railWidth : sidebarWidth);
}

} // namespace dexaro
