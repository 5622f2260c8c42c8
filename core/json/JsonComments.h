#pragma once

#include "core/json/JsonValue.h"

#include <QList>
#include <QStringView>

#include <memory>
#include <unordered_map>

namespace dexaro {

// Whether a parse accepts comments and trailing commas.
enum class JsonDialect : quint8 { strict, comments };

// One comment of a commented document, kept so that formatting can write it
// back. Its place is relative to the children of the container holding it:
// - afterOpen: on the line of the opening bracket, written right after it;
// - before: on a line of its own (or inside a member) before child `index`;
//   `index` equal to the number of children means before the closing bracket;
// - after: on the same line as child `index`, written after it and its comma.
struct JsonComment
{
    enum class Placement : quint8 { afterOpen, before, after };

    QStringView text; // the whole comment, "//..." or "/*...*/"
    qsizetype index;
    Placement placement;
};

// The comments of one document, by the container that holds them; comments
// around the root value belong to `document` (before 0, after 0, before 1).
struct JsonComments
{
    std::unordered_map<const JsonValue *, QList<JsonComment>> byContainer;
    QList<JsonComment> document;

    bool isEmpty() const { return byContainer.empty() && document.isEmpty(); }
    const QList<JsonComment> *of(const JsonValue *container) const
    {
        const auto it = byContainer.find(container);
        return it == byContainer.end() ? nullptr : &it->second;
    }
};

// A parsed document with its comments. The comment texts point into the
// document's source, which `root` keeps alive.
struct JsonCommentedDocument
{
    JsonValuePtr root;
    std::shared_ptr<const JsonComments> comments;
};

} // namespace dexaro
