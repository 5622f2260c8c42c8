#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace dexaro {

// Decodes well-formed UTF-8 (a leading byte-order mark is kept as U+FEFF).
// Returns nothing for any malformed, overlong or surrogate sequence.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);

} // namespace dexaro
