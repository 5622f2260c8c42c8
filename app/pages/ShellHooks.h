#pragma once

#include "app/tools/Tool.h"

#include <functional>

class QDialog;
class QWidget;

namespace dexaro {

class AppSettings;
class MenuSettings;
class SavedInputs;
class ToolFields;

// Builds the actions at the right of a tool's header (the saved-input buttons).
// `compact` is true when the header is narrow. Until one is registered the
// header shows no actions.
using HeaderActionsFactory = std::function<QWidget *(Tool tool, ToolFields *fields, SavedInputs *saved,
                                                     bool compact, QWidget *parent)>;
void setHeaderActionsFactory(HeaderActionsFactory factory);
const HeaderActionsFactory &headerActionsFactory();

// Builds the settings dialog. Until one is registered, opening the settings
// does nothing.
using SettingsDialogFactory =
    std::function<QDialog *(MenuSettings &menu, AppSettings &settings, QWidget *parent)>;
void setSettingsDialogFactory(SettingsDialogFactory factory);
const SettingsDialogFactory &settingsDialogFactory();

// Registers a factory from a static object in the file that defines it.
struct HeaderActionsRegistration
{
    explicit HeaderActionsRegistration(HeaderActionsFactory factory)
    {
        setHeaderActionsFactory(std::move(factory));
    }
};
struct SettingsDialogRegistration
{
    explicit SettingsDialogRegistration(SettingsDialogFactory factory)
    {
        setSettingsDialogFactory(std::move(factory));
    }
};

} // namespace dexaro
