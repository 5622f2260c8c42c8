#pragma once

#include "core/encoding/UrlTools.h"

#include <QByteArrayView>
#include <QString>

namespace dexaro::cli {

// Percent-encodes bytes as given: well-formed UTF-8 exactly as UrlTools does,
// and every byte that is not part of a well-formed sequence as its own %XX,
// so a file in another encoding is encoded faithfully instead of as U+FFFD.
QString percentEncodeBytes(QByteArrayView bytes, UrlScope scope);

} // namespace dexaro::cli
