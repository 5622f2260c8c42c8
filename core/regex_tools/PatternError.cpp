/*
 * Turns a compile error for a pattern into the token to point at. The message is cut down to its
 * short description; for the descriptions known here, the brackets or group names from the
 * tokenizer give the position directly. If that yields nothing, ever shorter prefixes of the
 * pattern are compiled until one no longer fails the same way, and the last resort is the first
 * token marked invalid. The position found must be the start of a token, whose bounds are then
 * returned with a one-based column counted in code points.
 */
#include "core/regex_tools/PatternError.h"

#include "core/regex_tools/PatternTokens.h"
#include "core/regex_tools/RegexEngine.h"

#include <QSet>

#include <algorithm>

namespace dexaro {
namespace {

qsizetype codePoints(const QString &text, qsizetype end)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < end; ++i) {
        ++count;
        // A pair counts once, and a lone surrogate counts as one code point. If `end` splits a
        // pair, its first half still counts.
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
        // A negative `close` marks a bracket that was never closed. The largest opening position
        // wins, whatever order the brackets are listed in: "(a(b" gives 2.
        if (pair.close < 0 && pair.open >= 0 && pattern.at(pair.open) == bracket)
            found = std::max(found.value_or(-1), pair.open);
    }
    return found;
}

std::optional<qsizetype> firstUnopened(const QString &pattern, const PatternTokens &tokens)
{
    std::optional<qsizetype> found;
    for (const PatternBracket &pair : tokens.brackets()) {
        // A negative `open` marks a closing bracket without a partner. The smallest position wins,
        // so "a)b)" gives 1; pattern.size() serves as a start value above every index.
        if (pair.open < 0 && pattern.at(pair.close) == QLatin1Char(')'))
            found = std::min(found.value_or(pattern.size()), pair.close);
    }
    return found;
}

std::optional<qsizetype> repeatedName(const PatternTokens &tokens)
{
    QSet<QString> seen;
    for (const PatternName &capture : tokens.captures()) {
        // Captures without a name are skipped, or a second unnamed one would count as a repeat.
        if (capture.name.isEmpty())
            continue;
        // Reports the second use of the name, not the first.
        if (seen.contains(capture.name))
            return capture.start;
        seen.insert(capture.name);
    }
    return std::nullopt;
}

std::optional<qsizetype> unknownReference(const PatternTokens &tokens)
{
    // All names are collected before any reference is checked, since a reference may stand before
    // its group.
    QSet<QString> names;
    for (const PatternName &capture : tokens.captures())
        names.insert(capture.name);
    for (const PatternName &reference : tokens.namedReferences()) {
        if (!names.contains(reference.name))
            return reference.start;
    }
    return std::nullopt;
}

// Whether the pattern cut after token `index` fails with `description`;
// also where its parsing stopped.
bool prefixFails(const QString &pattern, RegexFlags flags, const QList<PatternToken> &tokens, qsizetype index,
                 const QString &description, qsizetype *offset = nullptr)
{
    try {
        // Cuts at a token's end, so the prefix never stops in the middle of a token.
        RegexEngine::compile(pattern.left(tokens.at(index).end), flags);
    } catch (const RegexSyntaxError &error) {
        // Written for any syntax error, even when the description differs. A prefix that compiles
        // leaves it as it was.
        if (offset)
            *offset = error.offset();
        return PatternError::shortDescription(error.message()) == description;
    } catch (...) {
    }
    return false;
}

// The token whose prefix is the shortest to fail the same way. The parser
// reads left to right, so every prefix that holds the offending token fails
// as the whole pattern does, and shorter ones pass or fail otherwise (cut
// groups and classes): walking back stops right after it. The walk starts
// at the token where the parser stopped, so it takes a compile or two
// however long the pattern is.
// `stoppedAt` is where parsing the whole pattern stopped, -1 when not known.
std::optional<qsizetype> failingPrefix(const QString &pattern, RegexFlags flags, const PatternTokens &tokens,
                                       const QString &description, qsizetype stoppedAt,
                                       QDeadlineTimer deadline)
{
    const QList<PatternToken> &all = tokens.tokens();
    if (all.isEmpty())
        return std::nullopt;
    qsizetype found = all.size() - 1; // the whole pattern fails that way
    // Compiled just to learn the offset; the result is not needed.
    if (stoppedAt < 0)
        prefixFails(pattern, flags, all, found, description, &stoppedAt);
    if (stoppedAt >= 0) {
        // Picks the first token that reaches the stopping point. If none does, the index is
        // clamped to the last token.
        const auto token = std::find_if(all.begin(), all.end(),
                                        [stoppedAt](const PatternToken &t) { return t.end >= stoppedAt; });
        const qsizetype candidate = std::min<qsizetype>(token - all.begin(), all.size() - 1);
        // The jump is taken only if that prefix fails with the same description; otherwise the
        // walk starts from the end of the pattern.
        if (candidate < found && prefixFails(pattern, flags, all, candidate, description))
            found = candidate;
    }
    // If the prefix through token 4 fails this way and the one through token 3 does not, token 4
    // is the answer.
    for (qsizetype i = found - 1; i >= 0; --i) {
        // Gives up without the token reached so far, which may still lie after the real one;
        // locate() then tries the first invalid token.
        if (deadline.hasExpired())
            return std::nullopt;
        if (!prefixFails(pattern, flags, all, i, description))
            break;
        found = i;
    }
    return all.at(found).start;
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
    // Takes the last ": " because the pattern quoted in a message may contain one too: "Invalid
    // regular expression: /a: (/: Unterminated group" gives "Unterminated group".
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    return colon < 0 ? message : message.mid(colon + 2);
}

std::optional<PatternErrorSpot> PatternError::locate(const QString &pattern, RegexFlags flags,
                                                     const RegexSyntaxError &error, QDeadlineTimer deadline)
{
    return locate(pattern, flags, error.message(), error.offset(), deadline);
}

std::optional<PatternErrorSpot> PatternError::locate(const QString &pattern, RegexFlags flags,
                                                     const QString &message, QDeadlineTimer deadline)
{
    // The message alone carries no offset; -1 makes failingPrefix find it with one extra compile.
    return locate(pattern, flags, message, -1, deadline);
}

std::optional<PatternErrorSpot> PatternError::locate(const QString &pattern, RegexFlags flags,
                                                     const QString &message, qsizetype stoppedAt,
                                                     QDeadlineTimer deadline)
{
    const QString description = shortDescription(message);
    // The flags have to be those of the failed compile, as they change how the pattern splits into
    // tokens.
    const PatternTokens tokens = PatternTokens::tokenize(pattern, flags.unicode, flags.unicodeSets);
    std::optional<qsizetype> position;
    // The texts must equal the engine's descriptions exactly; any other wording goes to the prefix
    // search.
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
    // Also reached when a description was recognized but its lookup found nothing.
    if (!position)
        position = failingPrefix(pattern, flags, tokens, description, stoppedAt, deadline);
    if (!position)
        position = firstInvalid(tokens);
    if (!position)
        return std::nullopt;
    for (const PatternToken &token : tokens.tokens()) {
        // The column differs from the index after a surrogate pair: an emoji followed by ')' puts
        // the bracket at index 2 but in column 2 as well, since one code point precedes it and
        // counting starts at 1; after two emoji it is index 4 and column 3.
        if (token.start == *position)
            return PatternErrorSpot{token.start, token.end, codePoints(pattern, token.start) + 1};
    }
    return std::nullopt;
}

} // namespace dexaro
