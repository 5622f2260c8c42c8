#include "core/regex_tools/PatternError.h"

#include "core/regex_tools/PatternTokens.h"
#include "core/regex_tools/RegexEngine.h"

#include <QSet>

namespace dexaro {
namespace {

qsizetype codePoints(const QString &text, qsizetype end)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < end; ++i) {
        ++count;
        if (text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

// The innermost bracket of this kind left open at the end.
std::optional<qsizetype> lastUnclosed(const QString &pattern, const PatternTokens &tokens, QChar bracket)
{
    std::optional<qsizetype> found;
    for (const PatternBracket &pair : tokens.brackets()) {
        if (pair.close < 0 && pair.open >= 0 && pattern.at(pair.open) == bracket)
            found = std::max(found.value_or(-1), pair.open);
    }
    return found;
}

std::optional<qsizetype> firstUnopened(const QString &pattern, const PatternTokens &tokens)
{
    std::optional<qsizetype> found;
    for (const PatternBracket &pair : tokens.brackets()) {
        if (pair.open < 0 && pattern.at(pair.close) == QLatin1Char(')'))
            found = std::min(found.value_or(pattern.size()), pair.close);
    }
    return found;
}

std::optional<qsizetype> repeatedName(const PatternTokens &tokens)
{
    QSet<QString> seen;
    for (const PatternName &capture : tokens.captures()) {
        if (capture.name.isEmpty())
            continue;
        if (seen.contains(capture.name))
            return capture.start;
        seen.insert(capture.name);
    }
    return std::nullopt;
}

std::optional<qsizetype> unknownReference(const PatternTokens &tokens)
{
    QSet<QString> names;
    for (const PatternName &capture : tokens.captures())
        names.insert(capture.name);
    for (const PatternName &reference : tokens.namedReferences()) {
        if (!names.contains(reference.name))
            return reference.start;
    }
    return std::nullopt;
}

// The first token whose prefix fails the same way.
std::optional<qsizetype> failingPrefix(const QString &pattern, RegexFlags flags, const PatternTokens &tokens,
                                       const QString &description, QDeadlineTimer deadline)
{
    if (pattern.size() > PatternError::prefixSearchLimit)
        return std::nullopt;
    for (const PatternToken &token : tokens.tokens()) {
        if (deadline.hasExpired())
            return std::nullopt;
        try {
            RegexEngine::compile(pattern.left(token.end), flags);
        } catch (const RegexSyntaxError &error) {
            if (PatternError::shortDescription(error.message()) == description)
                return token.start;
        } catch (...) {
        }
    }
    return std::nullopt;
}

std::optional<qsizetype> firstInvalid(const PatternTokens &tokens)
{
    for (const PatternToken &token : tokens.tokens()) {
        if (token.kind == PatternTokenKind::invalid)
            return token.start;
    }
    return std::nullopt;
}

} // namespace

QString PatternError::shortDescription(const QString &message)
{
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    return colon < 0 ? message : message.mid(colon + 2);
}

std::optional<PatternErrorSpot> PatternError::locate(const QString &pattern, RegexFlags flags,
                                                     const QString &message, QDeadlineTimer deadline)
{
    const QString description = shortDescription(message);
    const PatternTokens tokens = PatternTokens::tokenize(pattern, flags.unicode, flags.unicodeSets);
    std::optional<qsizetype> position;
    if (description == QLatin1String("Unterminated group"))
        position = lastUnclosed(pattern, tokens, QLatin1Char('('));
    else if (description == QLatin1String("Unterminated character class"))
        position = lastUnclosed(pattern, tokens, QLatin1Char('['));
    else if (description == QLatin1String("Unmatched ')'"))
        position = firstUnopened(pattern, tokens);
    else if (description == QLatin1String("Duplicate capture group name"))
        position = repeatedName(tokens);
    else if (description == QLatin1String("Invalid named capture referenced"))
        position = unknownReference(tokens);
    if (!position)
        position = failingPrefix(pattern, flags, tokens, description, deadline);
    if (!position)
        position = firstInvalid(tokens);
    if (!position)
        return std::nullopt;
    for (const PatternToken &token : tokens.tokens()) {
        if (token.start == *position)
            return PatternErrorSpot{token.start, token.end, codePoints(pattern, token.start) + 1};
    }
    return std::nullopt;
}

} // namespace dexaro
