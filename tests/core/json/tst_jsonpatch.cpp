// JSON Patch round trips: the patch between two documents, applied to the
// first by an applier written here, gives the second. Also the key filter.
#include "core/json/JsonCanonical.h"
#include "core/json/JsonPatch.h"
#include "core/json/JsonTools.h"

#include <QRandomGenerator>
#include <QTest>

#include <map>

using namespace dexaro;

// Round trips compare documents by value, so they accept any correct patch, while the operations
// rows fix the exact patch text. The checking itself sits in the free functions below, where a
// failed check returns only from that function and not from the test that called it.
class TestJsonPatch : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void randomEdits();
    void operations_data();
    void operations();
    void withoutKeys_data();
    void withoutKeys();
};

namespace {

// A mutable document for the applier: objects as ordered maps (a duplicated
// key keeps its last value, as pointers read it), scalars as compact text.
struct Node
{
    // The kind decides which of the following fields is in use. A new Node is a scalar with empty
    // text, which is not yet valid JSON and has to be filled in.
    enum Kind { object, array, scalar } kind = scalar;
    // A list and not a map, so that json() can write the members in the order they were added.
    QList<std::pair<QString, Node>> members;
    QList<Node> items;
    QString text;

    // Copies the whole tree, so the Node does not depend on the parsed document afterwards. Going
    // through set() resolves duplicates: {"a":1,"a":2} becomes one member with the value 2.
    static Node from(const JsonValue &value)
    {
        Node node;
        if (const JsonObject *o = value.asObject()) {
            node.kind = object;
            for (const JsonMember &member : o->entries())
                node.set(member.key.toString(), from(*member.value));
        } else if (const JsonArray *a = value.asArray()) {
            node.kind = array;
            for (const JsonValue *item : a->items())
                node.items.append(from(*item));
        } else {
            // Strings are stored with their quotes and escapes, so the text can be parsed again or
            // written out as it is.
            node.text = JsonTools::serialize(value);
        }
        return node;
    }
    // The pointer leads into the members list and must not be used after a member has been added
    // or removed.
    Node *member(const QString &key)
    {
        for (auto &entry : members) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    void set(const QString &key, Node value)
    {
        if (Node *existing = member(key))
            *existing = std::move(value);
        else
            members.append({key, std::move(value)});
    }
    // Keys sorted, numbers by value: equal documents give equal texts.
    QString canonical() const
    {
        if (kind == scalar) {
            const JsonValuePtr value = JsonTools::parse(text);
            // Only numbers have several spellings to even out; for other scalars the serialized
            // text already decides equality.
            return value->isNumber() ? json::canonicalNumber(value->asNumber()->text()) : text;
        }
        QStringList parts;
        // Items keep their order here, unlike in json::canonicalText, because a patch has to
        // restore the order of an array too.
        if (kind == array) {
            for (const Node &item : items)
                parts.append(item.canonical());
            return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        // The map sorts by key, so member order, which JSON gives no meaning, cannot make two
        // documents differ.
        std::map<QString, QString> sorted;
        for (const auto &entry : members)
            sorted[entry.first] = entry.second.canonical();
        for (const auto &[key, value] : sorted)
            parts.append(QLatin1Char('"') + JsonTools::escape(key) + QStringLiteral("\":") + value);
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // Writes the tree with member order and number spelling unchanged, both as input for the
    // parser and for failure messages.
    QString json() const
    {
        if (kind == scalar)
            return text;
        QStringList parts;
        if (kind == array) {
            for (const Node &item : items)
                parts.append(item.json());
            return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        for (const auto &entry : members)
            parts.append(QLatin1Char('"') + JsonTools::escape(entry.first) + QStringLiteral("\":") +
                         entry.second.json());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
};

// Applies add, remove and replace strictly: every path must exist (or, for
// add, its parent), array indices must be in range. Returns an error text.
QString apply(Node &document, const QString &patchText)
{
    // Has to live through the whole loop, since the value pointers below lead into this document.
    const JsonValuePtr patch = JsonTools::parse(patchText);
    if (!patch->isArray())
        return QStringLiteral("not an array");
    // Operations run in sequence, each on the result of the one before. Removing /x/1 twice from
    // [1,2,3] therefore leaves [1], as the second index refers to the shortened array.
    for (const JsonValue *op : patch->asArray()->items()) {
        QString name, path;
        // Stays null when the operation has no value member, which makes add and replace fail; an
        // explicit JSON null still gives a pointer.
        const JsonValue *value = nullptr;
        for (const JsonMember &member : op->asObject()->entries()) {
            if (member.key == u"op")
                name = member.value->asString()->toString();
            else if (member.key == u"path")
                path = member.value->asString()->toString();
            else if (member.key == u"value")
                value = member.value;
        }
        // An empty path means the whole document. It has no parent to look up, so it is handled
        // before the path is split.
        if (path.isEmpty()) {
            if (name != QLatin1String("replace") || !value)
                return QStringLiteral("bad root operation");
            document = Node::from(*value);
            continue;
        }
        // Dropping the leading slash avoids an empty first token. The path / still gives one empty
        // token, which names the member with the empty key.
        QStringList tokens = path.mid(1).split(QLatin1Char('/'));
        // The order matters: ~01 stands for the key ~1. Decoding ~0 first would turn it into ~1
        // and then wrongly into a slash.
        for (QString &token : tokens)
            token.replace(QLatin1String("~1"), QLatin1String("/"))
                .replace(QLatin1String("~0"), QLatin1String("~"));
        Node *parent = &document;
        // Stops before the last token, which names the target inside the parent. For /x/1 the
        // parent is x and the target is item 1.
        for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
            const QString &token = tokens[i];
            Node *next = nullptr;
            if (parent->kind == Node::object)
                next = parent->member(token);
            else if (parent->kind == Node::array && token.toInt() < parent->items.size())
                next = &parent->items[token.toInt()];
            if (!next)
                return QStringLiteral("missing parent in ") + path;
            parent = next;
        }
        const QString last = tokens.last();
        if (parent->kind == Node::object) {
            Node *target = parent->member(last);
            // Adding an existing member overwrites it, so no target is needed here, while replace
            // and remove insist on one.
            if (name == QLatin1String("add") && value) {
                parent->set(last, Node::from(*value));
            } else if (name == QLatin1String("replace") && value && target) {
                *target = Node::from(*value);
            } else if (name == QLatin1String("remove") && target) {
                parent->members.removeIf([&](const auto &entry) { return entry.first == last; });
            } else {
                return QStringLiteral("bad object operation at ") + path;
            }
        } else if (parent->kind == Node::array) {
            bool ok = false;
            // The dash means the position after the last item. It works only for add, because
            // replace and remove below need an index less than the size.
            const int index = last == QLatin1String("-") ? int(parent->items.size()) : last.toInt(&ok);
            // Converting back refuses other spellings of an index: 01 reads as 1, but 1 is written
            // without the zero.
            if (last != QLatin1String("-") && (!ok || QString::number(index) != last))
                return QStringLiteral("bad index in ") + path;
            // An add may use the size itself as index, which appends. With three items, index 3 is
            // good for add and out of range for the other two.
            if (name == QLatin1String("add") && value && index <= parent->items.size())
                parent->items.insert(index, Node::from(*value));
            else if (name == QLatin1String("replace") && value && index < parent->items.size())
                parent->items[index] = Node::from(*value);
            else if (name == QLatin1String("remove") && index < parent->items.size())
                parent->items.removeAt(index);
            else
                return QStringLiteral("bad array operation at ") + path;
        } else {
            return QStringLiteral("path through a scalar: ") + path;
        }
    }
    // An empty text means success. After an error the document keeps the operations that had
    // already been applied.
    return QString();
}

void checkRoundTrip(const QString &leftText, const QString &rightText)
{
    const JsonValuePtr left = JsonTools::parse(leftText);
    const JsonValuePtr right = JsonTools::parse(rightText);
    const QString patch = JsonPatch::between(*left, *right);
    Node document = Node::from(*left);
    const QString error = apply(document, patch);
    QVERIFY2(error.isEmpty(), qPrintable(error + QLatin1Char('\n') + patch));
    // Both sides go through Node and canonical(), so a different member order or number spelling
    // in the patched document is no failure. The message holds both inputs, the patch and the
    // result, enough to repeat the case by hand.
    QVERIFY2(document.canonical() == Node::from(*right).canonical(),
             qPrintable(leftText + QStringLiteral("\n→ ") + rightText + QStringLiteral("\npatch ") + patch +
                        QStringLiteral("\ngave ") + document.json()));
}

Node randomValue(QRandomGenerator &random, int depth)
{
    Node node;
    // Picks 0 to 3 give a scalar, 4 an array and 5 an object. Below depth 2 only scalars can be
    // drawn, which ends the recursion.
    const int pick = random.bounded(depth > 2 ? 4 : 6);
    // Compact JSON texts, strings with their quotes, in the same form that Node::from stores.
    static const char *const scalars[] = {"1", "2.5", "\"a\"", "\"b\"", "true", "null", "0", "\"~/\""};
    if (pick < 4) {
        node.text = QString::fromLatin1(scalars[random.bounded(8)]);
    } else if (pick == 4) {
        node.kind = Node::array;
        for (int i = random.bounded(5); i > 0; --i)
            node.items.append(randomValue(random, depth + 1));
    } else {
        node.kind = Node::object;
        // The slash and the tilde need escapes in a patch path, and the empty key gives a path
        // that ends in a slash.
        static const char *const keys[] = {"a", "b", "c", "a/b", "~", ""};
        // A key may be drawn twice; set() then overwrites it, so the object can end up with fewer
        // members than draws.
        for (int i = random.bounded(5); i > 0; --i)
            node.set(QString::fromLatin1(keys[random.bounded(6)]), randomValue(random, depth + 1));
    }
    return node;
}

// One random change somewhere in the tree: a new value, an inserted or removed
// item, an added or removed member.
void mutate(Node &node, QRandomGenerator &random, int depth)
{
    // A container that is not empty passes the change on to one of its children in one of three
    // cases; otherwise the change happens at this level.
    if (node.kind == Node::array && !node.items.isEmpty() && random.bounded(3) == 0) {
        mutate(node.items[random.bounded(int(node.items.size()))], random, depth + 1);
        return;
    }
    if (node.kind == Node::object && !node.members.isEmpty() && random.bounded(3) == 0) {
        mutate(node.members[random.bounded(int(node.members.size()))].second, random, depth + 1);
        return;
    }
    const int change = random.bounded(3);
    if (node.kind == Node::array && change == 0) {
        // The bound is one more than the size so that the new item can also land at the end.
        node.items.insert(random.bounded(int(node.items.size()) + 1), randomValue(random, depth + 1));
    } else if (node.kind == Node::array && change == 1 && !node.items.isEmpty()) {
        node.items.removeAt(random.bounded(int(node.items.size())));
    } else if (node.kind == Node::object && change == 0) {
        // One of k0 to k3, names that randomValue does not use. A name from an earlier edit may
        // come up again and is then overwritten.
        node.set(QStringLiteral("k%1").arg(random.bounded(4)), randomValue(random, depth + 1));
    } else if (node.kind == Node::object && change == 1 && !node.members.isEmpty()) {
        node.members.removeAt(random.bounded(int(node.members.size())));
    } else {
        // Taken for scalars, for change 2, and for a removal from an empty container. The same
        // depth is passed on, so the limit on nesting still holds.
        node = randomValue(random, depth);
    }
}

} // namespace

void TestJsonPatch::roundTrip_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    auto row = [](const char *name, const char *left, const char *right) {
        QTest::newRow(name) << QString::fromUtf8(left) << QString::fromUtf8(right);
    };
    row("equal", "{\"a\":[1,2]}", "{\"a\":[1,2]}");
    row("scalar root", "1", "\"x\"");
    // The kinds of the roots differ, so no member or item path can express the change and the
    // document has to be replaced as a whole.
    row("object to array at root", "{\"a\":1}", "[1]");
    row("member changed, added, removed", "{\"a\":1,\"b\":2}", "{\"a\":3,\"c\":4}");
    // Each old item moves by one position, so the round trip fails if later indices are not
    // counted in the changed array.
    row("insert at front", "[1,2,3]", "[0,1,2,3]");
    row("insert in the middle", "[1,2,3]", "[1,9,2,3]");
    row("remove several", "[1,2,3,4,5]", "[1,5]");
    row("grow and change", "[1,2]", "[7,8,9,10]");
    row("shrink to empty", "[1,[2],{\"a\":3}]", "[]");
    row("nested arrays", "[[1,2],[3]]", "[[1],[3,4],[5]]");
    // The paths for these members are /a~1b, /~0x and / alone.
    row("keys needing escapes", "{\"a/b\":1,\"~x\":2,\"\":3}", "{\"a/b\":2,\"~x\":[],\"\":{\"\":0}}");
    // The left side counts as {"a":2}, so only b really differs.
    row("duplicate keys, last wins", "{\"a\":1,\"a\":2}", "{\"a\":2,\"b\":1}");
    row("repeated items", "[1,1,1]", "[1,1]");
    row("users sample", "{\"users\":[{\"id\":1,\"name\":\"Mira\"},{\"id\":2,\"name\":\"Tomas\"}],\"v\":1}",
        "{\"users\":[{\"id\":3,\"name\":\"Nadia\"},{\"id\":1,\"name\":\"Mira\",\"role\":\"admin\"}],\"v\":"
        "2}");
    // The right value is half of a surrogate pair, which must survive being written into the patch
    // and parsed back.
    row("unicode", "{\"\u00e9\":\"\U0001F600\"}", "{\"\u00e9\":\"\\ud800\"}");
}

void TestJsonPatch::roundTrip()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    checkRoundTrip(left, right);
    // The reverse direction turns insertions into removals, so one row covers both.
    checkRoundTrip(right, left);
}

void TestJsonPatch::randomEdits()
{
    // The fixed seed gives the same documents in every run, so a failing round can be repeated.
    QRandomGenerator random(21);
    for (int round = 0; round < 2000; ++round) {
        const Node left = randomValue(random, 0);
        // A separate copy by value; the edits below do not reach left.
        Node right = left;
        for (int edits = 1 + random.bounded(4); edits > 0; --edits)
            mutate(right, random, 0);
        // The trees are passed as text, so each round also goes through the parser and the
        // serializer.
        checkRoundTrip(left.json(), right.json());
        // A failed check only leaves checkRoundTrip, so without this the loop would carry on and
        // report further rounds.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestJsonPatch::operations_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("patch");
    // Numbers are compared by value and members by name. With nothing to do the patch is a bare
    // pair of brackets without line breaks.
    QTest::newRow("equivalent numbers give no operation")
        << QStringLiteral("{\"a\":1,\"b\":2}") << QStringLiteral("{\"b\":2.0,\"a\":1e0}")
        << QStringLiteral("[]");
    // Going from [1,2,3] to [1,3] takes a single removal at index 1, not a replacement followed by
    // a removal at the end. Members only on the right come last.
    QTest::newRow("one per line, pointer escapes")
        << QStringLiteral("{\"a/b\":1,\"x\":[1,2,3]}") << QStringLiteral("{\"x\":[1,3],\"~\":true}")
        << QStringLiteral(
               "[\n  {\"op\":\"remove\",\"path\":\"/a~1b\"},\n  {\"op\":\"remove\",\"path\":\"/x/1\"},\n"
               "  {\"op\":\"add\",\"path\":\"/~0\",\"value\":true}\n]");
    QTest::newRow("root replaced") << QStringLiteral("[1]") << QStringLiteral("{\"a\":1}")
                                   << QStringLiteral(
                                          "[\n  {\"op\":\"replace\",\"path\":\"\",\"value\":{\"a\":1}}\n]");
}

void TestJsonPatch::operations()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, patch);
    // Compared as text, so the indentation and the order of op, path and value are fixed as well.
    QCOMPARE(JsonPatch::between(*JsonTools::parse(left), *JsonTools::parse(right)), patch);
}

void TestJsonPatch::withoutKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The blank after the comma is not part of the name. A listed member goes whatever its value
    // is, while an object that loses all its members stays as {}.
    QTest::newRow("at any depth")
        << QStringLiteral("updatedAt, id")
        << QStringLiteral("{\"id\":1,\"a\":[{\"id\":2,\"updatedAt\":3,\"b\":4}],\"c\":{\"id\":{}}}")
        << QStringLiteral("{\"a\":[{\"b\":4}],\"c\":{}}");
    // Entries that are blank after trimming are dropped, so they do not count as a name to filter
    // by.
    QTest::newRow("empty list keeps all")
        << QStringLiteral(" , ") << QStringLiteral("{\"id\":1}") << QStringLiteral("{\"id\":1}");
    // Upper and lower case differ, so only the second member goes.
    QTest::newRow("names are exact") << QStringLiteral("Id") << QStringLiteral("{\"id\":1,\"Id\":2}")
                                     << QStringLiteral("{\"id\":1}");
}

void TestJsonPatch::withoutKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    JsonValuePtr filtered = JsonPatch::withoutKeys(JsonTools::parse(input), JsonPatch::keyList(keys));
    // Serialized text also shows that the remaining members keep their order and spelling.
    QCOMPARE(JsonTools::serialize(*filtered), expected);
}

QTEST_APPLESS_MAIN(TestJsonPatch)
#include "tst_jsonpatch.moc"
