#pragma once

#include <QString>
#include <QStringView>

namespace dexaro::yamlscalar {

// What an untagged plain scalar means under the YAML 1.2 core schema.
enum class Kind { null, boolean, decimal, octal, hexadecimal, floating, infinity, notANumber, string };

Kind resolve(QStringView plain);

// The JSON number for a scalar of kind decimal, octal, hexadecimal or
// floating: the text itself where JSON allows it, otherwise the same value
// spelled the JSON way ("+1" → "1", "007" → "7", ".5" → "0.5", "1." → "1.0",
// "0x1F" → "31", "0o17" → "15"; any length, never rounded). Empty when a
// hexadecimal or octal number is too long to convert (over 10,000 digits).
QString jsonNumber(QStringView text, Kind kind);

// True for the YAML 1.1 spellings of booleans ("yes", "off", "Y" ...), which
// older readers still take for booleans.
bool isLegacyBoolean(QStringView plain);

} // namespace dexaro::yamlscalar
