/*
 * Shows the tools as a searchable list grouped by category and reports what the user picks through
 * signals. The query, the selection and the menu settings are the state; rebuild() turns them into
 * a fresh list widget, using sections() to decide which tools appear. Typing, setQuery() and a
 * menu change lead to a rebuild, while setSelected() only touches the two entries concerned.
 * Entries are found again by object name, and an event filter on the search field and the entries
 * handles the keyboard.
 */
#include "app/shell/Sidebar.h"

#include "app/shell/ClipboardBar.h"

#include "app/menu/MenuSettings.h"
#include "app/shell/IconFont.h"
#include "app/shell/ShellWidgets.h"
#include "app/shell/ShortcutLabel.h"
#include "app/shell/SidebarEntry.h"
#include "app/shell/ThemedLabel.h"
#include "app/theme/Palette.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dexaro {
Sidebar::Sidebar(MenuSettings &menu, Variant variant, QWidget *parent)
    : QWidget(parent)
    , m_menu(menu)
    , m_variant(variant)
    , m_search(new QLineEdit(this))
    , m_clipboardBar(new ClipboardBar(this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(variant == Variant::wide ? QStringLiteral("sidebar") : QStringLiteral("narrowSidebar"));
    m_search->setObjectName(QStringLiteral("sidebarSearch"));
    m_search->setAccessibleName(QStringLiteral("Sidebar search"));
    m_search->setPlaceholderText(QStringLiteral("Search tools"));
    m_search->setClearButtonEnabled(true);
    auto *searchIcon = m_search->addAction(glyphIcon(glyphs::search, 18, Palette::current().muted),
                                           QLineEdit::LeadingPosition);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, searchIcon,
            [searchIcon] { searchIcon->setIcon(glyphIcon(glyphs::search, 18, Palette::current().muted)); });
    // textEdited fires for the user's edits but not for setText(), so setQuery() does not come
    // back through here. The query is stored before the signal goes out: if a listener answers a
    // typed "json" with setQuery("json"), that call returns at once and the field's cursor stays
    // put.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_query = text;
        rebuild();
        emit queryChanged(text);
    });

    auto *settings = glyphButton(
        glyphs::settings, 18, QStringLiteral("Settings (%1)").arg(shortcutLabel(QStringLiteral(","))), this);
    settings->setObjectName(QStringLiteral("sidebarSettings"));
    connect(settings, &QToolButton::clicked, this, &Sidebar::settingsRequested);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(10, 10, 6, 6);
    top->setSpacing(4);
    top->addWidget(m_search, 1);
    top->addWidget(settings);

    m_search->installEventFilter(this);
    m_scroll->setWidgetResizable(true);
    // The list's entries take the focus themselves; the area around them is no tab stop.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    useSlimScrollBar(m_scroll);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    auto *offer = new QHBoxLayout;
    offer->setContentsMargins(10, 2, 6, 6);
    offer->addWidget(m_clipboardBar);
    column->addLayout(offer);
    column->addWidget(m_scroll, 1);

    if (variant == Variant::wide) {
        column->addWidget(new Divider(this));
        // This entry is a child of the sidebar and not of m_list, so entries() leaves it out and
        // the Up and Down steps do not reach it.
        auto *collapse = new SidebarEntry(QChar(glyphs::collapse), QStringLiteral("Collapse sidebar"), this);
        collapse->setObjectName(QStringLiteral("sidebarCollapse"));
        collapse->setToolTip(
            QStringLiteral("Collapse sidebar (%1)").arg(shortcutLabel(QStringLiteral("\\"))));
        connect(collapse, &SidebarEntry::clicked, this, &Sidebar::collapseRequested);
        auto *bottom = new QVBoxLayout;
        bottom->setContentsMargins(8, 6, 8, 8);
        bottom->addWidget(collapse);
        column->addLayout(bottom);
    }

    connect(&m_menu, &MenuSettings::changed, this, &Sidebar::rebuild);
    rebuild();
}

// Works from its arguments alone, without widget state. A query of " JSON " is compared as "json",
// and a blank one lets through all tools that are not hidden. A hidden tool stays out even when
// the query matches it.
QList<QPair<ToolCategory, QList<Tool>>> Sidebar::sections(const MenuSettings &menu, const QString &query)
{
    const QString q = query.trimmed().toLower();
    QList<QPair<ToolCategory, QList<Tool>>> result;
    for (ToolCategory category : tools::categories()) {
        QList<Tool> shown;
        for (Tool tool : menu.toolsIn(category)) {
            if (menu.isHidden(tool))
                continue;
            // A match in one of the three texts is enough. The keywords are joined with spaces, so
            // a query can also run across two neighbouring keywords.
            if (!q.isEmpty() && !tools::title(tool).toLower().contains(q) &&
                !tools::description(tool).toLower().contains(q) &&
                !tools::keywords(tool).join(u' ').contains(q))
                continue;
            shown.append(tool);
        }
        if (!shown.isEmpty())
            result.append({category, shown});
    }
    return result;
}

// Changes the query from code, without emitting queryChanged. The early return leaves the field
// and its cursor alone when the query is already the current one.
void Sidebar::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_search->setText(query);
    rebuild();
}

