#pragma once

#include "core/errors/ToolException.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace dexaro {

namespace ecma {
struct Program;
}

// A syntax error of a pattern. The message reads like JavaScript's:
// "Invalid regular expression: /(/: Unterminated group"; description()
// is the part after "Invalid regular expression: ".
class RegexSyntaxError : public ToolException
{
public:
    explicit RegexSyntaxError(const QString &description, qsizetype offset = -1);
    const QString &description() const { return m_description; }
    // UTF-16 offset in the pattern where parsing stopped, or -1.
    qsizetype offset() const { return m_offset; }

private:
    QString m_description;
    qsizetype m_offset;
};

// Thrown by exec() when its stop flag was raised or its deadline passed.
class RegexStopped : public std::exception
{
public:
    const char *what() const noexcept override { return "Regular expression evaluation stopped."; }
};

// Lets another thread (or a deadline) stop a running match.
class RegexStopFlag
{
public:
    RegexStopFlag() = default;
    explicit RegexStopFlag(QDeadlineTimer deadline)
        : m_deadline(deadline)
    {}

    void request() { m_requested.store(true, std::memory_order_relaxed); }
    bool shouldStop() const { return m_requested.load(std::memory_order_relaxed) || m_deadline.hasExpired(); }

private:
    std::atomic_bool m_requested{false};
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
};

struct RegexSpan
{
    qsizetype start = -1; // -1: the group did not take part in the match
    qsizetype end = -1;

    bool matched() const { return start >= 0; }
    bool operator==(const RegexSpan &) const = default;
};

struct RegexMatch
{
    std::vector<RegexSpan> spans; // [0] is the whole match, then groups 1..n

    qsizetype start() const { return spans.front().start; }
    qsizetype end() const { return spans.front().end; }
    // The text of group `index` (0: the whole match); a null string when the
    // group did not take part.
    QString captured(QStringView text, int index) const;
};

// The two matchers behind EcmaRegex::exec(). Backtracking is JavaScript's own
// model and the only one that can run back references and lookarounds. The
// linear-time matcher gives the same matches and captures in time
// proportional to the text for every other pattern; exec() hands a search
// over to it when backtracking has spent more than a budget linear in the
// text, so such patterns never run away.
enum class RegexMatcher { automatic, backtracking, linear };

// A compiled ECMAScript (ECMA-262) regular expression: JavaScript's syntax
// and matching rules, UTF-16 offsets. Immutable and safe to share between
// threads; each exec() call keeps its own state.
class EcmaRegex
{
public:
    struct Flags
    {
        bool ignoreCase = false;
        bool multiline = false;
        bool dotAll = false;
        bool unicode = false;
        bool unicodeSets = false; // v: Unicode mode with set operations in classes; excludes unicode
    };

    // Throws RegexSyntaxError for a pattern JavaScript would reject.
    static EcmaRegex compile(const QString &pattern, Flags flags);

    // The first match that starts at or after `start`, or nothing. Throws
    // RegexStopped when `stop` asks to stop, and ToolException when the
    // text needs more backtracking memory than is allowed.
    std::optional<RegexMatch> exec(QStringView text, qsizetype start,
                                   const RegexStopFlag *stop = nullptr) const;
    // The same with a choice of matcher (linear falls back to backtracking
    // when hasLinearMatcher() is false); `used` receives the one that gave
    // the answer (backtracking or linear).
    std::optional<RegexMatch> exec(QStringView text, qsizetype start, const RegexStopFlag *stop,
                                   RegexMatcher choice, RegexMatcher *used = nullptr) const;
    // Whether the pattern can run in linear time (no back reference, no
    // lookaround, and counted repeats small enough to write out).
    bool hasLinearMatcher() const;

    // Where the next search starts after an empty match at `index`: one
    // unit further, or past a whole surrogate pair in Unicode mode.
    qsizetype advance(QStringView text, qsizetype index) const;

    int captureCount() const;
    // Group names by number (index 0 unused); empty strings for unnamed groups.
    QStringList groupNames() const;
    // The number of the (first) group called `name`, or -1. Groups in
    // different alternatives may share a name.
    int groupNumber(const QString &name) const;
    bool hasNamedGroups() const;

    const QString &pattern() const { return m_pattern; }
    Flags flags() const { return m_flags; }

private:
    QString m_pattern;
    Flags m_flags;
    std::shared_ptr<const ecma::Program> m_program;
};

} // namespace dexaro
