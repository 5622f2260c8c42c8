/*
 * Finds the matches of a query and builds the text that replaces them. findAll hands the query to
 * a plain or a regex scanner; both walk the text from left to right, append to one SearchResult
 * and stop at the cap. Replacing works on ranges found earlier: replaceSpan joins the untouched
 * text between them with each replacement. For a regex the pattern runs again at each match to
 * learn its groups, so the text and query must be the ones the ranges came from.
 */
#include "ui/kit/editor/find/TextSearch.h"

#include "core/regex/EcmaRegex.h"
#include "core/regex_tools/RegexEngine.h"

#include <QStringMatcher>

namespace dexaro {
namespace {

EcmaRegex compileQuery(const SearchQuery &query)
{
    EcmaRegex::Flags flags;
    flags.ignoreCase = !query.matchCase;
    flags.multiline = true;
    return EcmaRegex::compile(query.pattern, flags);
}

// Looks only at the two units just outside the match; a text edge counts as a boundary. For "cat"
// in "cat catalog", 0 to 3 passes because a space follows, while 4 to 7 fails because text[7] is
// 'a'.
bool isWholeWord(QStringView text, qsizetype start, qsizetype end)
{
    const bool wordBefore = start > 0 && TextSearch::isWordUnit(text[start - 1]);
    const bool wordAfter = end < text.size() && TextSearch::isWordUnit(text[end]);
    return !wordBefore && !wordAfter;
}

void findPlain(QStringView text, const SearchQuery &query, const RegexStopFlag *stop, qsizetype cap,
               SearchResult &result)
{
    const QStringMatcher matcher(query.pattern, query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    const qsizetype length = query.pattern.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype at = matcher.indexIn(text, from);
        if (at < 0)
            return;
        if (stop && stop->shouldStop())
            throw RegexStopped();
        if (query.wholeWord && !isWholeWord(text, at, at + length)) {
            // Moves on by one unit, not by the pattern's length, since a whole-word match may
            // overlap the rejected one.
            from = at + 1;
            continue;
        }
        // Tested only once a further match is in hand, so a text with exactly `cap` matches is not
        // marked truncated.
        if (result.matches.size() == cap) {
            result.truncated = true;
            return;
        }
        result.matches.append({at, at + length});
        from = at + length;
    }
}

void findRegex(QStringView text, const SearchQuery &query, const RegexStopFlag *stop, qsizetype cap,
               SearchResult &result)
{
    EcmaRegex regex;
    try {
        regex = compileQuery(query);
    } catch (const RegexSyntaxError &error) {
        result.error = error.description();
        return;
    }
    qsizetype from = 0;
    // The end position itself is tried too, as a pattern can match there; such empty matches are
    // then skipped below.
    while (from <= text.size()) {
        const std::optional<RegexMatch> match = regex.exec(text, from, stop);
        if (!match)
            return;
        const qsizetype start = match->start();
        const qsizetype end = match->end();
        // Empty matches cannot be shown or selected; whole words are checked
        // around the match, as in plain mode.
        if (start == end || (query.wholeWord && !isWholeWord(text, start, end))) {
            // Continuing from `end` would find an empty match again without end, so the search
            // restarts one step past the match's start.
            from = regex.advance(text, start);
            continue;
        }
        if (result.matches.size() == cap) {
            result.truncated = true;
            return;
        }
        result.matches.append({start, end});
        from = end;
    }
}

// The replacement of one regex match with its groups filled in; the match
// is found again to learn its groups.
QString expandedReplacement(const EcmaRegex &regex, QStringView text, HighlightRange match,
                            const QString &replacement)
{
    const std::optional<RegexMatch> found = regex.exec(text, match.start);
    // If the pattern no longer gives exactly this range, there are no groups to fill in and the
    // replacement goes in as typed.
    if (!found || found->start() != match.start || found->end() != match.end)
        return replacement;
    RegexMatchInfo info;
    info.start = match.start;
    info.end = match.end;
    info.text = text.mid(match.start, match.end - match.start).toString();
    // Group 0 is the whole match and is already in `info.text`. Groups that took no part still get
    // an entry, so that later groups keep their numbers.
    for (int group = 1; group <= regex.captureCount(); ++group) {
        if (found->spans[size_t(group)].matched())
            info.groups.append(found->captured(text, group));
        else
            info.groups.append(std::nullopt);
    }
    return RegexEngine::expandTemplate(replacement, info, regex.groupNames());
}

} // namespace

bool TextSearch::isWordUnit(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

SearchResult TextSearch::findAll(QStringView text, const SearchQuery &query, const RegexStopFlag *stop,
                                 qsizetype cap)
{
    SearchResult result;
    if (query.pattern.isEmpty())
        return result;
    try {
        if (query.regex)
            findRegex(text, query, stop, cap, result);
        else
            findPlain(text, query, stop, cap, result);
    } catch (const RegexStopped &) {
        // A stop reaches the caller as an exception, with no partial result.
        throw;
    } catch (const ToolException &error) {
        // The engine ran out of backtracking room: keep what was found.
        result.error = error.message();
        result.truncated = true;
    }
    return result;
}

QString TextSearch::replacementFor(QStringView text, HighlightRange match, const SearchQuery &query,
                                   const QString &replacement)
{
    if (!query.regex)
        return replacement;
    // Nothing is caught here, so a regex query must be one that compiles; findAll reports a bad
    // pattern in its result instead.
    return expandedReplacement(compileQuery(query), text, match, replacement);
}

QString TextSearch::replaceSpan(QStringView text, const QList<HighlightRange> &matches,
                                const SearchQuery &query, const QString &replacement)
{
    if (matches.isEmpty())
        return {};
    std::optional<EcmaRegex> regex;
    if (query.regex)
        regex = compileQuery(query);
    QString out;
    // With matches 5 to 8 and 12 to 15, the output is the first replacement, text 8 to 12, then
    // the second; text before 5 and after 15 is left out.
    qsizetype position = matches.front().start;
    for (const HighlightRange &match : matches) {
        out += text.mid(position, match.start - position);
        out += regex ? expandedReplacement(*regex, text, match, replacement) : replacement;
        position = match.end;
    }
    return out;
}

} // namespace dexaro
