/*
 * Finds the arrays of objects in a JSON document that can serve as table rows, and turns a chosen
 * path into the row values. The list of choices and the automatic pick share one depth-first walk,
 * which records each array's position, length and whether it lies within another array. The values
 * returned for the root path are pointers into the document, which must outlive them.
 */
#include "core/xlsx/XlsxRows.h"

#include "core/errors/ToolException.h"
#include "core/json/JsonSearch.h"
#include "core/json/path/JsonPath.h"

#include <algorithm>

namespace dexaro {

namespace {

// An empty array is refused first, because all_of would accept it.
bool isArrayOfObjects(const JsonValue &value)
{
    const JsonArray *array = value.asArray();
    if (!array || array->size() == 0)
        return false;
    return std::all_of(array->items().begin(), array->items().end(),
                       [](const JsonValue *item) { return item->isObject(); });
}

struct Found
{
    QList<int> position;
    qsizetype rows;
    // True when any ancestor is an array, the root included.
    bool insideArray;
};

// Depth-first, in document order.
void collect(const JsonValue &value, QList<int> &position, bool insideArray, std::vector<Found> &found)
{
    // The root has an empty position and is left out; rootPath() stands for it. The position is
    // copied, as the walk goes on changing it.
    if (!position.isEmpty() && isArrayOfObjects(value))
        found.push_back({position, value.childCount(), insideArray});
    const bool childInsideArray = insideArray || value.isArray();
    for (qsizetype i = 0; i < value.childCount(); ++i) {
        const JsonValue &child = value.child(i);
        if (!child.isContainer())
            continue;
        position.append(int(i));
        collect(child, position, childInsideArray, found);
        position.removeLast();
    }
}

std::vector<Found> allArrays(const JsonValue &root)
{
    std::vector<Found> found;
    QList<int> position;
    collect(root, position, false, found);
    return found;
}

} // namespace

QList<XlsxRowsChoice> XlsxRows::choices(const JsonValue &root)
{
    std::vector<Found> found = allArrays(root);
    // Sorting before the cut to maxChoices keeps the longest arrays; equal lengths stay in
    // document order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return a.rows > b.rows; });
    QList<XlsxRowsChoice> result;
    for (const Found &array : found) {
        if (result.size() == maxChoices)
            break;
        result.append({JsonPath::normalizedPath(root, array.position),
                       JsonSearch::pathOf(root, array.position), array.rows});
    }
    return result;
}

QString XlsxRows::automaticPath(const JsonValue &root)
{
    if (!root.isObject())
        return rootPath();
    const std::vector<Found> found = allArrays(root);
    const Found *only = nullptr;
    for (const Found &array : found) {
        // Nested arrays do not compete: in {"orders":[{"lines":[{"id":1}]}]} both arrays are
        // found, yet orders is the only candidate. A second candidate outside arrays makes the
        // choice ambiguous and falls back to the root.
        if (array.insideArray)
            continue;
        if (only)
            return rootPath();
        only = &array;
    }
    return only ? JsonPath::normalizedPath(root, only->position) : rootPath();
}

QList<const JsonValue *> XlsxRows::rowValues(const JsonValue &root, const QString &path)
{
    QList<const JsonValue *> values;
    if (path.isEmpty() || path == rootPath()) {
        if (const JsonArray *array = root.asArray()) {
            for (const JsonValue *item : array->items())
                values.append(item);
        } else {
            values.append(&root);
        }
        return values;
    }
    const JsonPathResult selected = JsonPath::compile(path).select(root);
    if (selected.isEmpty())
        throw ToolException(
            QStringLiteral("The path %1 selects nothing, so there are no rows to export.").arg(path));
    // A single selected array is opened into its items, and an empty one gives no rows without an
    // exception. Two selected arrays stay two rows, one value each.
    if (selected.size() == 1 && selected.value(0).isArray()) {
        for (const JsonValue *item : selected.value(0).asArray()->items())
            values.append(item);
        return values;
    }
    for (qsizetype i = 0; i < selected.size(); ++i)
        values.append(&selected.value(i));
    return values;
}

} // namespace dexaro
