#pragma once

#include "core/regex/Program.h"

#include <QStringView>

#include <vector>

namespace dexaro {
class RegexStopFlag;
}

namespace dexaro::ecma {

// Finds the first match starting at or after `start`. On success `captures`
// holds start/end pairs for the whole match and every group (-1 when unset).
bool findMatch(const Program &program, QStringView text, qsizetype start, std::vector<qsizetype> &captures,
               const RegexStopFlag *stop);

} // namespace dexaro::ecma
