#pragma once

#include "app/tools/Tool.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;

namespace dexaro {

class AppSettings;
class MenuSettings;
class NarrowBar;
class SavedInputs;
class Sidebar;
class SidebarRail;
class ToolFields;
class ToolHeader;

// The window's content: the sidebar (or the collapsed rail) and the page of
// the selected tool under its header; below 760 wide, a list that opens one
// tool at a time. Every page visited in the wide layout stays alive, hidden,
// so its input survives switching.
class Shell : public QWidget
{
    Q_OBJECT
public:
    // Without `saved` the shell keeps saved inputs in memory for its own life.
    Shell(AppSettings &settings, MenuSettings &menu, SavedInputs *saved, std::function<void()> openSettings,
          Tool initial = Tool::jsonViewer, QWidget *parent = nullptr);
    ~Shell() override;

    static constexpr int narrowThreshold = 760;
    static constexpr int sidebarWidth = 250;
    static constexpr int railWidth = 60;
    static constexpr int pageMargin = 16;

    bool isNarrow() const { return m_narrow; }
    Tool selected() const { return m_selected; }
    const QList<Tool> &visited() const { return m_visited; }
    const QString &query() const { return m_query; }
    std::optional<Tool> narrowTool() const { return m_narrowTool; }
    SavedInputs *savedInputs() const { return m_saved; }

    void select(Tool tool);
    void onQuery(const QString &query);
    // Expands the sidebar and puts the keyboard focus in its search field.
    void searchTools();
    void openSettings();
    void openNarrow(Tool tool);
    // Opens the tool as the current layout does (selected in the wide
    // layout, a page of its own in the narrow one) and focuses its first field.
    void openTool(Tool tool);
    // The cached page of a tool if it was built already, else nothing.
    QWidget *builtPage(Tool tool) const { return m_pages.value(tool); }
    // The page container shown now, if any.
    QWidget *currentPage();
    // The tools the sidebar shows now, in its order.
    QList<Tool> shownTools() const;
    void back();

    ToolFields *fieldsFor(Tool tool);
    // The cached page of a tool visited in the wide layout, built on first demand.
    QWidget *pageFor(Tool tool);
    // A new page for the tool inside a container that carries its scopes.
    QWidget *toolPage(Tool tool, QWidget *parent);

    Sidebar *sidebar() const { return m_sidebar; }
    Sidebar *narrowSidebar() const { return m_narrowSidebar; }
    SidebarRail *rail() const { return m_rail; }
    ToolHeader *header() const { return m_header; }
    NarrowBar *narrowBar() const { return m_narrowBar; }
    QWidget *narrowPage() const { return m_narrowPage; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildWide();
    QWidget *buildNarrow();
    void updateLayout();
    void updateSideColumn();
    // Lets the page inside `container` lend its fields to the tool's ToolFields.
    void lendFields(Tool tool, QWidget *container);
    void focusFirstIn(QWidget *container);
    // Escape, Alt+Left and the platform's back key leave a narrow page.
    static bool isBackKey(const QKeyEvent *event);

    AppSettings &m_settings;
    MenuSettings &m_menu;
    SavedInputs *m_saved;
    std::function<void()> m_openSettings;

    Tool m_selected;
    QList<Tool> m_visited;
    QString m_query;
    std::optional<Tool> m_narrowTool;
    bool m_narrow = false;
    QHash<Tool, ToolFields *> m_fields;
    QHash<Tool, QWidget *> m_pages;

    QStackedLayout *m_modes = nullptr;
    QWidget *m_wide = nullptr;
    QWidget *m_narrowView = nullptr;
    QStackedWidget *m_side = nullptr;
    Sidebar *m_sidebar = nullptr;
    SidebarRail *m_rail = nullptr;
    ToolHeader *m_header = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    NarrowBar *m_narrowBar = nullptr;
    QStackedWidget *m_narrowBody = nullptr;
    Sidebar *m_narrowSidebar = nullptr;
    QVBoxLayout *m_narrowPageLayout = nullptr;
    QPointer<QWidget> m_narrowPage;
};

} // namespace dexaro
