#pragma once

#include <QList>
#include <QStringView>

namespace dexaro {

// Splits XML text into coloured tokens for highlighting, in the packed
// triples (start, end exclusive, kind) of the other highlighters: kind 0
// element and attribute names, 1 attribute values, 3 entity and character
// references, 4 markup (brackets, comments, declarations, CDATA). Never fails.
class XmlSyntax
{
public:
    XmlSyntax() = delete;

    static QList<qint32> tokenize(QStringView text);
};

} // namespace dexaro
