#pragma once

#include "app/tools/Tool.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

class QDialog;

namespace dexaro {

class AppSettings;
class MenuSettings;
class SavedInputs;
class CommandPalette;
class Shell;
class WindowShortcuts;

// The main window. It owns the models for the life of the process (creating
// defaults for any not handed in), applies the theme, installs the
// window-wide shortcuts and shows the shell.
class DexaroApp : public QMainWindow
{
    Q_OBJECT
public:
    DexaroApp(AppSettings *settings, MenuSettings *menu, SavedInputs *saved, Tool initial = Tool::jsonViewer,
              QWidget *parent = nullptr);
    ~DexaroApp() override;

    AppSettings &settings() const { return *m_settings; }
    MenuSettings &menu() const { return *m_menu; }
    Shell *shell() const { return m_shell; }

    // Shows the window where it was when it last closed (kept on a screen
    // that is still there), or as it is when nothing was saved.
    void showWithSavedPlacement();

    // Opens the command palette over the window.
    void openPalette();
    CommandPalette *palette() const { return m_palette; }

    // Shows the registered settings dialog unless it is already open.
    void openSettings();
    bool isSettingsOpen() const { return m_settingsOpen; }
    QDialog *settingsDialog() const { return m_settingsDialog; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void savePlacement();

    AppSettings *m_settings;
    MenuSettings *m_menu;
    Shell *m_shell;
    WindowShortcuts *m_shortcuts;
    CommandPalette *m_palette;
    bool m_settingsOpen = false;
    QPointer<QDialog> m_settingsDialog;
};

} // namespace dexaro
