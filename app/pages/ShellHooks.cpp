/*
 * Keeps one factory of each kind; setting another replaces it, and before the first the getters
 * return an empty std::function, which must be tested before a call.
 */
#include "app/pages/ShellHooks.h"

namespace dexaro {
namespace {

HeaderActionsFactory &headerActions()
{
    // Built on first use, so registration from static objects works in any initialisation order.
    static HeaderActionsFactory factory;
    return factory;
}

SettingsDialogFactory &settingsDialog()
{
    static SettingsDialogFactory factory;
    return factory;
}

} // namespace

void setHeaderActionsFactory(HeaderActionsFactory factory)
{
    headerActions() = std::move(factory);
}
const HeaderActionsFactory &headerActionsFactory()
{
    return headerActions();
}

void setSettingsDialogFactory(SettingsDialogFactory factory)
{
    settingsDialog() = std::move(factory);
}
const SettingsDialogFactory &settingsDialogFactory()
{
    return settingsDialog();
}

} // namespace dexaro
