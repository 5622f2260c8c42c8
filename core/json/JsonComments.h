#pragma once

#include "core/json/JsonValue.h"

#include <QStringView>

#include <memory>
#include <span>
#include <vector>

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

// The comments of one document. Those inside containers are stored in one
// list, each container's in a stretch of it in source order (so by
// non-decreasing index); comments around the root value are in `document`
// (before 0, after 0, before 1).
struct JsonComments
{
    // The comments of one container. `order` counts the containers of the
    // document in the order their brackets open (pre-order), from 0.
    struct Stretch
    {
        qsizetype order;
        const JsonValue *container;
        qsizetype first;
        qsizetype count;
    };

    std::vector<JsonComment> inContainers;
    std::vector<Stretch> stretches; // by order
    std::vector<JsonComment> document;

    bool isEmpty() const { return stretches.empty() && document.empty(); }
    std::span<const JsonComment> of(const Stretch &stretch) const
    {
        return std::span<const JsonComment>(inContainers)
            .subspan(size_t(stretch.first), size_t(stretch.count));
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