void Sidebar::setSelected(std::optional<Tool> tool)
{
    // The narrow list shows no selection, so its m_selected stays empty whatever the caller
    // passes.
    if (m_variant == Variant::narrow)
        tool = std::nullopt;
    if (tool == m_selected)
        return;
    // A selected tool may have no entry now, being hidden or filtered out by the query, hence the
    // null check. m_selected keeps the tool all the same, and rebuild() marks its entry once it is
    // listed again.
    if (m_selected) {
        if (SidebarEntry *old = entry(*m_selected))
            old->setSelected(false);
    }
    m_selected = tool;
    if (m_selected) {
        if (SidebarEntry *current = entry(*m_selected))
            current->setSelected(true);
    }
}

// Rows are created as direct children of m_list from top to bottom, and findChildren() returns
// them in that order, which the keyboard steps rely on.
QList<SidebarEntry *> Sidebar::entries() const
{
    return m_list ? m_list->findChildren<SidebarEntry *>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<SidebarEntry *>();
}

void Sidebar::focusEntry(SidebarEntry *entry)
{
    entry->setFocus(Qt::TabFocusReason);
    m_scroll->ensureWidgetVisible(entry, 0, 8);
}

// Keyboard paths through the list: Enter in the search opens the first
// match and Down moves to it; Up and Down step through the entries, and Up
// from the first entry returns to the search.
bool Sidebar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrow and Enter keys can carry the keypad modifier, so that one is ignored. With Ctrl, Shift
    // or another modifier the key goes on to the widget itself.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const QList<SidebarEntry *> shown = entries();
    if (shown.isEmpty())
        return false;
    if (watched == m_search) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            shown.first()->click();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusEntry(shown.first());
            return true;
        }
        return false;
    }
    // A watched object that is not an entry casts to null, which is not in the list, so the index
    // is -1.
    const qsizetype index = shown.indexOf(qobject_cast<SidebarEntry *>(watched));
    if (index < 0)
        return false;
    // Down on the last entry is consumed without a move; passed on, it would reach the button's
    // own arrow key handling, which can move the focus out of the list.
    if (key->key() == Qt::Key_Down) {
        if (index + 1 < shown.size())
            focusEntry(shown.at(index + 1));
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        if (index > 0)
            focusEntry(shown.at(index - 1));
        else
            m_search->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// Depends on the object name that rebuild() gives each entry, so the prefix has to be the same in
// both places.
SidebarEntry *Sidebar::entry(Tool tool) const
{
    return m_list ? m_list->findChild<SidebarEntry *>(QStringLiteral("sidebarEntry_") + tools::name(tool))
                  : nullptr;
}

QString Sidebar::emptyText() const
{
    return m_empty ? m_empty->text() : QString();
}

void Sidebar::rebuild()
{
    // Read before the list is replaced, because setWidget() puts the scroll bar back to 0.
    const int scrollPosition = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    // The old label is deleted along with the old list below; emptyText() also takes null to mean
    // that tools are listed.
    m_empty = nullptr;
    auto *layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(8, 2, 8, 8);
    layout->setSpacing(1);

    const auto shown = sections(m_menu, m_query);
    for (const auto &[category, toolsShown] : shown) {
        auto *heading = new ThemedLabel(tools::label(category), &Palette::muted, m_list);
        QFont headingFont = heading->font();
        headingFont.setPixelSize(11);
        headingFont.setWeight(QFont::DemiBold);
        heading->setFont(headingFont);
        heading->setContentsMargins(0, 0, 0, 0);
        // The first heading gets 4 above it and later ones 10; the count is taken before the
        // spacing is added.
        layout->addSpacing(layout->count() ? 10 : 4);
        auto *headingRow = new QHBoxLayout;
        headingRow->setContentsMargins(10, 0, 0, 2);
        headingRow->addWidget(heading);
        layout->addLayout(headingRow);
        for (Tool tool : toolsShown) {
            auto *item = new SidebarEntry(tools::icon(tool), tools::title(tool), m_list);
            item->setObjectName(QStringLiteral("sidebarEntry_") + tools::name(tool));
            // New entries start unselected, so the selection is carried over here. An empty
            // m_selected equals no tool.
            item->setSelected(m_variant == Variant::wide && m_selected == tool);
            connect(item, &SidebarEntry::clicked, this, [this, tool] { emit toolChosen(tool); });
            item->installEventFilter(this);
            layout->addWidget(item);
        }
    }
    if (shown.isEmpty()) {
        // Without a query only hiding can empty the list, so a query of blanks gets the first text
        // too.
        const QString text = m_query.trimmed().isEmpty() ? QStringLiteral("All tools are hidden")
                                                         : QStringLiteral("No tools match “%1”").arg(m_query);
        m_empty = new ThemedLabel(text, &Palette::muted, m_list);
        m_empty->setObjectName(QStringLiteral("sidebarEmpty"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        // Together with the stretch at the end this centres the message vertically; when tools are
        // listed, the end stretch alone keeps them at the top.
        layout->addStretch(1);
        layout->addWidget(m_empty);
    }
    layout->addStretch(1);
    // takeWidget() hands the old list to the caller, so it is deleted here with its entries; it
    // returns null on the first call, which delete accepts. The scroll area then owns the new
    // list.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(m_list);
    // setValue() clamps to the range, so an old position beyond the end of a shorter list lands at
    // its end.
    m_scroll->verticalScrollBar()->setValue(scrollPosition);
}

} // namespace dexaro
