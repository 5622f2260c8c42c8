#pragma once

#include <QList>
#include <QString>

namespace dexaro {

// Highlight spans for SQL: triples (start, end exclusive, kind) in UTF-16 code
// units, ascending and never overlapping. Kinds: 0 names (quoted identifiers,
// function names), 1 strings, 2 numbers, 3 keywords, 4 comments.
class SqlSyntax
{
public:
    static QList<int> tokenize(const QString &text);
};

} // namespace dexaro
