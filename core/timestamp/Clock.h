#pragma once

#include <QDateTime>

#include <functional>

namespace dexaro {

// Where time-dependent code reads "now": the system clock in the product, a
// fixed time in tests.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

} // namespace dexaro
