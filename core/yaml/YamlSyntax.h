#pragma once

#include <QList>
#include <QStringView>

namespace dexaro {

// Splits YAML text into coloured tokens for highlighting, in the packed
// triples (start, end exclusive, kind) of the other highlighters: kind 0
// keys, 1 strings and block scalar text, 2 numbers, 3 null and booleans,
// 4 indicators and comments. Line by line and forgiving: it never fails,
// whatever the text.
class YamlSyntax
{
public:
    YamlSyntax() = delete;

    static QList<qint32> tokenize(QStringView text);
};

} // namespace dexaro
