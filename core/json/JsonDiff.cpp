/*
 * Compares two JSON trees and lists what was added, removed or changed, each with its path. A
 * Differ walks both trees together, pairing object members by key and array items by the chosen
 * mode, and appends to one result list as it goes. Pairs that exist on both sides go back into
 * compare, so the deepest differing values are reported, except when order is ignored: there an
 * item either matches whole or does not. The list is taken once the walk has ended.
 */
#include "core/json/JsonCanonical.h"
#include "core/json/JsonSearch.h"
#include "core/json/JsonTools.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace dexaro {

// The switch has no default, so a compiler can warn when a new kind is not handled; changed leaves
// the switch for the final return.
QString diffKindName(DiffKind kind)
{
    switch (kind) {
    case DiffKind::added:
        return QStringLiteral("added");
    case DiffKind::removed:
        return QStringLiteral("removed");
    case DiffKind::changed:
        break;
    }
    return QStringLiteral("changed");
}

QString diffKindSymbol(DiffKind kind)
{
    switch (kind) {
    case DiffKind::added:
        return QStringLiteral("+");
    case DiffKind::removed:
        return QStringLiteral("\u2212");
    case DiffKind::changed:
        break;
    }
    return QStringLiteral("~");
}

QString arrayMatchLabel(ArrayMatch match)
{
    switch (match) {
    case ArrayMatch::byIndex:
        return QStringLiteral("By position");
    case ArrayMatch::ignoreOrder:
        return QStringLiteral("Ignore order");
    case ArrayMatch::byKey:
        break;
    }
    return QStringLiteral("Match by key");
}

// Builds one line from the symbol, the path and whichever sides are present: a change reads "~
// $[2]  1 → 2", while an addition or removal shows one value and no arrow.
QString JsonDifference::plain() const
{
    QStringList sides;
    if (before)
        sides.append(*before);
    if (after)
        sides.append(*after);
    return diffKindSymbol(kind) + QLatin1Char(' ') + path + QLatin1String("  ") + sides.join(u" \u2192 ");
}

QString plainText(const QList<JsonDifference> &differences)
{
    QStringList lines;
    lines.reserve(differences.size());
    for (const JsonDifference &difference : differences)
        lines.append(difference.plain());
    return lines.join(QLatin1Char('\n'));
}

