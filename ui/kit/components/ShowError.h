#pragma once

#include <QString>

class QWidget;

namespace dexaro {

inline constexpr int errorMessageMs = 4000;

// Shows `message` for four seconds in a bar at the bottom of the window that
// holds `context`. Does nothing when `context` is not on screen.
void showError(QWidget *context, const QString &message);

} // namespace dexaro
