#pragma once

#include <QDateTime>
#include <QString>

namespace dexaro {

// How far away a run is, in whole units rounded down: "in 30 s", "in 12 min",
// "in 1 h 30 min", "in 3 days" (from 48 hours on).
QString cronTimeUntil(const QDateTime &run, const QDateTime &now);

} // namespace dexaro
