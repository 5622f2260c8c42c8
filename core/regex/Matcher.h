#pragma once

#include "core/regex/Program.h"

#include <QStringView>

#include <vector>

namespace dexaro {
class RegexStopFlag;
}

namespace dexaro::ecma {

enum class MatcherChoice {
    automatic,    // backtracking, handing over to the linear matcher when it runs long
    backtracking, // backtracking only
    linear,       // the linear matcher when the program has one
};

// Finds the first match starting at or after `start`. On success `captures`
// holds start/end pairs for the whole match and every group (-1 when unset).
// `usedLinear` (optional) tells whether the linear matcher gave the answer.
bool findMatch(const Program &program, QStringView text, qsizetype start, std::vector<qsizetype> &captures,
               const RegexStopFlag *stop, MatcherChoice choice = MatcherChoice::automatic,
               bool *usedLinear = nullptr);

} // namespace dexaro::ecma
