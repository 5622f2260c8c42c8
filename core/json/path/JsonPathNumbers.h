#pragma once

#include <QStringView>

namespace dexaro::jsonpath {

// The double nearest to a JSON number's text; ±infinity or 0 when the
// exponent is beyond a double's range.
double numberValue(QStringView text);

// Unicode scalar values in a string (a surrogate pair counts once).
qsizetype scalarCount(QStringView text);

// Order by Unicode scalar value (UTF-16 order differs above U+FFFF).
int compareByCodePoint(QStringView a, QStringView b);

} // namespace dexaro::jsonpath
