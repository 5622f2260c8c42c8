/*
 * Creates the application, the preferences store, the models and the window, then runs the event
 * loop.
 */
#include "app/main/Entry.h"

#include "app/main/DexaroApp.h"
#include "app/main/Startup.h"
#include "app/menu/MenuSettings.h"
#include "app/prefs/PreferencesStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"

#include <QApplication>

namespace dexaro {

int runApplication(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dexaro"));
    QApplication::setOrganizationName(QStringLiteral("Dexaro"));

    // Locals are destroyed in reverse order, so the window goes before the models it points to,
    // and the models before their store.
    PreferencesStore prefs(PreferencesStore::defaultFilePath());
    LoadedModels models = loadModels(&prefs);

    DexaroApp window(models.settings.get(), models.menu.get(), models.saved.get(), Tool::jsonViewer);
    window.resize(1280, 720);
    window.show();
    const int code = QApplication::exec();
    // Closing the window saves its placement, so writes may still be under way here.
    prefs.waitForWrites();
    return code;
}

} // namespace dexaro
