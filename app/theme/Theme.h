#pragma once

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"

class QPalette;

namespace dexaro {

// Applies the light or dark palette to the whole application (Fusion style and
// a QPalette built from the palette's roles), publishes it through
// ThemeNotifier, and follows AppSettings::themeMode from then on.
void installTheme(AppSettings &settings);

// Whether `mode` resolves to the dark palette; "system" follows the
// platform's own palette as it was before the theme was installed.
bool isDarkMode(ThemeMode mode);

QPalette toQPalette(const Palette &palette, bool dark);

} // namespace dexaro
