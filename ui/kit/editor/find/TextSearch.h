#pragma once

#include "ui/kit/editor/HighlightController.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace dexaro {

class RegexStopFlag;

// What the find bar looks for.
struct SearchQuery
{
    QString pattern;
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false; // ECMAScript syntax, multi-line: ^ and $ match at line breaks

    bool operator==(const SearchQuery &) const = default;
};

struct SearchResult
{
    QList<HighlightRange> matches; // in text order, none empty, none overlapping
    bool truncated = false;        // more matches exist than were kept
    QString error;                 // why the pattern cannot be used; empty when it can
};

// Finding and replacing in an editor's text: plain text (optionally case
// sensitive, optionally whole words) or regular expressions through the
// app's own ECMAScript engine. Pure functions, safe on worker threads.
class TextSearch
{
public:
    // Searching stops after this many matches (the count shows "N+").
    static constexpr qsizetype matchCap = 100000;

    // Every match of `query` in `text`. Throws RegexStopped when `stop` is
    // raised while it runs.
    static SearchResult findAll(QStringView text, const SearchQuery &query,
                                const RegexStopFlag *stop = nullptr, qsizetype cap = matchCap);

    // What `match` (a match of `query` in `text`) becomes: `replacement`
    // as typed, or for a regular expression with $1, $<name>, $& and $$
    // expanded as JavaScript does.
    static QString replacementFor(QStringView text, HighlightRange match, const SearchQuery &query,
                                  const QString &replacement);

    // The text of [first match start, last match end) with every match
    // replaced, so that a replace-all is one edit of the document.
    static QString replaceSpan(QStringView text, const QList<HighlightRange> &matches,
                               const SearchQuery &query, const QString &replacement);

    // Letters, digits, marks and '_' make up words.
    static bool isWordUnit(QChar c);
};

} // namespace dexaro
