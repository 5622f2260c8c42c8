#pragma once

#include <QString>

namespace dexaro {

// Sizes for people, decimal units: "999 bytes", "1.5 KB", "15 KB", "2.5 MB",
// "1500 GB" (never past GB).
QString byteCount(qint64 n);

} // namespace dexaro
