#pragma once

#include "app/tools/Tool.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace dexaro {

class MenuSettings;
class ClipboardBar;
class SidebarEntry;
class ThemedLabel;

// The tool list by section with a search field at the top. The wide variant
// shows the selection and a "Collapse sidebar" entry at the bottom.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    enum class Variant { wide, narrow };

    Sidebar(MenuSettings &menu, Variant variant, QWidget *parent = nullptr);

    ClipboardBar *clipboardBar() const { return m_clipboardBar; }

    // The sections shown for `query`: visible tools in menu order whose title
    // or description contains the trimmed, lower-cased query; empty sections dropped.
    static QList<QPair<ToolCategory, QList<Tool>>> sections(const MenuSettings &menu, const QString &query);

    void setQuery(const QString &query);
    void setSelected(std::optional<Tool> tool);
    QLineEdit *searchField() const { return m_search; }
    // The entry of a shown tool, or nullptr.
    SidebarEntry *entry(Tool tool) const;
    // The entries shown, top to bottom.
    QList<SidebarEntry *> entries() const;
    // The text shown when no section is shown, or "" while tools are listed.
    QString emptyText() const;

signals:
    void queryChanged(const QString &query);
    void toolChosen(Tool tool);
    void settingsRequested();
    void collapseRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void focusEntry(SidebarEntry *entry);

    MenuSettings &m_menu;
    Variant m_variant;
    QString m_query;
    std::optional<Tool> m_selected;
    QLineEdit *m_search;
    ClipboardBar *m_clipboardBar;
    QScrollArea *m_scroll;
    QWidget *m_list = nullptr;
    ThemedLabel *m_empty = nullptr;
};

} // namespace dexaro
