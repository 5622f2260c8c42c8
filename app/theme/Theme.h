#pragma once

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"

class QPalette;

namespace dexaro {

// How long a switch between the light and dark palettes takes.
constexpr int themeChangeMilliseconds = 200;

// Applies the light or dark palette to the whole application (DexaroStyle over
// Fusion and a QPalette built from the palette's roles), publishes it through
// ThemeNotifier, and follows AppSettings::themeMode and the system's colour
// scheme from then on, animating each change over themeChangeMilliseconds.
void installTheme(AppSettings &settings);

// Whether `mode` resolves to the dark palette; "system" follows the
// system's colour scheme (SystemAppearance).
bool isDarkMode(ThemeMode mode);

QPalette toQPalette(const Palette &palette, bool dark);

// The application palette plus the class palettes of pop-ups and dialogs.
void applyApplicationPalette(const Palette &palette, bool dark);

} // namespace dexaro
