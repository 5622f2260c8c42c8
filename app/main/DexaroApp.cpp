/*
 * Builds the main window and wires its parts together. The constructor applies the theme, puts the
 * shell on the backdrop, and routes the shortcuts to the palette, the settings dialog and the
 * shown tools. Closing stores the window's geometry in the settings, from which
 * showWithSavedPlacement can restore it. m_settingsOpen keeps the settings dialog to one at a
 * time.
 */
#include "app/main/DexaroApp.h"

#include "app/main/WindowPlacement.h"
#include "app/main/WindowShortcuts.h"
#include "app/menu/MenuSettings.h"
#include "app/pages/ShellHooks.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ClipboardWatcher.h"
#include "app/shell/CommandPalette.h"
#include "app/shell/PaletteCommands.h"
#include "app/shell/Shell.h"
#include "app/theme/Backdrop.h"
#include "app/theme/Theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>

namespace dexaro {

// Models created here are given this window as their parent. Those handed in are only pointed to,
// so the caller must keep them alive longer than the window.
DexaroApp::DexaroApp(AppSettings *settings, MenuSettings *menu, SavedInputs *saved, Tool initial,
                     QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings ? settings : new AppSettings({}, nullptr, this))
    , m_menu(menu ? menu : new MenuSettings(std::nullopt, {}, nullptr, this))
{
    setWindowTitle(QStringLiteral("Dexaro"));
    setObjectName(QStringLiteral("dexaroApp"));
    installTheme(*m_settings);
    AppSettings::setScope(this, m_settings);

    // The shell stands on the backdrop, whose glows show through its glass panes.
    auto *backdrop = new Backdrop(this);
    setCentralWidget(backdrop);
    m_shell = new Shell(
        *m_settings, *m_menu, saved, [this] { openSettings(); }, initial, backdrop);
    auto *layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);

    m_shortcuts = new WindowShortcuts(
        *m_settings, [this] { openSettings(); }, this);
    new ClipboardWatcher(*m_shell, *m_settings, this);
    m_palette = new CommandPalette(this);
    connect(m_palette, &CommandPalette::commandChosen, this,
            [this](const QString &id) { m_settings->noteCommandUsed(id); });
    m_shortcuts->setPaletteHandler([this] { openPalette(); });
    // The number counts from zero: Ctrl+3 arrives as 2 and opens the third shown tool. With only
    // two tools shown it does nothing.
    m_shortcuts->setToolNumberHandler([this](int number) {
        const QList<Tool> shown = m_shell->shownTools();
        if (number < shown.size())
            m_shell->openTool(shown.at(number));
    });
    // The filter sits on the application, not on this window, so that it also sees keys typed in
    // dialogs.
    qApp->installEventFilter(m_shortcuts);
}

// Acts as a toggle, so the shortcut that opened the palette also closes it. The command list is
// rebuilt at each opening.
void DexaroApp::openPalette()
{
    if (m_palette->isOpen()) {
        m_palette->close();
        return;
    }
    m_palette->open(palette::commands(*m_shell, *m_settings, {[this] { openSettings(); }}),
                    m_settings->recentCommands());
}

DexaroApp::~DexaroApp()
{
    // m_shortcuts is a child and outlives this destructor body, so it stops filtering here, before
    // its handlers could call into a half-destroyed window.
    qApp->removeEventFilter(m_shortcuts);
    // Dialogs still open are deleted with the window's children, when this is
    // no longer a DexaroApp: their handlers must not write its members then.
    for (QDialog *dialog : findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        dialog->disconnect(this);
}

void DexaroApp::showWithSavedPlacement()
{
    if (const auto placement = windowplacement::decode(m_settings->windowPlacement())) {
        QList<ScreenArea> screens;
        for (QScreen *screen : QGuiApplication::screens())
            screens.append({screen->name(), screen->availableGeometry()});
        const QScreen *primary = QGuiApplication::primaryScreen();
        const ScreenArea primaryArea =
            primary ? ScreenArea{primary->name(), primary->availableGeometry()} : ScreenArea{};
        // Set even for a maximised window, so that un-maximising it later returns to this
        // rectangle.
        setGeometry(windowplacement::fitted(*placement, screens, primaryArea));
        if (placement->maximized) {
            showMaximized();
            return;
        }
    }
    show();
}

void DexaroApp::savePlacement()
{
    WindowPlacement placement;
    placement.maximized = isMaximized();
    // While maximised, geometry() is the enlarged rectangle; normalGeometry() is the one to go
    // back to.
    placement.geometry = placement.maximized ? normalGeometry() : geometry();
    if (const QScreen *current = screen())
        placement.screen = current->name();
    m_settings->setWindowPlacement(windowplacement::encode(placement));
}

void DexaroApp::closeEvent(QCloseEvent *event)
{
    savePlacement();
    QMainWindow::closeEvent(event);
}

void DexaroApp::openSettings()
{
    if (m_settingsOpen)
        return;
    const SettingsDialogFactory &factory = settingsDialogFactory();
    if (!factory)
        return;
    // Raised before the factory runs, so a request arriving while the dialog is being built stops
    // at the guard above. The throwing and null paths must lower it again, or the settings could
    // not be opened any more.
    m_settingsOpen = true;
    QDialog *dialog = nullptr;
    try {
        dialog = factory(*m_menu, *m_settings, this);
    } catch (...) {
        m_settingsOpen = false;
        throw;
    }
    if (!dialog) {
        m_settingsOpen = false;
        return;
    }
    m_settingsDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this] { m_settingsOpen = false; });
    // Covers a dialog that is deleted without finishing.
    connect(dialog, &QObject::destroyed, this, [this] { m_settingsOpen = false; });
    dialog->open();
}

} // namespace dexaro
