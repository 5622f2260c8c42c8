#pragma once

#include "core/regex/Program.h"

#include <QStringView>

#include <vector>

namespace dexaro {
class RegexStopFlag;
}

namespace dexaro::ecma {

// Finds the first match starting at or after `start` with the program's
// linear code (which must exist): time proportional to the text's length
// times the code's size, whatever the pattern. Gives exactly the match and
// captures of findMatch(). `captures` as there.
bool findMatchLinear(const Program &program, QStringView text, qsizetype start,
                     std::vector<qsizetype> &captures, const RegexStopFlag *stop);

} // namespace dexaro::ecma
