#pragma once

#include "core/timestamp/Clock.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QWidget;

namespace dexaro {

// Opens the date-and-time dialog over `parent` without blocking. `done` gets
// the chosen local date-time, or nothing when the dialog was cancelled or
// dismissed. Returns the dialog, which deletes itself when closed.
QWidget *showDateTimePicker(QWidget *parent, const QDateTime &initial,
                            std::function<void(std::optional<QDateTime>)> done, Clock clock = systemClock());

} // namespace dexaro
