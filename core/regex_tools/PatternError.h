#pragma once

#include "core/regex/EcmaRegex.h"
#include "core/regex_tools/RegexRecords.h"

#include <QDeadlineTimer>
#include <QString>

#include <optional>

namespace dexaro {

// Where a pattern's syntax error lies, for pointing at it.
struct PatternErrorSpot
{
    qsizetype start = 0; // UTF-16 offsets in the pattern
    qsizetype end = 0;
    qsizetype column = 1; // 1-based, in characters (code points)
};

// The engine reports what is wrong with a pattern but not where. The place
// is found here: unbalanced brackets and name errors from the pattern's
// tokens, everything else as the shortest prefix of whole tokens that fails
// with the same description (the parser reads left to right, so that prefix
// ends with the offending token), searched back from the end.
class PatternError
{
public:
    // `message` is the engine's ("Invalid regular expression: /(/: Unterminated group").
    // The prefix search gives up at `deadline` (it runs while the user types).
    static std::optional<PatternErrorSpot> locate(const QString &pattern, RegexFlags flags,
                                                  const QString &message,
                                                  QDeadlineTimer deadline = QDeadlineTimer(searchMs));
    // The same for the error compiling `pattern` raised: where its parsing
    // stopped is known, so the pattern is not compiled again to learn it.
    static std::optional<PatternErrorSpot> locate(const QString &pattern, RegexFlags flags,
                                                  const RegexSyntaxError &error,
                                                  QDeadlineTimer deadline = QDeadlineTimer(searchMs));

    // The short description at the end of an engine message ("Unterminated group").
    static QString shortDescription(const QString &message);

    static constexpr int searchMs = 40;

private:
    static std::optional<PatternErrorSpot> locate(const QString &pattern, RegexFlags flags,
                                                  const QString &message, qsizetype stoppedAt,
                                                  QDeadlineTimer deadline);
};

} // namespace dexaro
