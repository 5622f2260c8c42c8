/*
 * Loads the settings, the menu and the saved inputs from one preferences store and packs the
 * finished models for the caller. A damaged preferences file adds a sentence for the user.
 */
#include "app/main/Startup.h"

#include "app/menu/MenuSettings.h"
#include "app/prefs/PreferencesStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"

namespace dexaro {

// An empty `keptAs` means that no copy was kept, which selects the first message.
QString damagedPreferencesNotice(const QString &keptAs)
{
    if (keptAs.isEmpty())
        return QStringLiteral("The preferences file is damaged and could not be moved aside, so settings "
                              "and saved inputs are kept only until Dexaro closes.");
    return QStringLiteral("The preferences file was damaged, so the default settings are in use. "
                          "The damaged file was kept as “%1”.")
        .arg(keptAs);
}

LoadedModels loadModels(PreferencesStore *prefs)
{
    // All three loads are started before the first result() blocks; asking for each result
    // straight away would run them one after another.
    QFuture<AppSettings::Loaded> settings = AppSettings::load(prefs);
    QFuture<MenuSettings::Loaded> menu = MenuSettings::load(prefs);
    QFuture<SavedInputs::Loaded> saved = SavedInputs::load(prefs);

    // The loads catch their own failures, so the results are always there.
    const AppSettings::Loaded s = settings.result();
    const MenuSettings::Loaded m = menu.result();
    const SavedInputs::Loaded i = saved.result();

    LoadedModels models;
    models.settings = std::make_unique<AppSettings>(s.values, s.prefs);
    models.menu = std::make_unique<MenuSettings>(m.order, m.hidden, m.prefs);
    models.saved = std::make_unique<SavedInputs>(i.content, i.lists, i.prefs);
    models.settings->repairAtNextWrite(s.malformed);
    if (prefs) {
        // Asked only after the loads have finished, since the store is opened during loading.
        if (const auto damage = prefs->damage())
            models.notice = damagedPreferencesNotice(damage->keptAs);
    }
    return models;
}

} // namespace dexaro
