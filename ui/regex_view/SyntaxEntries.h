#pragma once

#include <QList>
#include <QString>

namespace dexaro {

// One line of the syntax cheat sheet. Choosing a token inserts `insert` and
// selects `selectLength` characters from `selectFrom` inside it (a
// placeholder to type over, or just the cursor between brackets). Choosing a
// flag (`flag` set) toggles that flag instead.
struct SyntaxEntry
{
    QString token;
    QString meaning;
    QString insert;
    int selectFrom = -1; // -1: the cursor goes after the inserted text
    int selectLength = 0;
    QChar flag;
};

struct SyntaxSection
{
    QString title;
    QList<SyntaxEntry> entries;
};

// Every token the engine understands, by subject, with a one-line meaning.
const QList<SyntaxSection> &syntaxSections();

} // namespace dexaro
