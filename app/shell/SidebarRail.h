#pragma once

#include "app/tools/Tool.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace dexaro {

class MenuSettings;

// A tool of the collapsed rail: its icon on the selection colour when selected.
class RailItem : public QAbstractButton
{
    Q_OBJECT
public:
    RailItem(Tool tool, QWidget *parent = nullptr);

    Tool tool() const { return m_tool; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Tool m_tool;
};

// The collapsed sidebar: search, the visible tools as icons, settings, expand.
class SidebarRail : public QWidget
{
    Q_OBJECT
public:
    explicit SidebarRail(MenuSettings &menu, QWidget *parent = nullptr);

    void setSelected(std::optional<Tool> tool);
    RailItem *item(Tool tool) const;
    // True when the tools do not all fit and the list scrolls.
    bool overflows() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *moreBelowMark() const { return m_moreBelow; }

signals:
    void searchRequested();
    void toolChosen(Tool tool);
    void settingsRequested();
    void expandRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void revealSelected();

    MenuSettings &m_menu;
    std::optional<Tool> m_selected;
    QWidget *m_items = nullptr;
    QScrollArea *m_scroll;
    // Shown at the list's edges while tools lie beyond them.
    QWidget *m_moreAbove = nullptr;
    QWidget *m_moreBelow = nullptr;
};

} // namespace dexaro
