#pragma once

#include "app/tools/Tool.h"

#include <QScrollArea>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace dexaro {

class KitButton;
class MenuSettings;
class ToolRow;

// One section's tools on a settings panel; rows are reordered by dragging
// their handle, within the section only.
class CategoryList : public QWidget
{
    Q_OBJECT
public:
    CategoryList(MenuSettings &menu, ToolCategory category, QWidget *parent = nullptr);

    QList<ToolRow *> rows() const { return m_rows; }
    void rebuild();

    // Drag support for the rows' handles.
    void beginDrag(ToolRow *row, const QPoint &globalPos);
    void dragTo(const QPoint &globalPos);
    void endDrag();
    // Moves `row` one place up (-1) or down (+1) within the section.
    void moveRow(ToolRow *row, int step);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int indexAt(int y) const;

    MenuSettings &m_menu;
    ToolCategory m_category;
    QVBoxLayout *m_layout;
    QList<ToolRow *> m_rows;
    ToolRow *m_dragged = nullptr;
    QLabel *m_lifted = nullptr;
    int m_grabOffset = 0;
};

// A tool's row: tick to show it, icon, title, and the drag handle.
class ToolRow : public QWidget
{
    Q_OBJECT
public:
    ToolRow(CategoryList *list, MenuSettings &menu, Tool tool, QWidget *parent = nullptr);

    Tool tool() const { return m_tool; }
    QCheckBox *checkBox() const { return m_check; }
    QWidget *handle() const { return m_handle; }
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CategoryList *m_list;
    MenuSettings &m_menu;
    Tool m_tool;
    QCheckBox *m_check;
    QLabel *m_icon;
    QLabel *m_title;
    QWidget *m_handle;
};

// Hide tools and reorder them within their sections.
class MenuItemsPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit MenuItemsPage(MenuSettings &menu, QWidget *parent = nullptr);

    KitButton *resetButton() const { return m_reset; }
    CategoryList *listFor(ToolCategory category) const { return m_lists.value(static_cast<int>(category)); }

private:
    void refresh();

    MenuSettings &m_menu;
    KitButton *m_reset;
    QList<CategoryList *> m_lists;
};

} // namespace dexaro
