#pragma once

#include "core/json/JsonValue.h"

#include <QList>
#include <QString>

namespace dexaro {

// One hit of a search: the position of the node (child indices from the
// root; entry indices for objects) and where the query was found.
struct JsonMatch
{
    QList<int> path;
    bool inKey = false;
    bool inValue = false;

    bool operator==(const JsonMatch &) const = default;
};

class JsonSearch
{
public:
    JsonSearch() = delete;

    static constexpr int maxMatches = 10000;

    // Case-insensitive search of member names and scalar texts, in document
    // order, at most maxMatches hits. The caller trims the query.
    static QList<JsonMatch> find(const JsonValue &root, const QString &query);

    // "$.users[0].name" style path of a position. Throws std::out_of_range
    // when the position goes through a scalar or past the last child.
    static QString pathOf(const JsonValue &root, const QList<int> &position);

    // Appends ".key" or ["key"] for a member name, as paths write it.
    static void appendKey(QString &path, QStringView key);
};

} // namespace dexaro
