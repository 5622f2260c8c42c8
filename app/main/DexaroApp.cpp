#include "app/main/DexaroApp.h"

#include "app/main/WindowShortcuts.h"
#include "app/menu/MenuSettings.h"
#include "app/pages/ShellHooks.h"
#include "app/settings/AppSettings.h"
#include "app/shell/Shell.h"
#include "app/theme/Backdrop.h"
#include "app/theme/Theme.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QVBoxLayout>

namespace dexaro {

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
    qApp->installEventFilter(m_shortcuts);
}

DexaroApp::~DexaroApp()
{
    qApp->removeEventFilter(m_shortcuts);
    // Dialogs still open are deleted with the window's children, when this is
    // no longer a DexaroApp: their handlers must not write its members then.
    for (QDialog *dialog : findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        dialog->disconnect(this);
}

void DexaroApp::openSettings()
{
    if (m_settingsOpen)
        return;
    const SettingsDialogFactory &factory = settingsDialogFactory();
    if (!factory)
        return;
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
    connect(dialog, &QObject::destroyed, this, [this] { m_settingsOpen = false; });
    dialog->open();
}

} // namespace dexaro