namespace {

using Items = QList<const JsonValue *>;
using IndexMap = std::function<int(int)>;

QString compact(const JsonValue &value)
{
    return JsonTools::serialize(value);
}

QString indexPath(const QString &path, int index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// One comparison run. Recursion follows both trees, whose depth the parser
// limits to 512.
class Differ
{
public:
    Differ(ArrayMatch mode, QString keyName)
        : m_mode(mode)
        , m_keyName(std::move(keyName))
    {}

    // Moves the list out, so it is to be called once, after compare has returned.
    QList<JsonDifference> take() { return std::move(m_result); }

    // Containers of the same kind are compared by their contents and equal scalars return early.
    // Everything else, such as an object against an array or a number against a string, reaches
    // the end and is recorded as one change of the whole value.
    void compare(const JsonValue &left, const JsonValue &right, const QString &path)
    {
        const JsonObject *leftObject = left.asObject();
        const JsonObject *rightObject = right.asObject();
        if (leftObject && rightObject) {
            compareObjects(*leftObject, *rightObject, path);
            return;
        }
        if (left.isArray() && right.isArray()) {
            const Items leftItems = itemsOf(left);
            const Items rightItems = itemsOf(right);
            switch (m_mode) {
            case ArrayMatch::byIndex:
                byIndex(leftItems, rightItems, path, {}, {});
                break;
            case ArrayMatch::ignoreOrder:
                ignoringOrder(leftItems, rightItems, path);
                break;
            case ArrayMatch::byKey:
                byKey(leftItems, rightItems, path);
                break;
            }
            return;
        }
        if (left.isNumber() && right.isNumber()) {
            const QStringView a = left.asNumber()->text();
            const QStringView b = right.asNumber()->text();
            // Identical spellings skip the costlier canonical form, which then makes 1, 1.0 and
            // 10e-1 equal.
            if (a == b || json::canonicalNumber(a) == json::canonicalNumber(b))
                return;
        }
        if (left.isString() && right.isString() && left.asString()->value() == right.asString()->value())
            return;
        if (left.isBool() && right.isBool() && left.asBool()->value() == right.asBool()->value())
            return;
        if (left.isNull() && right.isNull())
            return;
        QString before = compact(left);
        QString after = compact(right);
        if (before != after)
            m_result.append({DiffKind::changed, path, std::move(before), std::move(after)});
    }

private:
    // Copies only the pointers; the items still belong to their document.
    static Items itemsOf(const JsonValue &array)
    {
        const auto items = array.asArray()->items();
        return Items(items.begin(), items.end());
    }

    void removed(const QString &path, const JsonValue &value)
    {
        m_result.append({DiffKind::removed, path, compact(value), std::nullopt});
    }
    void added(const QString &path, const JsonValue &value)
    {
        m_result.append({DiffKind::added, path, std::nullopt, compact(value)});
    }

    // Reports members in a stable order in spite of the hashes: {a, b} against {b, c} is visited
    // as a, b, c. For a repeated key, insert overwrites the earlier value, so the last one counts,
    // while the key keeps the place where it first appeared.
    void compareObjects(const JsonObject &left, const JsonObject &right, const QString &path)
    {
        QHash<QStringView, const JsonValue *> leftMembers;
        QHash<QStringView, const JsonValue *> rightMembers;
        QList<QStringView> keys; // each distinct key once, left's order then right's
        QSet<QStringView> seen;
        for (const JsonMember &member : left.entries()) {
            leftMembers.insert(member.key, member.value);
            if (!seen.contains(member.key)) {
                seen.insert(member.key);
                keys.append(member.key);
            }
        }
        for (const JsonMember &member : right.entries()) {
            rightMembers.insert(member.key, member.value);
            if (!seen.contains(member.key)) {
                seen.insert(member.key);
                keys.append(member.key);
            }
        }
        for (QStringView key : keys) {
            QString childPath = path;
            JsonSearch::appendKey(childPath, key);
            // A missing key gives a null pointer here. Each key came from at least one side, so a
            // and b are never both null.
            const JsonValue *a = leftMembers.value(key);
            const JsonValue *b = rightMembers.value(key);
            if (a && b)
                compare(*a, *b, childPath);
            else if (a)
                removed(childPath, *a);
            else
                added(childPath, *b);
        }
    }

    // Pairs items by position and reports the longer side's tail: [1, 2, 3] against [1, 5] gives a
    // change at [1] and a removal at [2]. The index maps turn a position in these lists into the
    // one to show in the path; an empty map leaves it as it is. Paired items are shown under the
    // left index.
    void byIndex(const Items &left, const Items &right, const QString &path, const IndexMap &leftIndex,
                 const IndexMap &rightIndex)
    {
        const qsizetype count = std::max(left.size(), right.size());
        for (int i = 0; i < count; ++i) {
            if (i >= right.size())
                removed(indexPath(path, leftIndex ? leftIndex(i) : i), *left[i]);
            else if (i < left.size())
                compare(*left[i], *right[i], indexPath(path, leftIndex ? leftIndex(i) : i));
            else
                added(indexPath(path, rightIndex ? rightIndex(i) : i), *right[i]);
        }
    }

    // Matches items as a multiset of canonical texts, each right item being used at most once. For
    // [1, 1, 2] against [1, 2, 2], the second 1 finds no partner and is removed at [1], and the
    // last 2 is added at [2]. Removals are listed before additions.
    void ignoringOrder(const Items &left, const Items &right, const QString &path)
    {
        QHash<QString, std::deque<int>> rightByText;
        for (int j = 0; j < right.size(); ++j)
            rightByText[json::canonicalText(*right[j])].push_back(j);
        QList<bool> used(right.size(), false);
        for (int i = 0; i < left.size(); ++i) {
            auto it = rightByText.find(json::canonicalText(*left[i]));
            // A text stays in the hash after its last index has been taken, so an empty queue also
            // means there is no match.
            if (it != rightByText.end() && !it->empty()) {
                used[it->front()] = true;
                it->pop_front();
            } else {
                removed(indexPath(path, i), *left[i]);
            }
        }
        for (int j = 0; j < right.size(); ++j) {
            if (!used[j])
                added(indexPath(path, j), *right[j]);
        }
    }

    // Gives the text an array item is matched by, or nothing if the item is not an object or its
    // key member is missing, null or a container. If the member is repeated the last one counts,
    // as in compareObjects.
    std::optional<QString> keyOf(const JsonValue &value) const
    {
        const JsonObject *object = value.asObject();
        if (!object)
            return std::nullopt;
        const JsonValue *keyValue = nullptr;
        for (const JsonMember &member : object->entries()) {
            if (member.key == m_keyName)
                keyValue = member.value;
        }
        if (!keyValue || keyValue->isContainer() || keyValue->isNull())
            return std::nullopt;
        // Serialized text keeps the type apart: the string "1" has its quotes and so doesn't match
        // the number 1.
        return compact(*keyValue);
    }

    // The keys of one side's items in item order, with the reverse lookup. Once indexByKey
    // returns, a key present in one is present in the other.
    struct Keyed
    {
        QList<std::optional<QString>> keys; // per item; none when not matched by key
        QHash<QString, int> index;          // unique key text -> item index
    };

    // Only keys that occur once in the array can identify an item. Keys 1, 2, 1 therefore give an
    // index holding just 2 at position 1, and the first and third items are left without a key.
    Keyed indexByKey(const Items &items) const
    {
        Keyed keyed;
        QSet<QString> duplicated;
        for (int i = 0; i < items.size(); ++i) {
            std::optional<QString> key = keyOf(*items[i]);
            if (key) {
                if (keyed.index.contains(*key))
                    duplicated.insert(*key);
                else
                    keyed.index.insert(*key, i);
            }
            keyed.keys.append(std::move(key));
        }
        // Repeated keys are removed only after the whole scan. Removing one at its second
        // occurrence would let a third be inserted again as if it were unique.
        for (const QString &key : duplicated)
            keyed.index.remove(key);
        for (std::optional<QString> &key : keyed.keys) {
            if (key && duplicated.contains(*key))
                key.reset();
        }
        return keyed;
    }

    // Works in three passes: left items with their match or removal, then right items whose key
    // the left lacks, then the items without a key on either side. Moving an item within the array
    // makes no difference as long as its key is unique on both sides.
    void byKey(const Items &left, const Items &right, const QString &path)
    {
        const Keyed leftKeys = indexByKey(left);
        const Keyed rightKeys = indexByKey(right);
        // A keyed path names the item by its key instead of its position, as in $[id=7], so it
        // means the same on both sides.
        auto keyPath = [&](const QString &key) {
            return path + QLatin1Char('[') + m_keyName + QLatin1Char('=') + key + QLatin1Char(']');
        };
        for (int i = 0; i < left.size(); ++i) {
            const std::optional<QString> &key = leftKeys.keys[i];
            if (!key)
                continue;
            // The lookup sees only keys that are unique on the right. A key repeated there counts
            // as absent, and the right items that carry it go to the comparison by position.
            const auto match = rightKeys.index.constFind(*key);
            if (match != rightKeys.index.cend())
                compare(*left[i], *right[*match], keyPath(*key));
            else
                removed(keyPath(*key), *left[i]);
        }
        for (int j = 0; j < right.size(); ++j) {
            const std::optional<QString> &key = rightKeys.keys[j];
            if (key && !leftKeys.index.contains(*key))
                added(keyPath(*key), *right[j]);
        }

        // Items without a usable key are compared by position among themselves.
        Items leftRest, rightRest;
        // Original positions, kept in step with the rest lists. If items 1 and 3 have no key, the
        // second rest item is still reported as [3].
        QList<int> leftRestIndex, rightRestIndex;
        for (int i = 0; i < left.size(); ++i) {
            if (!leftKeys.keys[i]) {
                leftRest.append(left[i]);
                leftRestIndex.append(i);
            }
        }
        for (int j = 0; j < right.size(); ++j) {
            if (!rightKeys.keys[j]) {
                rightRest.append(right[j]);
                rightRestIndex.append(j);
            }
        }
        // The lambdas refer to local lists, which is fine because byIndex calls them only before
        // it returns.
        byIndex(
            leftRest, rightRest, path, [&](int i) { return leftRestIndex[i]; },
            [&](int j) { return rightRestIndex[j]; });
    }

    ArrayMatch m_mode;
    // Read only when arrays are matched by key.
    QString m_keyName;
    // Differences in the order the walk meets them.
    QList<JsonDifference> m_result;
};

} // namespace

// Each call uses its own Differ, so nothing carries over between comparisons. Paths start at "$",
// the root, and values found equal throughout give an empty list.
QList<JsonDifference> JsonTools::diff(const JsonValue &left, const JsonValue &right, ArrayMatch arrayMatch,
                                      const QString &keyName)
{
    Differ differ(arrayMatch, keyName);
    differ.compare(left, right, QStringLiteral("$"));
    return differ.take();
}

} // namespace dexaro
