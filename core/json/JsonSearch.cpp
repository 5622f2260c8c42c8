/*
 * Finds the nodes whose member name or scalar text contains a query, and writes a node's position
 * as a readable path. Both use the same notation, child indices from the root, so the path of a
 * hit can be handed to the path writer together with the same tree. The search lower-cases the
 * query once and walks the tree with its own stack instead of recursion, keeping the current
 * position in step with that stack.
 */
#include "core/json/JsonSearch.h"

#include "core/json/JsonTools.h"

#include <stdexcept>
#include <vector>

namespace dexaro {

namespace {

// Whether the lower-cased `text` contains `loweredQuery`. Pure ASCII texts
// are compared in place; others are lower-cased into a copy first.
bool containsLowered(QStringView text, QStringView loweredQuery)
{
    const char16_t *chars = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (chars[i] >= 0x80)
            return text.toString().toLower().contains(loweredQuery);
    }
    // Negative when the query is longer than the text, so the loop does not run. For "Null" and
    // the query "ll" it is 2, which is also where the match is found.
    const qsizetype last = text.size() - loweredQuery.size();
    const char16_t *query = loweredQuery.utf16();
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype j = 0;
        for (; j < loweredQuery.size(); ++j) {
            char16_t c = chars[start + j];
            // Only the text is folded, as the query must arrive lower-cased. ASCII small letters
            // lie 32 above the capitals: A is 65 and a is 97.
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
            if (c != query[j])
                break;
        }
        if (j == loweredQuery.size())
            return true;
    }
    return false;
}

bool scalarContains(const JsonValue &value, QStringView query)
{
    switch (value.type()) {
    case JsonValue::Type::String:
        return containsLowered(value.asString()->value(), query);
    case JsonValue::Type::Number:
        // Numbers are searched as text, so 1E5 is found by "1e5" but not by "100000".
        return containsLowered(value.asNumber()->text(), query);
    case JsonValue::Type::Bool:
        return containsLowered(value.asBool()->value() ? u"true" : u"false", query);
    case JsonValue::Type::Null:
        return containsLowered(u"null", query);
    default:
        return false;
    }
}

} // namespace

QList<JsonMatch> JsonSearch::find(const JsonValue &root, const QString &query)
{
    QList<JsonMatch> matches;
    const QString lowered = query.toLower();
    // An empty query is contained in every text, so it is answered with no hits instead.
    if (lowered.isEmpty())
        return matches;

    // Pre-order walk with an explicit stack of (container, next child).
    struct Open
    {
        const JsonValue *container;
        int next;
    };
    std::vector<Open> stack;
    // While the walk runs, this holds one index fewer than the stack has entries at the top of
    // each turn, since the root has no index.
    QList<int> position;
    // Records a hit at the current position; true when the node has children to walk.
    auto visit = [&](const JsonValue &node, const QStringView *key) {
        const bool inKey = key && containsLowered(*key, lowered);
        const bool inValue = scalarContains(node, lowered);
        if (inKey || inValue)
            matches.append({position, inKey, inValue});
        // A childless node, an empty container included, is not pushed, so the caller has to take
        // its index off the position again.
        if (node.childCount() == 0)
            return false;
        stack.push_back({&node, 0});
        return true;
    };

    visit(root, nullptr);
    // One turn adds at most one hit, so the limit is reached exactly and not overshot.
    while (!stack.empty() && matches.size() < maxMatches) {
        Open &top = stack.back();
        if (top.next == top.container->childCount()) {
            stack.pop_back();
            // The root's entry has no index to take off.
            if (!position.isEmpty())
                position.removeLast();
            continue;
        }
        // The index is copied and the cursor advanced before visiting, because visit may push and
        // so reallocate the stack, which would leave top dangling. It must not be used after that
        // call.
        const int index = top.next++;
        position.append(index);
        bool entered;
        if (const JsonObject *object = top.container->asObject()) {
            const JsonMember &member = object->entries()[size_t(index)];
            entered = visit(*member.value, &member.key);
        } else {
            entered = visit(top.container->asArray()->at(index), nullptr);
        }
        if (!entered)
            position.removeLast();
    }
    return matches;
}

void JsonSearch::appendKey(QString &path, QStringView key)
{
    // Brackets and JSON escapes keep punctuation in a name from being read as path syntax: a.b is
    // written ["a.b"], not as two steps.
    if (JsonTools::isIdentifier(key)) {
        path += QLatin1Char('.');
        path += key;
    } else {
        path += QLatin1String("[\"");
        JsonTools::escapeInto(key, path);
        path += QLatin1String("\"]");
    }
}

QString JsonSearch::pathOf(const JsonValue &root, const QList<int> &position)
{
    QString path = QStringLiteral("$");
    const JsonValue *node = &root;
    for (int index : position) {
        // Tested ahead of the range, so that a position passing through a scalar gets its own
        // message. The node reached last is not tested and may be a scalar.
        if (!node->isContainer())
            throw std::out_of_range("Path goes through a scalar");
        if (index < 0 || index >= node->childCount())
            throw std::out_of_range("Path index is out of range");
        if (const JsonObject *object = node->asObject()) {
            const JsonMember &member = object->entries()[size_t(index)];
            appendKey(path, member.key);
            node = member.value;
        } else {
            path += QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
            node = &node->asArray()->at(index);
        }
    }
    return path;
}

} // namespace dexaro
