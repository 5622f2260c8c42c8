#pragma once

#include <QList>
#include <QStringView>

namespace dexaro {

// Splits JSON text into coloured tokens for highlighting. The result is a
// packed list read in triples (start, end exclusive, kind) in UTF-16 units:
// kind 0 key, 1 string, 2 number, 3 keyword, 4 punctuation or comment.
// Never fails.
class JsonSyntax
{
public:
    JsonSyntax() = delete;

    enum Kind { key = 0, string = 1, number = 2, keyword = 3, punctuation = 4 };

    static QList<qint32> tokenize(QStringView text);
};

} // namespace dexaro
