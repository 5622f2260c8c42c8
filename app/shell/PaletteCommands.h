#pragma once

#include "app/shell/PaletteCommand.h"
#include "app/tools/Tool.h"

#include <functional>

class QWidget;

namespace dexaro {

class AppSettings;
class Shell;

namespace palette {

// What the window offers besides its tools.
struct WindowActions
{
    std::function<void()> openSettings;
};

// Every tool, the actions of every page, and the window's own actions.
QList<PaletteCommand> commands(Shell &shell, AppSettings &settings, const WindowActions &window);

// The labels of what a user can press on the page: its buttons and the
// choices of its segmented controls, in the order they appear.
QStringList buttonLabels(QWidget *page);

// Actions of pages not built yet, so the palette lists them from the start.
QStringList knownActions(Tool tool);

} // namespace palette
} // namespace dexaro
