#pragma once

class QWidget;

namespace dexaro {

// Solid instead of translucent surfaces: the user asked for reduced
// transparency (settings in scope of `widget`) or the system for high contrast.
bool solidSurfaces(const QWidget *widget);

// Whether the window itself is translucent with native effects; never on
// the platforms this build targets, so panes always draw their own glass.
constexpr bool glassWindow = false;

} // namespace dexaro
