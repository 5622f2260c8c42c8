#pragma once

#include <QString>

class QIODevice;

namespace dexaro {

// Reads UTF-8 text from `device` to its end, decoding piece by piece straight
// into one buffer, so the bytes and the text of a large file are never both
// whole in memory. `expectedBytes` (the file's size, or 0 when unknown) sizes
// the buffer up front; more data than expected is still read whole.
// Malformed bytes, and an incomplete sequence at the very end, become U+FFFD;
// a byte order mark at the start is dropped.
QString readUtf8(QIODevice &device, qint64 expectedBytes = 0);

} // namespace dexaro
