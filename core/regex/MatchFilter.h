#pragma once

#include "core/regex/Program.h"

#include <QStringView>

#include <optional>

namespace dexaro {
class RegexStopFlag;
}

namespace dexaro::ecma {

// Whether any match starts at or after `start`, decided by a lazily built
// deterministic automaton over the program's linear code: a few nanoseconds
// per character, so a text without a match is answered at once. Nothing
// when the automaton grew too large (the caller then runs the linear matcher
// anyway).
std::optional<bool> anyMatchFrom(const Program &program, QStringView text, qsizetype start,
                                 const RegexStopFlag *stop);

} // namespace dexaro::ecma
