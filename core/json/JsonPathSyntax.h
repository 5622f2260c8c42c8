#pragma once

#include "core/json/JsonValue.h"

#include <QList>
#include <QString>

namespace dexaro {

// The languages a node's path can be copied in.
enum class PathSyntax : quint8 { jsonPath, jsonPointer, javaScript, python, jq };

class JsonPathSyntax
{
public:
    JsonPathSyntax() = delete;

    static const QList<PathSyntax> &all();
    // "JSONPath", "JSON Pointer", "JavaScript", "Python", "jq"
    static QString label(PathSyntax syntax);

    // The path of the node at `position` (child indices from the root) in
    // `syntax`, valid in that language for any key:
    // - JSONPath: the normalized form, $['items'][0];
    // - JSON Pointer: /items/0 (the root is the empty text);
    // - JavaScript: data.items[0]["1st"];
    // - Python: data["items"][0];
    // - jq: .items[0]."1st" (the root is ".").
    // A duplicated key names its last member, as every one of these
    // languages reads it. Throws std::out_of_range when the position goes
    // through a scalar or past the last child.
    static QString write(const JsonValue &root, const QList<int> &position, PathSyntax syntax);
};

} // namespace dexaro
