#pragma once

#include <QString>

class QIODevice;

namespace dexaro {

// Reads UTF-8 text from `device` to its end, decoding piece by piece straight
// into one buffer, so the bytes and the text of a large file are never both
// whole in memory. `expectedBytes` (the file's size, or 0 when unknown) sizes
// the buffer up front; more data than expected is still read whole.
// Decoded as Utf8Decoder does, so the text never depends on how the device
// splits its reads: malformed bytes and an incomplete sequence at the very end
// become U+FFFD, and a byte order mark is kept as U+FEFF for the tool to judge.
QString readUtf8(QIODevice &device, qint64 expectedBytes = 0);

} // namespace dexaro
