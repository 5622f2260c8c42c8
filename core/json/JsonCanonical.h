#pragma once

#include "core/json/JsonValue.h"

#include <QString>

namespace dexaro::json {

// The value of a number's text in one spelling: sign, significant digits
// without leading or trailing zeros, "e" and the exponent. 1, 1.0 and 0.1e1
// all give "1e0"; every zero gives "0". Texts that are not JSON numbers are
// returned unchanged.
QString canonicalNumber(QStringView text);

// An order-insensitive text of a value: object keys sorted (last duplicate
// wins), array items sorted by their canonical texts, numbers canonical.
QString canonicalText(const JsonValue &value);

} // namespace dexaro::json
