#pragma once

#include <QList>
#include <QString>

namespace dexaro::sql {

enum class Kind { word, number, quoted, lineComment, blockComment, open, close, comma, semicolon, dot, op };

struct Token
{
    Kind kind;
    QString text;                // exact source text, quotes and comment delimiters included
    bool afterSpace;             // white space stood between the previous token and this one
    QString upper;               // text in upper case
    bool afterLineBreak = false; // a line feed or carriage return stood before it

    bool is(Kind k) const { return kind == k; }
};

// Splits SQL into tokens in input order; never fails. A backslash escapes
// the next character inside '…' unless that reading leaves a quote open where
// the standard reading (quotes doubled only) does not.
QList<Token> tokenize(const QString &sql);

} // namespace dexaro::sql
