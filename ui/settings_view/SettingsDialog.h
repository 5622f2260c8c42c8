#pragma once

#include "ui/saved_inputs_view/FramedDialog.h"

#include <functional>

class QLabel;
class QStackedWidget;

namespace dexaro {

class AppSettings;
class GeneralPage;
class MenuItemsPage;
class MenuSettings;
class PageItem;
class Segmented;

enum class SettingsPage { general, menuItems };

// The app's settings: a side column of pages from 560 px wide, a segmented
// control above the page below that. Every control writes through at once;
// "Done" only closes.
class SettingsDialog : public FramedDialog
{
    Q_OBJECT
public:
    SettingsDialog(MenuSettings &menu, AppSettings &settings, QWidget *parent = nullptr);

    SettingsPage page() const { return m_page; }
    void showPage(SettingsPage page);
    bool isWideLayout() const { return m_wide; }
    GeneralPage *generalPage() const { return m_general; }
    MenuItemsPage *menuItemsPage() const { return m_menuItems; }
    Segmented *pageChoice() const { return m_choice; }

    static constexpr int wideThreshold = 560;
    // Whether the system asks for high contrast; tests may replace it.
    static std::function<bool()> &highContrastProbe();

    QSize sizeHint() const override { return {720, 580}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyLayout(bool wide);

    SettingsPage m_page = SettingsPage::general;
    bool m_wide = true;
    QWidget *m_side;
    QList<PageItem *> m_items;
    QLabel *m_narrowTitle;
    Segmented *m_choice;
    QLabel *m_heading;
    QStackedWidget *m_pages;
    GeneralPage *m_general;
    MenuItemsPage *m_menuItems;
};

} // namespace dexaro
