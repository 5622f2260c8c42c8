#pragma once

#include <QThreadPool>

namespace dexaro {

// One worker thread for long scans the user does not wait on (counting a
// huge text's characters, searching it), kept apart from the global pool
// and one at a time: Qt splits the large fills of a paint over threads and
// waits for them, and every busy worker on a small machine delays them.
QThreadPool &scanPool();

} // namespace dexaro
