/*
 * Builds the text of a patch that turns one JSON tree into another, and makes copies of a tree
 * with some members left out. For the patch, a writer walks both trees in step, lengthening the
 * path as it descends, and collects one finished line per change, joined at the end. The order of
 * the lines matters, because an operation applies to the result of those before it. The filter
 * rebuilds containers in an arena but leaves scalars in the source tree, so the pointer it returns
 * has to own both.
 */
#include "core/json/JsonPatch.h"

#include "core/json/JsonArena.h"
#include "core/json/JsonCanonical.h"
#include "core/json/JsonTools.h"

#include <QHash>

#include <vector>

namespace dexaro {

namespace {

// Members by key, the last of a duplicated key winning, in first-seen order.
struct Members
{
    // Keys are views and values are pointers into the compared document, so a Members must not
    // outlive it.
    QHash<QStringView, const JsonValue *> byKey;
    QList<QStringView> order;

    explicit Members(const JsonObject &object)
    {
        for (const JsonMember &member : object.entries()) {
            if (!byKey.contains(member.key))
                order.append(member.key);
            byKey.insert(member.key, member.value);
        }
    }
};

// Deep equality. byKey holds distinct keys, so equal sizes plus every left key being found on the
// right is enough for objects: {"a":1,"a":2} equals {"a":2}, as only the last member counts.
bool equal(const JsonValue &a, const JsonValue &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case JsonValue::Type::Object: {
        const Members left(*a.asObject());
        const Members right(*b.asObject());
        if (left.byKey.size() != right.byKey.size())
            return false;
        for (auto it = left.byKey.cbegin(); it != left.byKey.cend(); ++it) {
            const JsonValue *other = right.byKey.value(it.key());
            if (!other || !equal(*it.value(), *other))
                return false;
        }
        return true;
    }
    case JsonValue::Type::Array: {
        if (a.childCount() != b.childCount())
            return false;
        for (qsizetype i = 0; i < a.childCount(); ++i) {
            if (!equal(a.child(i), b.child(i)))
                return false;
        }
        return true;
    }
    case JsonValue::Type::Number:
        // Identical source texts settle it at once; only numbers spelled differently go through
        // the canonical form.
        return a.asNumber()->text() == b.asNumber()->text() ||
               json::canonicalNumber(a.asNumber()->text()) == json::canonicalNumber(b.asNumber()->text());
    case JsonValue::Type::String:
        return a.asString()->value() == b.asString()->value();
    case JsonValue::Type::Bool:
        return a.asBool()->value() == b.asBool()->value();
    case JsonValue::Type::Null:
        return true;
    }
    return false;
}

QString pointerToken(QStringView key)
{
    QString token = key.toString();
    // The tilde has to be escaped first: "a/b~c" becomes "a/b~0c" and then "a~1b~0c". With the
    // steps swapped, the tilde of a fresh "~1" would be escaped again into "~01".
    token.replace(QLatin1Char('~'), QLatin1String("~0"));
    token.replace(QLatin1Char('/'), QLatin1String("~1"));
    return token;
}

class PatchWriter
{
public:
    // Two objects or two arrays are descended into, so only their differing parts are written; any
    // other unequal pair, including values of different types, is replaced whole. Equal values add
    // no line, and an empty path addresses the whole document.
    void compare(const JsonValue &left, const JsonValue &right, const QString &path)
    {
        if (left.isObject() && right.isObject()) {
            compareObjects(*left.asObject(), *right.asObject(), path);
        } else if (left.isArray() && right.isArray()) {
            compareArrays(*left.asArray(), *right.asArray(), path);
        } else if (!equal(left, right)) {
            operation(u"replace", path, &right);
        }
    }

    QString take()
    {
        if (m_lines.isEmpty())
            return QStringLiteral("[]");
        return QStringLiteral("[\n  ") + m_lines.join(QStringLiteral(",\n  ")) + QStringLiteral("\n]");
    }

private:
    void operation(QStringView op, const QString &path, const JsonValue *value)
    {
        QString line = QStringLiteral("{\"op\":\"") + op.toString() + QStringLiteral("\",\"path\":\"");
        // The path already carries its pointer escapes; this second layer makes it a valid JSON
        // string, so the key a"/b ends up as a\"~1b.
        JsonTools::escapeInto(path, line);
        line += QLatin1Char('"');
        // A null pointer means the operation has no value, as for "remove". A JSON null still
        // arrives as a non-null pointer and is written.
        if (value)
            line += QStringLiteral(",\"value\":") + JsonTools::serialize(*value);
        line += QLatin1Char('}');
        m_lines.append(line);
    }

    void compareObjects(const JsonObject &left, const JsonObject &right, const QString &path)
    {
        const Members leftMembers(left);
        const Members rightMembers(right);
        for (QStringView key : leftMembers.order) {
            if (!rightMembers.byKey.contains(key))
                operation(u"remove", path + QLatin1Char('/') + pointerToken(key), nullptr);
        }
        for (QStringView key : leftMembers.order) {
            if (const JsonValue *other = rightMembers.byKey.value(key))
                compare(*leftMembers.byKey.value(key), *other, path + QLatin1Char('/') + pointerToken(key));
        }
        for (QStringView key : rightMembers.order) {
            if (!leftMembers.byKey.contains(key))
                operation(u"add", path + QLatin1Char('/') + pointerToken(key), rightMembers.byKey.value(key));
        }
    }

