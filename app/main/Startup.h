#pragma once

#include <QString>

#include <memory>

namespace dexaro {

class AppSettings;
class MenuSettings;
class PreferencesStore;
class SavedInputs;

struct LoadedModels
{
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<MenuSettings> menu;
    std::unique_ptr<SavedInputs> saved;
    // What the user must be told once the window shows, or empty: the
    // preferences file was damaged and where the damaged copy was kept.
    QString notice;
};

// The sentence for the user about preferences that could not be used.
QString damagedPreferencesNotice(const QString &keptAs);

// Loads the three models at the same time and waits for all of them. None
// fails: a model that cannot be read runs on defaults and is not persisted.
LoadedModels loadModels(PreferencesStore *prefs);

} // namespace dexaro
