/*
 * Answers whether a word is in a fixed, sorted table of upper-case SQL words. The formatter uses
 * the answer to choose letter case and spacing, the highlighter to choose a span kind. Nothing
 * here changes at run time, so a lookup depends on its argument alone.
 */
#include "core/sql/SqlKeywords.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

namespace dexaro::sql {
namespace {

using namespace Qt::Literals::StringLiterals;

// Sorted, so a word is found by binary search without allocating.
constexpr QLatin1StringView keywords[] = {
    "ADD"_L1,      "ALL"_L1,       "ALTER"_L1,       "AND"_L1,       "ANY"_L1,        "AS"_L1,
    "ASC"_L1,      "BEGIN"_L1,     "BETWEEN"_L1,     "BY"_L1,        "CASE"_L1,       "CAST"_L1,
    "CHECK"_L1,    "COLUMN"_L1,    "COMMIT"_L1,      "CONFLICT"_L1,  "CONSTRAINT"_L1, "CREATE"_L1,
    "CROSS"_L1,    "CURRENT"_L1,   "DATABASE"_L1,    "DEFAULT"_L1,   "DELETE"_L1,     "DESC"_L1,
    "DISTINCT"_L1, "DO"_L1,        "DROP"_L1,        "ELSE"_L1,      "END"_L1,        "EXCEPT"_L1,
    "EXISTS"_L1,   "FETCH"_L1,     "FILTER"_L1,      "FIRST"_L1,     "FOLLOWING"_L1,  "FOR"_L1,
    "FOREIGN"_L1,  "FROM"_L1,      "FULL"_L1,        "GROUP"_L1,     "HAVING"_L1,     "IF"_L1,
    "ILIKE"_L1,    "IN"_L1,        "INDEX"_L1,       "INNER"_L1,     "INSERT"_L1,     "INTERSECT"_L1,
    "INTO"_L1,     "IS"_L1,        "JOIN"_L1,        "KEY"_L1,       "LAST"_L1,       "LATERAL"_L1,
    "LEFT"_L1,     "LIKE"_L1,      "LIMIT"_L1,       "NATURAL"_L1,   "NEXT"_L1,       "NOT"_L1,
    "NULL"_L1,     "NULLS"_L1,     "OFFSET"_L1,      "ON"_L1,        "ONLY"_L1,       "OR"_L1,
    "ORDER"_L1,    "OUTER"_L1,     "OVER"_L1,        "PARTITION"_L1, "PRECEDING"_L1,  "PRIMARY"_L1,
    "RANGE"_L1,    "RECURSIVE"_L1, "REFERENCES"_L1,  "RETURNING"_L1, "RIGHT"_L1,      "ROLLBACK"_L1,
    "ROW"_L1,      "ROWS"_L1,      "SELECT"_L1,      "SET"_L1,       "SOME"_L1,       "TABLE"_L1,
    "THEN"_L1,     "TO"_L1,        "TRANSACTION"_L1, "TRUNCATE"_L1,  "UNBOUNDED"_L1,  "UNION"_L1,
    "UNIQUE"_L1,   "UPDATE"_L1,    "USING"_L1,       "VALUES"_L1,    "VIEW"_L1,       "WHEN"_L1,
    "WHERE"_L1,    "WINDOW"_L1,    "WITH"_L1};

// Stops the build when an entry is added or dropped without updating the count. It does not check
// the order, which a new entry must keep.
static_assert(std::size(keywords) == 99);

} // namespace

// The comparison is case-sensitive, so "select" is not found; callers upper-case the word first.
// An empty word gives false.
bool isKeyword(QStringView upperWord)
{
    // Finds the first entry not less than the word. "INT" lands on "INTERSECT", so the equality
    // test below is still needed; a word after "WITH" lands on the end.
    const auto found = std::lower_bound(
        std::begin(keywords), std::end(keywords), upperWord,
        [](QLatin1StringView entry, QStringView word) { return QStringView(word).compare(entry) > 0; });
    return found != std::end(keywords) && upperWord.compare(*found) == 0;
}

} // namespace dexaro::sql
