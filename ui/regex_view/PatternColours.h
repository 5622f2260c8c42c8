#pragma once

#include "core/regex_tools/PatternError.h"
#include "core/regex_tools/RegexRecords.h"

#include <QTextLayout>

#include <optional>

namespace dexaro {

struct Palette;

// The formats of the pattern field: each token in its theme colour, capture
// groups' parentheses in their group tints (as in the test text), the
// bracket pair at the cursor marked, and a syntax error underlined.
QList<QTextLayout::FormatRange> patternFormats(const QString &pattern, RegexFlags flags, int cursor,
                                               const std::optional<PatternErrorSpot> &error,
                                               const Palette &palette);

} // namespace dexaro
