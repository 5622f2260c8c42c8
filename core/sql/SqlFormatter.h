#pragma once

#include <QString>

namespace dexaro {

// Re-lays out SQL text: keywords in upper case, each major clause on its own
// line, list items and AND/OR conditions broken onto indented lines. It is not
// a parser: any text gives some output and nothing is ever rejected.
class SqlFormatter
{
public:
    // Lines are joined by "\n" with no trailing line break. `indentWidth` is
    // the number of spaces per level; with `uppercase` false every token is
    // written exactly as typed.
    static QString format(const QString &sql, int indentWidth = 2, bool uppercase = true);
};

} // namespace dexaro
