#pragma once

#include "core/json/JsonComments.h"

#include <QString>

namespace dexaro {

// The validator's verdict on a JSON text: "Valid JSON · array of 3 items",
// "Valid JSON · object with 1,234 keys" or "Valid JSON". Throws
// JsonParseException when the text is not valid.
QString jsonVerdict(const QString &text, JsonDialect dialect = JsonDialect::strict);

} // namespace dexaro
