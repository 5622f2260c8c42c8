#pragma once

#include "core/charset_tools/CharsetTools.h"

namespace dexaro {

// Which characters the inspector lists.
enum class CharFilter { all, nonAscii, unusual };

namespace charFilters {

QString label(CharFilter filter);
bool accepts(CharFilter filter, const CharInfo &info);
// What the list says when the filter leaves nothing.
QString emptyHint(CharFilter filter);

} // namespace charFilters
} // namespace dexaro
