/*
 * Turns a JavaScript pattern into a compiled program and runs it over UTF-16 text. compile()
 * parses the pattern, lowers the result to a program and keeps it behind a shared pointer to
 * const, so copies of a regex share one program. exec() runs that program and turns the flat
 * capture offsets into spans, which captured() later cuts out of the text. exec() and the group
 * queries dereference the program unchecked, so the regex must come from compile().
 */
#include "core/regex/EcmaRegex.h"

#include "core/regex/Matcher.h"
#include "core/regex/Parser.h"
#include "core/regex/Program.h"

namespace dexaro {
namespace {

QString flagLetters(EcmaRegex::Flags flags)
{
    QString letters;
    if (flags.ignoreCase)
        letters += QLatin1Char('i');
    if (flags.multiline)
        letters += QLatin1Char('m');
    if (flags.dotAll)
        letters += QLatin1Char('s');
    if (flags.unicode)
        letters += QLatin1Char('u');
    if (flags.unicodeSets)
        letters += QLatin1Char('v');
    return letters;
}

} // namespace

RegexSyntaxError::RegexSyntaxError(const QString &description, qsizetype offset)
    : ToolException(QStringLiteral("Invalid regular expression: ") + description)
    , m_description(description)
    , m_offset(offset)
{}

QString RegexMatch::captured(QStringView text, int index) const
{
    // Spans hold offsets, not text, so the caller must pass the text that was searched. at()
    // throws for an index past the last group, and for a negative one, which the cast makes huge.
    const RegexSpan &span = spans.at(static_cast<size_t>(index));
    if (!span.matched())
        return QString();
    const QString result = text.mid(span.start, span.end - span.start).toString();
    // A group that matched nothing, such as span 3 to 3, must give an empty but non-null string,
    // because null means it took no part.
    return result.isNull() ? QStringLiteral("") : result;
}

EcmaRegex EcmaRegex::compile(const QString &pattern, Flags flags)
{
    EcmaRegex regex;
    regex.m_pattern = pattern;
    regex.m_flags = flags;
    try {
        // Thrown inside the try so that it leaves as RegexSyntaxError, like the parser's own
        // errors.
        if (flags.unicode && flags.unicodeSets)
            throw ecma::SyntaxError{QStringLiteral("Invalid flags")};
        ecma::Pattern parsed = ecma::parsePattern(pattern, flags.unicode, flags.ignoreCase, flags.unicodeSets,
                                                  flags.multiline, flags.dotAll);
        regex.m_program = std::make_shared<const ecma::Program>(
            ecma::compileProgram(std::move(parsed), flags.ignoreCase, flags.multiline, flags.dotAll,
                                 flags.unicode || flags.unicodeSets));
    } catch (const ecma::SyntaxError &error) {
        // The three-argument arg() substitutes in one pass, so a "%2" inside the pattern stays as
        // it is.
        throw RegexSyntaxError(
            QStringLiteral("/%1/%2: %3").arg(pattern, flagLetters(flags), error.description), error.offset);
    }
    return regex;
}

std::optional<RegexMatch> EcmaRegex::exec(QStringView text, qsizetype start, const RegexStopFlag *stop) const
{
    return exec(text, start, stop, RegexMatcher::automatic);
}

std::optional<RegexMatch> EcmaRegex::exec(QStringView text, qsizetype start, const RegexStopFlag *stop,
                                          RegexMatcher choice, RegexMatcher *used) const
{
    // Reused by every search on this thread: listing many short matches
    // should not pay an allocation for each.
    thread_local std::vector<qsizetype> captures;
    const ecma::MatcherChoice matcher = choice == RegexMatcher::backtracking
                                            ? ecma::MatcherChoice::backtracking
                                        : choice == RegexMatcher::linear ? ecma::MatcherChoice::linear
                                                                         : ecma::MatcherChoice::automatic;
    bool usedLinear = false;
    const bool found = ecma::findMatch(*m_program, text, start, captures, stop, matcher, &usedLinear);
    if (used)
        *used = usedLinear ? RegexMatcher::linear : RegexMatcher::backtracking;
    if (!found)
        return std::nullopt;
    RegexMatch match;
    match.spans.resize(captures.size() / 2);
    for (size_t i = 0; i < match.spans.size(); ++i) {
        // Offsets come in pairs: 0 and 1 for the whole match, 2 and 3 for group 1. A pair with
        // either half negative keeps the default span of -1, -1.
        if (captures[2 * i] >= 0 && captures[2 * i + 1] >= 0)
            match.spans[i] = {captures[2 * i], captures[2 * i + 1]};
    }
    return match;
}

qsizetype EcmaRegex::advance(QStringView text, qsizetype index) const
{
    // At the last unit this returns the text size, and at the end one more, so a search loop can
    // tell that it is done.
    if ((m_flags.unicode || m_flags.unicodeSets) && index + 1 < text.size() &&
        text.at(index).isHighSurrogate() && text.at(index + 1).isLowSurrogate())
        return index + 2;
    return index + 1;
}

bool EcmaRegex::hasLinearMatcher() const
{
    return m_program->linear.has_value();
}

int EcmaRegex::captureCount() const
{
    return m_program->captureCount;
}

QStringList EcmaRegex::groupNames() const
{
    QStringList names;
    for (const QString &name : m_program->names)
        names.append(name);
    return names;
}

int EcmaRegex::groupNumber(const QString &name) const
{
    // Unnamed groups are stored as empty strings, so an empty name would otherwise find the first
    // of them.
    if (name.isEmpty())
        return -1;
    for (size_t i = 1; i < m_program->names.size(); ++i)
        if (m_program->names[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool EcmaRegex::hasNamedGroups() const
{
    for (const QString &name : m_program->names)
        if (!name.isEmpty())
            return true;
    return false;
}

} // namespace dexaro
