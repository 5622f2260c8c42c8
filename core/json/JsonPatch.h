#pragma once

#include "core/json/JsonValue.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace dexaro {

class JsonPatch
{
public:
    JsonPatch() = delete;

    // A JSON Patch (an array of "add", "remove" and "replace" operations with
    // JSON Pointer paths) that turns `left` into `right`. Numbers are equal
    // by value and members compare regardless of order, as in the diff; a
    // duplicated key counts with its last member. Arrays keep their common
    // beginning and end, pair the items between by position, and remove or
    // add the rest at the end of that stretch. One operation per line.
    static QString between(const JsonValue &left, const JsonValue &right);

    // The document without the members named in `keys`, at any depth.
    static JsonValuePtr withoutKeys(const JsonValuePtr &document, const QSet<QString> &keys);
    // "id, updatedAt" -> {"id", "updatedAt"}: names trimmed, empty ones dropped.
    static QSet<QString> keyList(const QString &commaSeparated);
};

} // namespace dexaro