    void compareArrays(const JsonArray &left, const JsonArray &right, const QString &path)
    {
        const qsizetype leftSize = left.size();
        const qsizetype rightSize = right.size();
        qsizetype prefix = 0;
        while (prefix < leftSize && prefix < rightSize && equal(left.at(prefix), right.at(prefix)))
            ++prefix;
        // The suffix may not reach into the prefix, or one item would count twice: for [1,1]
        // against [1] the prefix is 1 and the suffix stays 0, leaving one item to remove at /1.
        qsizetype suffix = 0;
        while (suffix < leftSize - prefix && suffix < rightSize - prefix &&
               equal(left.at(leftSize - 1 - suffix), right.at(rightSize - 1 - suffix)))
            ++suffix;
        // From [1,2,3,9] to [1,5,9] the prefix and suffix are both 1, the middles are 2 and 1, and
        // one pair remains: /1 is replaced with 5, then /2 is removed.
        const qsizetype leftMiddle = leftSize - prefix - suffix;
        const qsizetype rightMiddle = rightSize - prefix - suffix;
        const qsizetype paired = std::min(leftMiddle, rightMiddle);
        auto at = [&path](qsizetype index) { return path + QLatin1Char('/') + QString::number(index); };
        for (qsizetype i = 0; i < paired; ++i)
            compare(left.at(prefix + i), right.at(prefix + i), at(prefix + i));
        // Removals from the highest index down, so the lower ones stay valid.
        for (qsizetype i = leftMiddle - 1; i >= paired; --i)
            operation(u"remove", at(prefix + i), nullptr);
        // Going upwards, each insertion lands right after the previous one and before the common
        // suffix: [1,9] to [1,2,3,9] adds 2 at /1, then 3 at /2.
        for (qsizetype j = paired; j < rightMiddle; ++j)
            operation(u"add", at(prefix + j), &right.at(prefix + j));
    }

    QStringList m_lines;
};

// A filtered copy shares the untouched leaves of the original, which it keeps alive.
struct FilteredDocument
{
    // Declared before the arena and so destroyed after it, which keeps the original around for as
    // long as nodes point into it.
    JsonValuePtr original;
    JsonArena arena{QString()};
};

const JsonValue *filtered(const JsonValue &value, const QSet<QString> &keys, JsonArena &arena)
{
    if (const JsonObject *object = value.asObject()) {
        std::vector<JsonMember> kept;
        for (const JsonMember &member : object->entries()) {
            // Leaving a member out drops its whole subtree, and the match on the name is exact,
            // case included.
            if (!keys.contains(member.key.toString()))
                kept.push_back({member.key, filtered(*member.value, keys, arena)});
        }
        // The number of survivors is known only after filtering, so they are gathered in a vector
        // and then copied into an arena array of just that size.
        JsonMember *entries = arena.makeArray<JsonMember>(kept.size());
        std::copy(kept.begin(), kept.end(), entries);
        return arena.make<JsonObject>(std::span<const JsonMember>(entries, kept.size()));
    }
    if (const JsonArray *array = value.asArray()) {
        const JsonValue **items = arena.makeArray<const JsonValue *>(size_t(array->size()));
        for (qsizetype i = 0; i < array->size(); ++i)
            items[i] = filtered(array->at(i), keys, arena);
        return arena.make<JsonArray>(std::span<const JsonValue *const>(items, size_t(array->size())));
    }
    return &value;
}

} // namespace

QString JsonPatch::between(const JsonValue &left, const JsonValue &right)
{
    PatchWriter writer;
    writer.compare(left, right, QString());
    return writer.take();
}

JsonValuePtr JsonPatch::withoutKeys(const JsonValuePtr &document, const QSet<QString> &keys)
{
    // With nothing to drop, the same pointer is handed back without a copy. Otherwise the document
    // is dereferenced below and must not be null.
    if (keys.isEmpty())
        return document;
    auto holder = std::make_shared<FilteredDocument>();
    holder->original = document;
    // Depth is bounded by the parser's nesting limit.
    const JsonValue *root = filtered(*document, keys, holder->arena);
    // The result points at the root but shares ownership of the holder, so the arena and the
    // original live as long as a copy of the pointer does. For a document that is a single scalar,
    // the root is the original's own node.
    return JsonValuePtr(std::move(holder), root);
}

QSet<QString> JsonPatch::keyList(const QString &commaSeparated)
{
    QSet<QString> keys;
    // Repeated names merge in the set: "id,,id" gives {"id"}.
    for (const QString &part : commaSeparated.split(QLatin1Char(','))) {
        const QString key = part.trimmed();
        if (!key.isEmpty())
            keys.insert(key);
    }
    return keys;
}

} // namespace dexaro
