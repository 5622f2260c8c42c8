/*
 * Combines the app's setting with the system's contrast mode; either one alone suffices.
 */
#include "app/theme/Surfaces.h"

#include "app/settings/AppSettings.h"
#include "app/theme/SystemAppearance.h"

namespace dexaro {

bool solidSurfaces(const QWidget *widget)
{
    return AppSettings::of(widget).reduceTransparency() || systemHighContrast();
}

} // namespace dexaro
