/*
 * Checks a JSONPath engine from the outside: a query is compiled, applied to a parsed document,
 * and the selected nodes are compared by serialized value and by normalized path. Most tests are
 * table-driven: a slot ending in _data fills rows, and Qt Test then calls the slot of the same
 * name without the suffix once per row. The tests that evaluate queries mostly go through run(),
 * which parses, compiles, selects and flattens the result into an Outcome. The tests for rejected
 * queries stop at compile() and compare the exact message, column included. No state passes
 * between slots, so rows can be added or reordered freely.
 */
#include "core/json/JsonTools.h"
#include "core/json/path/JsonPath.h"

#include <QTest>

using namespace dexaro;

namespace {

// A document with four books and one bicycle. Array positions and member order matter, since the
// expected paths use indices 0 to 3 and expect the books before the bicycle.
const char *const bookstore = R"({ "store": {
    "book": [
      { "category": "reference", "author": "Nigel Rees", "title": "Sayings of the Century", "price": 8.95 },
      { "category": "fiction", "author": "Evelyn Waugh", "title": "Sword of Honour", "price": 12.99 },
      { "category": "fiction", "author": "Herman Melville", "title": "Moby Dick",
        "isbn": "0-553-21311-3", "price": 8.99 },
      { "category": "fiction", "author": "J. R. R. Tolkien", "title": "The Lord of the Rings",
        "isbn": "0-395-19395-8", "price": 22.99 }
    ],
    "bicycle": { "color": "red", "price": 399 }
  }
})";

// The numbers at indices 0 to 5 of "a" have no member b, while the objects at 6 to 9 do. The value
// of b is an empty object at index 8, which separates existence tests from string comparisons.
const char *const filterDocument = R"({
  "a": [3, 5, 1, 2, 4, 6, {"b": "j"}, {"b": "k"}, {"b": {}}, {"b": "kilo"}],
  "o": {"p": 1, "q": 2, "r": 3, "s": 5, "t": {"u": 6}},
  "e": "f"
})";

// Seven strings, so the valid indices are 0 to 6 and a negative index i refers to i + 7.
const char *const letters = R"(["a", "b", "c", "d", "e", "f", "g"])";

// Both members keep the order in which nodes were selected. A node selected twice appears twice in
// each, so duplicates are visible to the comparisons.
struct Outcome
{
    QString values; // the selected values as one compact JSON array
    QStringList paths;
};

// Takes text for both inputs and lets exceptions from parsing or compiling escape, so a row that
// reaches run() is expected to have a valid document and a valid query.
Outcome run(const QString &document, const QString &query)
{
    // The root stays owned here for the whole function, because a position is just a list of child
    // indices and normalizedPath() needs the document to turn those indices back into names.
    const JsonValuePtr root = JsonTools::parse(document);
    const JsonPathResult result = JsonPath::compile(query).select(*root);
    Outcome outcome;
    QStringList values;
    for (qsizetype i = 0; i < result.size(); ++i) {
        values << JsonTools::serialize(result.value(i));
        outcome.paths << JsonPath::normalizedPath(*root, result.position(i));
    }
    // Joining an empty list gives an empty string, so a query that selects nothing yields "[]",
    // not a null or empty string. Rows can therefore state an empty result explicitly.
    outcome.values = QLatin1Char('[') + values.join(QLatin1Char(',')) + QLatin1Char(']');
    return outcome;
}

} // namespace

// Qt Test pairs the slots by name, so renaming one half of a pair breaks the link. The names and
// types given to addColumn() must match the QFETCH() calls in the partner slot. The last slot has
// no table and runs once.
class TestJsonPath : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void comparisons_data();
    void comparisons();
    void invalid_data();
    void invalid();
    void wellTyped_data();
    void wellTyped();
    void normalizedNames_data();
    void normalizedNames();
    void regex_data();
    void regex();
    void duplicateKeysAndNumbers_data();
    void duplicateKeysAndNumbers();
    void deepNestingAndLargeArrays();
};

void TestJsonPath::examples_data()
{
    // A row gives the document, the query, the expected values as one compact array, and the
    // expected paths. A null QString for values means that just the paths are checked, which keeps
    // rows with large results short.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("paths");

    const QString store = QString::fromUtf8(bookstore);
    // Common prefix of the book paths. Appending "[2]['author']" gives the full path of the third
    // book's author.
    const QString book = QStringLiteral("$['store']['book']");
    // The overview of example expressions, on the bookstore.
    QTest::newRow("all authors by wildcard")
        << store << "$.store.book[*].author"
        << R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])"
        << QStringList{book + "[0]['author']", book + "[1]['author']", book + "[2]['author']",
                       book + "[3]['author']"};
    // Must give the same nodes in the same order as the wildcard row before it, though it searches
    // every level instead of naming the way down.
    QTest::newRow("all authors by descendant")
        << store << "$..author"
        << R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])"
        << QStringList{book + "[0]['author']", book + "[1]['author']", book + "[2]['author']",
                       book + "[3]['author']"};
    QTest::newRow("everything in store")
        << store << "$.store.*" << QString() << QStringList{"$['store']['book']", "$['store']['bicycle']"};
    // The order follows the document: the four prices inside the book array, then the bicycle's.
    QTest::newRow("all prices in store")
        << store << "$.store..price"
        << "[8.95,12.99,8.99,22.99,399]"
        << QStringList{book + "[0]['price']", book + "[1]['price']", book + "[2]['price']",
                       book + "[3]['price']", "$['store']['bicycle']['price']"};
    QTest::newRow("third book") << store << "$..book[2]" << QString() << QStringList{book + "[2]"};
    QTest::newRow("third book's author") << store << "$..book[2].author"
                                         << R"(["Herman Melville"])" << QStringList{book + "[2]['author']"};
    // A missing member is an empty result, not an error.
    QTest::newRow("missing member") << store << "$..book[2].publisher"
                                    << "[]" << QStringList{};
    // A negative index counts from the end: with four books, -1 becomes 4 - 1 = 3, and the
    // normalized path shows the resolved index.
    QTest::newRow("last book") << store << "$..book[-1]" << QString() << QStringList{book + "[3]"};
    QTest::newRow("first two by index")
        << store << "$..book[0,1]" << QString() << QStringList{book + "[0]", book + "[1]"};
    QTest::newRow("first two by slice")
        << store << "$..book[:2]" << QString() << QStringList{book + "[0]", book + "[1]"};
    // A query standing alone in a filter tests existence. Only the books at 2 and 3 have an isbn
    // member.
    QTest::newRow("books with isbn") << store << "$..book[?@.isbn]" << QString()
                                     << QStringList{book + "[2]", book + "[3]"};
    // The prices 8.95 and 8.99 pass, 12.99 and 22.99 do not, which leaves indices 0 and 2.
    QTest::newRow("books under 10") << store << "$..book[?@.price<10]" << QString()
                                    << QStringList{book + "[0]", book + "[2]"};
    // A node's children are listed together before their own children: first a and c, then the two
    // elements of a, then the b inside the second element. The root itself is not selected.
    QTest::newRow("all member values")
        << "{\"a\":[1,{\"b\":2}],\"c\":3}"
        << "$..*"
        << R"([[1,{"b":2}],3,1,{"b":2},2])"
        << QStringList{"$['a']", "$['c']", "$['a'][0]", "$['a'][1]", "$['a'][1]['b']"};

    // Root identifier.
    QTest::newRow("root") << R"({"k": "v"})"
                          << "$"
                          << R"([{"k":"v"}])" << QStringList{"$"};

    // Name selector.
    const QString names = QStringLiteral(R"({"o": {"j j": {"k.k": 3}}, "'": {"@": 2}})");
    QTest::newRow("name with space") << names << "$.o['j j']"
                                     << R"([{"k.k":3}])" << QStringList{"$['o']['j j']"};
    // The dot inside the quoted name belongs to the name. If it were split there, the query would
    // look for a member k and find nothing.
    QTest::newRow("nested names") << names << "$.o['j j']['k.k']"
                                  << "[3]" << QStringList{"$['o']['j j']['k.k']"};
    QTest::newRow("double quoted names") << names << R"($.o["j j"]["k.k"])"
                                         << "[3]" << QStringList{"$['o']['j j']['k.k']"};
    // Names that look like syntax work when quoted. The normalized path is always written with
    // single quotes, so the apostrophe has to be escaped in it while the at sign is not.
    QTest::newRow("unusual names") << names << R"($["'"]["@"])"
                                   << "[2]" << QStringList{R"($['\'']['@'])"};

    // Escapes in names.
    const QString escapes = QStringLiteral(R"({"\b\t\n\f\r\"'/\\é😀": 1})");
    // The query spells the slash, the accented letter and the emoji as escapes, with a surrogate
    // pair for the emoji. Once decoded they equal the document's name, and the normalized path
    // writes those three literally, escaping only what a single-quoted name needs.
    QTest::newRow("every escape, double quotes")
        << escapes << R"($["\b\t\n\f\r\"'\/\\\u00e9\uD83D\uDE00"])"
        << "[1]" << QStringList{QStringLiteral(R"($['\b\t\n\f\r"\'/\\é😀'])")};
    // The same name with the other quote style and the other letter case in the hexadecimal
    // digits. Both spellings must lead to the same normalized path.
    QTest::newRow("every escape, single quotes")
        << escapes << R"($['\b\t\n\f\r"\'\/\\\u00E9\ud83d\ude00'])"
        << "[1]" << QStringList{QStringLiteral(R"($['\b\t\n\f\r"\'/\\é😀'])")};
    QTest::newRow("non-ASCII shorthand")
        << QStringLiteral(R"({"größe": 1, "😀": 2})") << QStringLiteral("$.größe") << "[1]"
        << QStringList{QStringLiteral("$['größe']")};
    // The emoji takes two UTF-16 units, so the scanner for unquoted names has to accept a
    // surrogate pair as one character.
    QTest::newRow("astral shorthand") << QStringLiteral(R"({"größe": 1, "😀": 2})") << QStringLiteral("$.😀")
                                      << "[2]" << QStringList{QStringLiteral("$['😀']")};

    // Wildcard selector.
    const QString wild = QStringLiteral(R"({"o": {"j": 1, "k": 2}, "a": [5, 3]})");
    QTest::newRow("wildcard object values") << wild << "$[*]"
                                            << R"([{"j":1,"k":2},[5,3]])" << QStringList{"$['o']", "$['a']"};
    QTest::newRow("wildcard nested") << wild << "$.o[*]"
                                     << "[1,2]" << QStringList{"$['o']['j']", "$['o']['k']"};
    // Each selector in a bracket runs over the whole input node in turn and its results are
    // appended. Nothing is merged, so two wildcards give 1, 2 and then 1, 2 again.
    QTest::newRow("wildcard twice") << wild << "$.o[*, *]"
                                    << "[1,2,1,2]"
                                    << QStringList{"$['o']['j']", "$['o']['k']", "$['o']['j']",
                                                   "$['o']['k']"};
    QTest::newRow("wildcard array") << wild << "$.a[*]"
                                    << "[5,3]" << QStringList{"$['a'][0]", "$['a'][1]"};

    // Index selector.
    QTest::newRow("index") << R"(["a","b"])"
                           << "$[1]"
                           << R"(["b"])" << QStringList{"$[1]"};
    // With two elements, -2 resolves to 2 - 2 = 0, the lowest negative index that still selects
    // something.
    QTest::newRow("index from end") << R"(["a","b"])"
                                    << "$[-2]"
                                    << R"(["a"])" << QStringList{"$[0]"};
    QTest::newRow("index past end") << R"(["a","b"])"
                                    << "$[2]"
                                    << "[]" << QStringList{};
    // -3 resolves to 2 - 3 = -1, which is still outside the array. It must select nothing, not
    // wrap around or clamp to the first element.
    QTest::newRow("index before start") << R"(["a","b"])"
                                        << "$[-3]"
                                        << "[]" << QStringList{};

    // Array slice selector.
    QTest::newRow("slice default step") << letters << "$[1:3]"
                                        << R"(["b","c"])" << QStringList{"$[1]", "$[2]"};
    // An omitted end with a positive step runs to the end of the array, so 5 and 6 are taken.
    QTest::newRow("slice no end") << letters << "$[5:]"
                                  << R"(["f","g"])" << QStringList{"$[5]", "$[6]"};
    QTest::newRow("slice step 2") << letters << "$[1:5:2]"
                                  << R"(["b","d"])" << QStringList{"$[1]", "$[3]"};
    // A negative step walks down from the start and stops before the end: 5, then 3, and 1 is
    // excluded.
    QTest::newRow("slice negative step") << letters << "$[5:1:-2]"
                                         << R"(["f","d"])" << QStringList{"$[5]", "$[3]"};
    // With a negative step the omitted bounds swap roles: the walk starts at the last element, 6,
    // and includes 0.
    QTest::newRow("slice reversed") << letters << "$[::-1]"
                                    << R"(["g","f","e","d","c","b","a"])"
                                    << QStringList{"$[6]", "$[5]", "$[4]", "$[3]", "$[2]", "$[1]", "$[0]"};
    // Step 0 is legal but selects nothing. An implementation that simply added the step would loop
    // forever here.
    QTest::newRow("slice step 0") << letters << "$[::0]"
                                  << "[]" << QStringList{};
    // These are the largest bounds a query may contain. They are clamped to the array, so the walk
    // is 0, 3, 6, and adding the length or the step must not overflow.
    QTest::newRow("slice huge bounds") << letters << "$[-9007199254740991:9007199254740991:3]"
                                       << R"(["a","d","g"])" << QStringList{"$[0]", "$[3]", "$[6]"};
    QTest::newRow("slice with blanks") << letters << "$[ 1 : 3 : 1 ]"
                                       << R"(["b","c"])" << QStringList{"$[1]", "$[2]"};

    // Filter selector.
    const QString filter = QString::fromUtf8(filterDocument);
    // For the numbers in the array @.b finds nothing, and nothing does not equal a string, so they
    // drop out without an error.
    QTest::newRow("member comparison") << filter << "$.a[?@.b == 'kilo']"
                                       << R"([{"b":"kilo"}])" << QStringList{"$['a'][9]"};
    QTest::newRow("parenthesised filter") << filter << "$.a[?(@.b == 'kilo')]"
                                          << R"([{"b":"kilo"}])" << QStringList{"$['a'][9]"};
    // The objects are not ordered against a number, so the comparison is false for them. Of the
    // numbers, 5, 4 and 6 exceed 3.5 and keep their array order.
    QTest::newRow("value comparison") << filter << "$.a[?@>3.5]"
                                      << "[5,4,6]" << QStringList{"$['a'][1]", "$['a'][4]", "$['a'][5]"};
    // Existence asks whether a node was found, not whether its value is empty, so the element
    // whose b is {} is selected too.
    QTest::newRow("existence") << filter << "$.a[?@.b]"
                               << R"([{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}])"
                               << QStringList{"$['a'][6]", "$['a'][7]", "$['a'][8]", "$['a'][9]"};
    // Unlike a comparison, an existence test may use a query that selects several nodes. The
    // string member "e" has no children, so it is left out.
    QTest::newRow("non-singular existence")
        << filter << "$[?@.*]" << QString() << QStringList{"$['a']", "$['o']"};
    // The inner filter runs on the children of each root member. Among the children of "o" even
    // the object t has no member b, so only "a" passes.
    QTest::newRow("nested filters") << filter << "$[?@[?@.b]]" << QString() << QStringList{"$['a']"};
    QTest::newRow("two filters") << filter << "$.o[?@<3, ?@<3]"
                                 << "[1,2,1,2]"
                                 << QStringList{"$['o']['p']", "$['o']['q']", "$['o']['p']", "$['o']['q']"};
    QTest::newRow("logical or") << filter << R"($.a[?@<2 || @.b == "k"])"
                                << R"([1,{"b":"k"}])" << QStringList{"$['a'][2]", "$['a'][7]"};
    // match() must cover the whole string, so "kilo" fails the one-character class. The b that is
    // an object gives false, not an error.
    QTest::newRow("match") << filter << R"($.a[?match(@.b, "[jk]")])"
                           << R"([{"b":"j"},{"b":"k"}])" << QStringList{"$['a'][6]", "$['a'][7]"};
    // search() accepts a match anywhere, so "kilo" now passes because of its k.
    QTest::newRow("search") << filter << R"($.a[?search(@.b, "[jk]")])"
                            << R"([{"b":"j"},{"b":"k"},{"b":"kilo"}])"
                            << QStringList{"$['a'][6]", "$['a'][7]", "$['a'][9]"};
    QTest::newRow("logical and") << filter << "$.o[?@>1 && @<4]"
                                 << "[2,3]" << QStringList{"$['o']['q']", "$['o']['r']"};
    QTest::newRow("object logical or") << filter << "$.o[?@.u || @.x]"
                                       << R"([{"u":6}])" << QStringList{"$['o']['t']"};
    // Both sides are empty for the six numbers, and two empty results count as equal. The objects
    // do have a b, so they are compared with nothing and fail.
    QTest::newRow("absent on both sides")
        << filter << "$.a[?@.b == $.x]"
        << "[3,5,1,2,4,6]"
        << QStringList{"$['a'][0]", "$['a'][1]", "$['a'][2]", "$['a'][3]", "$['a'][4]", "$['a'][5]"};
    QTest::newRow("self comparison") << filter << "$.a[?@ == @]"
                                     << R"([3,5,1,2,4,6,{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}])"
                                     << QStringList{"$['a'][0]", "$['a'][1]", "$['a'][2]", "$['a'][3]",
                                                    "$['a'][4]", "$['a'][5]", "$['a'][6]", "$['a'][7]",
                                                    "$['a'][8]", "$['a'][9]"};
    // For the numbers, 3, 5 and 4 lie between 2 and 6 and are removed by the negation. For the
    // objects both comparisons are false, so the negated group is true, and the second condition
    // is what excludes them.
    QTest::newRow("not and parentheses") << filter << "$.a[?!(@ > 2 && @ < 6) && !@.b]"
                                         << "[1,2,6]" << QStringList{"$['a'][2]", "$['a'][3]", "$['a'][5]"};
    // A filter looks at the children of its input. A string has none, so even a test that any
    // child would pass selects nothing.
    QTest::newRow("filter on scalar selects nothing") << filter << "$.e[?@]"
                                                      << "[]" << QStringList{};

    // Functions.
    const QString people = QStringLiteral(
        R"([{"name":"Ann","tags":["a","b","c"]},{"name":"Bo😀","tags":[]},{"name":5,"tags":{"x":1}}])");
    // The second name is two letters and an emoji: three characters but four UTF-16 units.
    // Counting units would lose this element. The third name is a number, has no length, and does
    // not equal 3.
    QTest::newRow("length of string counts characters")
        << people << "$[?length(@.name) == 3]" << QString() << QStringList{"$[0]", "$[1]"};
    // The length of an array is its element count and of an object its member count: 3, 0 and 1
    // here, so the first and third pass.
    QTest::newRow("length of array and object")
        << people << "$[?length(@.tags) >= 1]" << QString() << QStringList{"$[0]", "$[2]"};
    // The length of a number and the length of a missing member both yield nothing, and nothing
    // equals nothing. For the two string names a number is compared with nothing, which is false.
    QTest::newRow("length of number is nothing")
        << people << "$[?length(@.name) == length(@.missing)]" << QString() << QStringList{"$[2]"};
    QTest::newRow("count") << people << "$[?count(@.tags[*]) == 3]" << QString() << QStringList{"$[0]"};
    // A singular query that finds its node counts as one, whatever type the value has.
    QTest::newRow("count of singular")
        << people << "$[?count(@.name) == 1]" << QString() << QStringList{"$[0]", "$[1]", "$[2]"};
    // value() unwraps a node list of exactly one. The inner filter leaves a single 'b' for the
    // first element and an empty list for the others.
    QTest::newRow("value of one node")
        << people << "$[?value(@.tags[?@ == 'b']) == 'b']" << QString() << QStringList{"$[0]"};
    // The first element has three tags, and value() then yields nothing instead of taking the
    // first one, 'a'. The second has none, and the third has the single value 1.
    QTest::newRow("value of several nodes is nothing")
        << people << "$[?value(@.tags[*]) == 'a']" << QString() << QStringList{};
    // The filter tests the members of the root, so the selected node is store itself, not the
    // bicycle whose color is found below it.
    QTest::newRow("descendant value")
        << store << R"($[?value(@..color) == "red"])" << QString() << QStringList{"$['store']"};
    // The third name is the number 5. It is not turned into a string for the pattern, so nothing
    // matches.
    QTest::newRow("match on non-string is false") << people << "$[?match(@.name, '5')]"
                                                  << "[]" << QStringList{};
    // The pattern comes from the element being tested, so it can differ between elements and
    // cannot be prepared when the query is compiled.
    QTest::newRow("pattern from the document") << R"([{"s":"abc","p":"a.c"},{"s":"abc","p":"x"}])"
                                               << "$[?match(@.s, @.p)]" << QString() << QStringList{"$[0]"};

    // Child segment.
    QTest::newRow("indices") << letters << "$[0, 3]"
                             << R"(["a","d"])" << QStringList{"$[0]", "$[3]"};
    // Selectors contribute in the order written: the slice gives 0 and 1, then the index adds 5.
    QTest::newRow("slice and index") << letters << "$[0:2, 5]"
                                     << R"(["a","b","f"])" << QStringList{"$[0]", "$[1]", "$[5]"};
    QTest::newRow("duplicated entries") << letters << "$[0, 0]"
                                        << R"(["a","a"])" << QStringList{"$[0]", "$[0]"};

    // Descendant segment.
    const QString tree = QStringLiteral(R"({"o": {"j": 1, "k": 2}, "a": [5, 3, [{"j": 4}, {"k": 6}]]})");
    QTest::newRow("descendant names") << tree << "$..j"
                                      << "[1,4]" << QStringList{"$['o']['j']", "$['a'][2][0]['j']"};
    // An index applies only to arrays. The search passes through the objects without selecting
    // from them, and finds the first element of the outer and of the nested array.
    QTest::newRow("descendant index") << tree << "$..[0]"
                                      << R"([5,{"j":4}])" << QStringList{"$['a'][0]", "$['a'][2][0]"};
    // The expected order for the tree: the root's members, then the members of o, then the
    // elements of a, then what the nested array holds. A parent always comes before its children,
    // and siblings keep their document order.
    const QStringList everything{
        "$['o']",    "$['a']",       "$['o']['j']",  "$['o']['k']",       "$['a'][0]",        "$['a'][1]",
        "$['a'][2]", "$['a'][2][0]", "$['a'][2][1]", "$['a'][2][0]['j']", "$['a'][2][1]['k']"};
    QTest::newRow("descendant wildcard") << tree << "$..[*]" << QString() << everything;
    QTest::newRow("descendant wildcard shorthand") << tree << "$..*" << QString() << everything;
    // The descendant segment starts at its input node, so members of the root are found as well as
    // deeper ones.
    QTest::newRow("input value is visited") << tree << "$..o"
                                            << R"([{"j":1,"k":2}])" << QStringList{"$['o']"};
    // Both wildcards are applied to one visited node before the search moves on, so the pair j, k
    // is given twice in a row. The values are numbers and add nothing further.
    QTest::newRow("descendant two wildcards")
        << tree << "$.o..[*, *]"
        << "[1,2,1,2]" << QStringList{"$['o']['j']", "$['o']['k']", "$['o']['j']", "$['o']['k']"};
    QTest::newRow("multiple segments")
        << tree << "$.a..[0, 1]"
        << R"([5,3,{"j":4},{"k":6}])"
        << QStringList{"$['a'][0]", "$['a'][1]", "$['a'][2][0]", "$['a'][2][1]"};

    // null.
    const QString nulls = QStringLiteral(R"({"a": null, "b": [null], "c": [{}], "null": 1})");
    QTest::newRow("null value") << nulls << "$.a"
                                << "[null]" << QStringList{"$['a']"};
    // null has no elements or members, so stepping into it gives an empty result, like stepping
    // into any other scalar.
    QTest::newRow("null as array") << nulls << "$.a[0]"
                                   << "[]" << QStringList{};
    QTest::newRow("null as object") << nulls << "$.a.d"
                                    << "[]" << QStringList{};
    QTest::newRow("null element") << nulls << "$.b[0]"
                                  << "[null]" << QStringList{"$['b'][0]"};
    QTest::newRow("null by wildcard") << nulls << "$.b[*]"
                                      << "[null]" << QStringList{"$['b'][0]"};
    // A node holding null still exists. An implementation that treats null as absent would fail
    // here.
    QTest::newRow("null exists") << nulls << "$.b[?@]"
                                 << "[null]" << QStringList{"$['b'][0]"};
    QTest::newRow("null compared") << nulls << "$.b[?@==null]"
                                   << "[null]" << QStringList{"$['b'][0]"};
    // A missing member yields nothing, which differs from the value null. Together with the row
    // before it, this keeps the two cases apart.
    QTest::newRow("missing is not null") << nulls << "$.c[?@.d==null]"
                                         << "[]" << QStringList{};
    // After a dot, null is an ordinary member name. It is a keyword only where a filter expects a
    // literal.
    QTest::newRow("member called null") << nulls << "$.null"
                                        << "[1]" << QStringList{"$['null']"};

    // Normalized paths.
    QTest::newRow("normalized name") << R"({"a": 1})"
                                     << "$.a"
                                     << "[1]" << QStringList{"$['a']"};
    QTest::newRow("normalized index") << "[1,2,3,4,5]"
                                      << "$[1]"
                                      << "[2]" << QStringList{"$[1]"};
    // With five elements, -3 resolves to 5 - 3 = 2. A normalized path shows the resolved index and
    // never a negative one.
    QTest::newRow("normalized negative index") << "[1,2,3,4,5]"
                                               << "$[-3]"
                                               << "[3]" << QStringList{"$[2]"};
    QTest::newRow("normalized slice") << R"({"a":{"b":[0,1]}})"
                                      << "$.a.b[1:2]"
                                      << "[1]" << QStringList{"$['a']['b'][1]"};
    QTest::newRow("normalized control character") << QStringLiteral("{\"\\u000b\": 1}") << R"($["\u000B"])"
                                                  << "[1]" << QStringList{R"($['\u000b'])"};
    // An escape that the query did not need is gone from the normalized path, so each name has a
    // single normalized spelling.
    QTest::newRow("normalized plain letter") << R"({"a": 1})"
                                             << R"($["\u0061"])"
                                             << "[1]" << QStringList{"$['a']"};
}

void TestJsonPath::examples()
{
    QFETCH(QString, document);
    QFETCH(QString, query);
    QFETCH(QString, values);
    QFETCH(QStringList, paths);

    const Outcome outcome = run(document, query);
    // Paths are compared first because they show which nodes were picked even where the values are
    // equal, as with duplicated numbers.
    QCOMPARE(outcome.paths, paths);
    // The test is for null, not for empty: rows that expect no nodes pass "[]" and are still
    // compared, while rows that pass QString() skip the check.
    if (!values.isNull())
        QCOMPARE(outcome.values, values);
}

// The comparison table, each comparison used as a filter over the two
// members of its document: true selects both, false selects none.
void TestJsonPath::comparisons_data()
{
    // The operands are literals or queries from the root, never from the current node, so one
    // row's comparison has the same result for each member of the document.
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<bool>("result");

    QTest::newRow("empty nodelists equal") << "$.absent1 == $.absent2" << true;
    // Less-or-equal is true when the sides are equal, even if they have no order. Two empty
    // results are equal, so this is true.
    QTest::newRow("equal implies less-or-equal") << "$.absent1 <= $.absent2" << true;
    QTest::newRow("empty against string") << "$.absent == 'g'" << false;
    QTest::newRow("empty nodelists not unequal") << "$.absent1 != $.absent2" << false;
    QTest::newRow("empty unequal to string") << "$.absent != 'g'" << true;
    QTest::newRow("numeric less-or-equal") << "1 <= 2" << true;
    QTest::newRow("strict numeric") << "1 > 2" << false;
    // A number and a string are never equal. No conversion takes place.
    QTest::newRow("type mismatch") << "13 == '13'" << false;
    QTest::newRow("string comparison") << "'a' <= 'b'" << true;
    QTest::newRow("strict string comparison") << "'a' > 'b'" << false;
    QTest::newRow("object against array") << "$.obj == $.arr" << false;
    QTest::newRow("object unequal array") << "$.obj != $.arr" << true;
    QTest::newRow("object equal itself") << "$.obj == $.obj" << true;
    QTest::newRow("object not unequal itself") << "$.obj != $.obj" << false;
    QTest::newRow("array equal itself") << "$.arr == $.arr" << true;
    QTest::newRow("array not unequal itself") << "$.arr != $.arr" << false;
    QTest::newRow("object against number") << "$.obj == 17" << false;
    QTest::newRow("object unequal number") << "$.obj != 17" << true;
    // Containers have no order, and these two are not equal either, so less-or-equal has nothing
    // to make it true.
    QTest::newRow("no order for containers") << "$.obj <= $.arr" << false;
    QTest::newRow("no strict order for containers") << "$.obj < $.arr" << false;
    // True through equality alone, in contrast to the object against the array.
    QTest::newRow("object less-or-equal itself") << "$.obj <= $.obj" << true;
    QTest::newRow("array less-or-equal itself") << "$.arr <= $.arr" << true;
    QTest::newRow("number <= array") << "1 <= $.arr" << false;
    QTest::newRow("number >= array") << "1 >= $.arr" << false;
    QTest::newRow("number > array") << "1 > $.arr" << false;
    QTest::newRow("number < array") << "1 < $.arr" << false;
    QTest::newRow("true <= true") << "true <= true" << true;
    // Booleans are equal or unequal but have no order, so the strict comparison is false while the
    // less-or-equal before it is true.
    QTest::newRow("no order for booleans") << "true > true" << false;
    // Beyond the table: numbers by value, strings by code point.
    QTest::newRow("numbers by value") << "1 == 1.0" << true;
    QTest::newRow("exponent") << "100 == 1e2" << true;
    // As a number literal -0 is allowed and equals 0. As an array index the same text is rejected,
    // which invalid_data() checks.
    QTest::newRow("negative zero") << "-0 == 0" << true;
    // The two integers differ in the last digit and round to the same double, so they must be
    // compared by their digits.
    QTest::newRow("beyond double precision") << "12345678901234567890 == 12345678901234567891" << false;
    // U+E000 comes before U+1F600 by code point. By UTF-16 units the emoji would come first, since
    // its leading unit D83D is below E000, so a plain unit-by-unit string comparison gives the
    // wrong order.
    QTest::newRow("astral after private use") << "'\\uE000' < '\\uD83D\\uDE00'" << true;
    QTest::newRow("empty string first") << "'' < 'a'" << true;
    QTest::newRow("prefix first") << "'ab' < 'abc'" << true;
    QTest::newRow("deep array equality") << "$.arr == $.arr2" << true;
    // obj2 has the members of obj in the other order and writes 1 as 1.0. Members are matched by
    // name, and the numbers inside are compared by value at every depth.
    QTest::newRow("object member order ignored") << "$.obj == $.obj2" << true;
}

void TestJsonPath::comparisons()
{
    QFETCH(QString, comparison);
    QFETCH(bool, result);
    // The document has four members. The filter runs once for each of them, so a true comparison
    // selects four nodes and a false one none. Adding or removing a member changes the number
    // expected below.
    const QString document = QStringLiteral(
        R"({"obj": {"x": "y", "z": [1]}, "arr": [2, 3], "arr2": [2.0, 3e0], "obj2": {"z": [1.0], "x": "y"}})");
    const Outcome outcome = run(document, QStringLiteral("$[?%1]").arg(comparison));
    QCOMPARE(outcome.paths.size(), result ? 4 : 0);
}

void TestJsonPath::invalid_data()
{
    // Each row pairs a query with the full message. Columns start at 1, count characters, and
    // point one past the end when the text stops too early. The wording is part of the check, so
    // changing a message means changing its rows.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "The query is empty; it must start with '$' at column 1";
    QTest::newRow("no root") << "store.book"
                             << "A query must start with '$' at column 1";
    // Blanks are refused before the root and after the last segment, though they are allowed
    // inside brackets, as the slice row with blanks shows.
    QTest::newRow("leading blank") << " $"
                                   << "A query must start with '$' at column 1";
    QTest::newRow("trailing blank") << "$.a "
                                    << "A query cannot end with whitespace at column 4";
    QTest::newRow("junk after query") << "$.a)"
                                      << "Expected '.', '..' or '[' to start a segment at column 4";
    // The query is two characters long and the name is expected after them, so the column is 3.
    QTest::newRow("dot without name") << "$."
                                      << "Expected a member name or '*' after '.' at column 3";
    QTest::newRow("digit after dot") << "$.1a"
                                     << "Expected a member name or '*' after '.' at column 3";
    QTest::newRow("blank after dot") << "$. a"
                                     << "Expected a member name or '*' after '.' at column 3";
    QTest::newRow("double dot alone") << "$.."
                                      << "Expected a member name, '*' or '[' after '..' at column 4";
    QTest::newRow("triple dot") << "$...a"
                                << "Expected a member name, '*' or '[' after '..' at column 4";
    QTest::newRow("empty brackets")
        << "$[]"
        << "Expected a selector: a quoted name, '*', an index, a slice or a filter at column 3";
    QTest::newRow("unterminated bracket") << "$[0"
                                          << "Unterminated '[': expected ',' or ']' at column 4";
    // The blank at column 4 is skipped before the parser looks for a separator, so the error
    // points at the 1 in column 5.
    QTest::newRow("missing comma") << "$[0 1]"
                                   << "Expected ',' or ']' at column 5";
    QTest::newRow("trailing comma")
        << "$[0,]"
        << "Expected a selector: a quoted name, '*', an index, a slice or a filter at column 5";
    // The column is that of the digit after the zero, not of the number's start.
    QTest::newRow("leading zero") << "$[01]"
                                  << "Integers cannot have leading zeros at column 4";
    QTest::newRow("negative zero index") << "$[-0]"
                                         << "'-0' is not a valid integer here at column 3";
    // One more than the largest accepted value, which the slice row with huge bounds uses
    // successfully.
    QTest::newRow("index too large")
        << "$[9007199254740992]"
        << "Integer out of range: indices and steps lie within ±9007199254740991 at column 3";
    QTest::newRow("step too small")
        << "$[::-9007199254740992]"
        << "Integer out of range: indices and steps lie within ±9007199254740991 at column 5";
    QTest::newRow("minus alone") << "$[-]"
                                 << "Expected a digit after '-' at column 4";
    // The column is that of the opening quote, which is more useful than the end of the text when
    // a quote was forgotten.
    QTest::newRow("unterminated string") << "$['abc"
                                         << "Unterminated string at column 3";
    QTest::newRow("control character in string") << "$['a\tb']"
                                                 << "Unescaped control character in string at column 5";
    QTest::newRow("bad escape") << R"($['\x'])"
                                << "Invalid escape sequence at column 4";
    // Only the quote that delimits the string may be escaped. Inside double quotes an apostrophe
    // is written plainly.
    QTest::newRow("other quote escaped") << R"($["\'"])"
                                         << "Invalid escape sequence at column 4";
    // The column points at the place where the four digits should start, after the backslash at 4
    // and the u at 5, and not at the backslash as for other bad escapes.
    QTest::newRow("short unicode escape")
        << R"($['\u12'])"
        << "Invalid \\u escape: four hexadecimal digits must follow at column 6";
    // Half of a surrogate pair is no character, so it is refused in either order: a high half
    // without a low one after it, or a low half on its own.
    QTest::newRow("lone high surrogate escape") << R"($['\uD800'])"
                                                << "Unpaired surrogate escape at column 4";
    QTest::newRow("lone low surrogate escape") << R"($['\uDC00'])"
                                               << "Unpaired surrogate escape at column 4";
    // The emoji counts as one column, so the final dot is column 7 and the missing name column 8.
    // Counting UTF-16 units would report 9.
    QTest::newRow("column counts characters")
        << QStringLiteral("$['😀'].") << "Expected a member name or '*' after '.' at column 8";
    QTest::newRow("empty filter")
        << "$[?]"
        << "Expected an expression: a query, a literal, a function, '!' or '(' at column 4";
    QTest::newRow("literal alone")
        << "$[?1]"
        << "A literal cannot stand alone as a test; compare it with something at column 4";
    // The expression ends after @.a, since a single equals sign is no operator. The parser then
    // expects the bracket to go on or close, which explains the wording.
    QTest::newRow("single equals") << "$[?@.a = 1]"
                                   << "Expected ',' or ']' at column 8";
    // The column points at the start of the query operand, not at the operator, because the
    // operand is what has to change.
    QTest::newRow("non-singular comparison")
        << "$[?@.* == 1]"
        << "Only singular queries (names and indices) can be compared; this one can select several nodes at "
           "column 4";
    QTest::newRow("descendant comparison")
        << "$[?@..a == 1]"
        << "Only singular queries (names and indices) can be compared; this one can select several nodes at "
           "column 4";
    // A comparison takes two operands and is not itself an operand, so the second operator at
    // column 11 is left over.
    QTest::newRow("chained comparison") << "$[?1 == 1 == 1]"
                                        << "Expected ',' or ']' at column 11";
    // Parentheses group logical expressions, not values. The literal inside is judged as a test of
    // its own, before the comparison after it is reached.
    QTest::newRow("parenthesised comparison operand")
        << "$[?(1) == 1]"
        << "A literal cannot stand alone as a test; compare it with something at column 5";
    QTest::newRow("negated comparison")
        << "$[?!@.a == 1]"
        << "A comparison cannot follow '!' directly; write !(a == b) at column 4";
    QTest::newRow("unclosed parenthesis") << "$[?(@.a]"
                                          << "Expected ')' at column 8";
    QTest::newRow("unknown word")
        << "$[?@.a == yes]"
        << "Unknown name 'yes': expected true, false, null or a function call at column 11";
    // An upper-case letter does not start a name here, so this gets the general message and not
    // the unknown name message of the previous row.
    QTest::newRow("capital True")
        << "$[?@.a == True]"
        << "Expected an expression: a query, a literal, a function, '!' or '(' at column 11";
    QTest::newRow("unknown function") << "$[?foo(@.a)]"
                                      << "Unknown function 'foo' at column 4";
    // The parenthesis must follow the name directly. With a blank between them the name is read as
    // a bare word, even though a function of that name exists.
    QTest::newRow("blank before call")
        << "$[?length (@.a) == 1]"
        << "Unknown name 'length': expected true, false, null or a function call at column 4";
    QTest::newRow("wrong argument count") << "$[?length(@.a, @.b) == 1]"
                                          << "length() takes 1 argument at column 4";
    QTest::newRow("match needs two") << "$[?match(@.a)]"
                                     << "match() takes 2 arguments at column 4";
    QTest::newRow("unclosed call") << "$[?length(@.a"
                                   << "Unclosed function call: expected ')' at column 14";
    QTest::newRow("number missing fraction") << "$[?@.a == 1.]"
                                             << "Expected digits after decimal point at column 13";
    QTest::newRow("number missing exponent") << "$[?@.a == 1e]"
                                             << "Expected digits in exponent at column 13";
    // The first parenthesis is at column 4, so column 67 is the 64th. The enclosing filter takes
    // one level and 63 parentheses take the other 63, which deepNestingAndLargeArrays() checks as
    // the accepted limit.
    QTest::newRow("nested too deeply")
        << "$[?" + QString(65, QLatin1Char('(')) + "@" + QString(65, QLatin1Char(')')) + "]"
        << "The query is nested too deeply (more than 64 levels) at column 67";
    // Each bracket is replaced by three characters, giving 65 filters inside one another. The
    // question mark of the 65th is at 3 + 64 * 3 = 195, so 64 nested filters are still accepted.
    QTest::newRow("nested filters too deeply")
        << "$" + QString(65, QLatin1Char('[')).replace(QLatin1String("["), QLatin1String("[?@")) +
               QString(65, QLatin1Char(']'))
        << "The query is nested too deeply (more than 64 levels) at column 195";
    QTest::newRow("number leading zero") << "$[?@.a == 007]"
                                         << "Numbers cannot have leading zeros at column 12";
}

void TestJsonPath::invalid()
{
    QFETCH(QString, query);
    QFETCH(QString, message);
    // Only compile() is called, so the error has to be found before any document is involved.
    // QFAIL returns from the slot, and an exception of another type is not caught here and fails
    // the run.
    try {
        JsonPath::compile(query);
        QFAIL("the query was accepted");
    } catch (const JsonPathException &e) {
        QCOMPARE(e.message(), message);
    }
}

// The function-expression examples, and their well-typedness.
void TestJsonPath::wellTyped_data()
{
    // Checks the types inside filters: a function takes and returns values, node lists or logical
    // results, and each must stand where that kind is allowed. Accepted and rejected queries share
    // one table.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message"); // empty when well-typed

    QTest::newRow("length of current") << "$[?length(@) < 3]"
                                       << "";
    // The wildcard can select several nodes while length() needs one value. The error is reported
    // at the argument, column 11, not at the function name.
    QTest::newRow("length of non-singular") << "$[?length(@.*) < 3]"
                                            << "Argument 1 of length() must be a value: a literal, a "
                                               "singular query (names and indices only) or a "
                                               "function that returns a value at column 11";
    QTest::newRow("count of wildcard") << "$[?count(@.*) == 1]"
                                       << "";
    // count() takes a query and nothing else, so even a literal is refused.
    QTest::newRow("count of literal") << "$[?count(1) == 1]"
                                      << "The argument of count() must be a query at column 10";
    QTest::newRow("match as test") << "$[?match(@.timezone, 'Europe/.*')]"
                                   << "";
    // The reverse of the value functions: a logical result can stand alone as a test but cannot be
    // an operand, not even against true.
    QTest::newRow("match compared")
        << "$[?match(@.timezone, 'Europe/.*') == true]"
        << "match() returns a logical result, which cannot be compared at column 4";
    QTest::newRow("value compared") << R"($[?value(@..color) == "red"])"
                                    << "";
    QTest::newRow("value as test") << "$[?value(@..color)]"
                                   << "value() returns a value, which cannot stand alone as a test; compare "
                                      "it with something at column 4";
    QTest::newRow("length as test") << "$[?length(@.a) || @.b]"
                                    << "length() returns a value, which cannot stand alone as a test; "
                                       "compare it with something at column 4";
    // value() turns the node list into a single value, which makes a query with a wildcard usable
    // as an argument of length().
    QTest::newRow("nested functions") << "$[?length(value(@.a[*])) > 1]"
                                      << "";
    // A comparison gives a logical result, which is not a value, so the message is the same as for
    // a query that is not singular.
    QTest::newRow("logical argument to value parameter")
        << "$[?length(@.a == 1) > 1]"
        << "Argument 1 of length() must be a value: a literal, a singular query (names and indices only) or "
           "a "
           "function that returns a value at column 11";
    QTest::newRow("search with literal subject") << "$[?search('abc', 'b')]"
                                                 << "";
    QTest::newRow("negated function") << "$[?!match(@.a, 'x')]"
                                      << "";
    QTest::newRow("absolute query in filter") << "$[?@.a == $.b[0]]"
                                              << "";
}

void TestJsonPath::wellTyped()
{
    QFETCH(QString, query);
    QFETCH(QString, message);
    try {
        JsonPath::compile(query);
        // Reached only if compile() did not throw, so it fails rows that expect a message. If a
        // row with an empty message throws instead, the comparison in the handler fails and shows
        // what was reported.
        QVERIFY2(message.isEmpty(), "the query was accepted");
    } catch (const JsonPathException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestJsonPath::normalizedNames_data()
{
    // Gives a member name after decoding and the path it must produce. It fixes which characters a
    // normalized path escapes and in which form.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain") << "a"
                           << "$['a']";
    QTest::newRow("empty") << ""
                           << "$['']";
    QTest::newRow("apostrophe") << "it's"
                                << R"($['it\'s'])";
    QTest::newRow("double quote stays") << "say \"hi\""
                                        << R"($['say "hi"'])";
    QTest::newRow("backslash") << "a\\b"
                               << R"($['a\\b'])";
    // These five have short escapes. Other control characters use the four-digit form of the next
    // row.
    QTest::newRow("named controls") << "\b\f\n\r\t"
                                    << R"($['\b\f\n\r\t'])";
    // QStringLiteral takes its length from the array, so the leading zero character is kept. A
    // plain char pointer would end there and give an empty name.
    QTest::newRow("other controls") << QStringLiteral("\u0000\u0001\u000b\u001f")
                                    << R"($['\u0000\u0001\u000b\u001f'])";
    // Code point 7F lies above the control range that is escaped, so it is copied as it is.
    QTest::newRow("delete stays") << QStringLiteral("\u007f") << QStringLiteral("$['\u007f']");
    QTest::newRow("non-ASCII stays") << QStringLiteral("größe 😀") << QStringLiteral("$['größe 😀']");
    QTest::newRow("slash stays") << "a/b"
                                 << "$['a/b']";
    // Half a pair cannot be written as text, so it is escaped like a control character.
    QTest::newRow("lone surrogate escaped") << QString(QChar(0xD800)) << R"($['\ud800'])";
}

void TestJsonPath::normalizedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    // The name is escaped for JSON first, so quotes, backslashes and control characters reach the
    // parser as part of the name and do not end the string.
    const QString document = QLatin1String("{\"") + JsonTools::escape(name) + QLatin1String("\":1}");
    const JsonValuePtr root = JsonTools::parse(document);
    // A position lists child indices from the root, so {0} is the first and only member of the
    // document, whatever its name.
    QCOMPARE(JsonPath::normalizedPath(*root, {0}), path);
    // Every normalized path of a well-formed name is itself a query that
    // finds the node again.
    if (!name.contains(QChar(0xD800)))
        QCOMPARE(run(document, path).paths, QStringList{path});
}

void TestJsonPath::regex_data()
{
    // Each row gives a pattern, a subject and the expected results of match() and search().
    // Whatever matches as a whole is also found, so no row has true followed by false.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("matches"); // whole string
    QTest::addColumn<bool>("found");   // anywhere

    QTest::newRow("plain") << "abc"
                           << "abc" << true << true;
    QTest::newRow("substring") << "b"
                               << "abc" << false << true;
    // The emoji is two UTF-16 units, yet one dot must cover it.
    QTest::newRow("dot is one character") << "a.c"
                                          << "a😀c" << true << true;
    // The dot leaves out line feed and carriage return and nothing else of that kind: the line
    // separator two rows on is accepted.
    QTest::newRow("dot refuses line feed") << "a.c"
                                           << "a\nc" << false << false;
    QTest::newRow("dot refuses carriage return") << "a.c"
                                                 << "a\rc" << false << false;
    QTest::newRow("dot takes line separator") << "a.c" << QStringLiteral("a\u2028c") << true << true;
    QTest::newRow("caret is literal") << "^a"
                                      << "^a" << true << true;
    // If the caret were passed through as an anchor, this would match. As a literal it needs a
    // caret in the subject, and there is none.
    QTest::newRow("caret is no anchor") << "^a"
                                        << "a" << false << false;
    QTest::newRow("dollar is literal") << "a$"
                                       << "xa$" << false << true;
    // Anchors must enclose the whole alternation. Added around it without a group, they would bind
    // to one branch each, and "ab" would match because it starts with a.
    QTest::newRow("alternation anchored as a whole") << "a|b"
                                                     << "ab" << false << true;
    QTest::newRow("alternation whole") << "a|bc"
                                       << "bc" << true << true;
    QTest::newRow("class with range") << "[a-c]+"
                                      << "abcab" << true << true;
    QTest::newRow("negated class takes line feed") << "[^a]"
                                                   << "\n"
                                                   << true << true;
    QTest::newRow("escaped metacharacters") << "\\(\\)\\*\\+\\-\\.\\?\\[\\]\\^\\{\\}\\|\\\\"
                                            << "()*+-.?[]^{}|\\" << true << true;
    QTest::newRow("escaped controls") << "\\n\\r\\t"
                                      << "\n\r\t" << true << true;
    QTest::newRow("category") << "\\p{Lu}\\p{Ll}*" << QStringLiteral("Ébc") << true << true;
    QTest::newRow("negated category") << "\\P{L}+"
                                      << "12 !" << true << true;
    // The last character is an Arabic-Indic digit, so the category covers decimal digits beyond 0
    // to 9, inside a class as well.
    QTest::newRow("category in class") << "[\\p{Nd}x]+" << QStringLiteral("1x٣") << true << true;
    QTest::newRow("range quantifier") << "a{2,3}"
                                      << "aaa" << true << true;
    // The whole string has one letter too many for exactly two, but two of the three are enough
    // for search().
    QTest::newRow("exact quantifier") << "a{2}"
                                      << "aaa" << false << true;
    QTest::newRow("open quantifier") << "a{2,}"
                                     << "aaaa" << true << true;
    // A hyphen at the start or end of a class stands for itself. In the middle it makes a range,
    // and the later row with two hyphens in one class is refused.
    QTest::newRow("hyphen first and last") << "[-a]+[b-]+"
                                           << "-a-b" << true << true;
    QTest::newRow("empty pattern") << ""
                                   << "" << true << true;
    QTest::newRow("empty group") << "a()b"
                                 << "ab" << true << true;
    // The range ends are characters outside the basic plane and must be compared as code points,
    // not as separate surrogate halves.
    QTest::newRow("astral in class") << QStringLiteral("[😀-😂]") << QStringLiteral("😁") << true << true;
    // Not interoperable patterns: both functions are false.
    QTest::newRow("digit escape") << "\\d"
                                  << "1" << false << false;
    QTest::newRow("word escape") << "\\w"
                                 << "a" << false << false;
    // Common regex engines accept this and would match the subject. The same goes for the lazy
    // quantifier and the lookahead below, so a pattern has to be checked before such an engine
    // sees it.
    QTest::newRow("back-reference") << "(a)\\1"
                                    << "aa" << false << false;
    QTest::newRow("lazy quantifier") << "a+?"
                                     << "a" << false << false;
    QTest::newRow("lookahead") << "(?=a)a"
                               << "a" << false << false;
    QTest::newRow("unbalanced") << "(a"
                                << "a" << false << false;
    QTest::newRow("caret only class") << "[^]"
                                      << "^" << false << false;
    QTest::newRow("empty class") << "[]"
                                 << "x" << false << false;
    QTest::newRow("hyphen in the middle") << "[a-b-c]"
                                          << "a" << false << false;
    QTest::newRow("reversed range") << "[z-a]"
                                    << "a" << false << false;
    QTest::newRow("reversed quantifier") << "a{3,2}"
                                         << "aa" << false << false;
    QTest::newRow("quantifier without minimum") << "a{,2}"
                                                << "a" << false << false;
    QTest::newRow("double quantifier") << "a**"
                                       << "a" << false << false;
    QTest::newRow("unknown category") << "\\p{Xx}"
                                      << "a" << false << false;
    QTest::newRow("block name") << "\\p{IsBasicLatin}"
                                << "a" << false << false;
    // The subject is the very text of the pattern, so reading the brace as a literal would give
    // true. The pattern is invalid, so the result is false.
    QTest::newRow("bare brace") << "a{"
                                << "a{" << false << false;
    QTest::newRow("dot escape in class") << "[\\d]"
                                         << "1" << false << false;
}

// An unusable pattern makes the functions false and raises no error. There is no handler here, so
// a compile() that threw for a bad literal pattern would fail the row.
void TestJsonPath::regex()
{
    QFETCH(QString, pattern);
    QFETCH(QString, subject);
    QFETCH(bool, matches);
    QFETCH(bool, found);
    // The document is an array of one object with subject s and pattern p. The filter therefore
    // selects one node or none, and the node count stands for the result.
    const QString document = QLatin1String("[{\"s\":\"") + JsonTools::escape(subject) +
                             QLatin1String("\",\"p\":\"") + JsonTools::escape(pattern) +
                             QLatin1String("\"}]");
    // The pattern both as a literal (compiled with the query) and read from
    // the document (compiled while evaluating).
    QCOMPARE(run(document, "$[?match(@.s, @.p)]").paths.size(), matches ? 1 : 0);
    QCOMPARE(run(document, "$[?search(@.s, @.p)]").paths.size(), found ? 1 : 0);
    // The JSON escaping also gives a valid double-quoted query string, so the compiled pattern is
    // the same text as the one read from the document. Both ways must agree.
    const QString literal = QLatin1Char('"') + JsonTools::escape(pattern) + QLatin1Char('"');
    QCOMPARE(run(document, QStringLiteral("$[?match(@.s, %1)]").arg(literal)).paths.size(), matches ? 1 : 0);
    QCOMPARE(run(document, QStringLiteral("$[?search(@.s, %1)]").arg(literal)).paths.size(), found ? 1 : 0);
}

void TestJsonPath::duplicateKeysAndNumbers_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("paths");

    // Duplicate names: a name selects the last, as JavaScript reads the object;
    // the wildcard still sees every member.
    QTest::newRow("last duplicate wins") << R"({"a":1,"a":2})"
                                         << "$.a" << QStringList{"$['a']"};
    // Both members get the same normalized path, since a path names a member and cannot tell
    // duplicates apart.
    QTest::newRow("wildcard sees duplicates") << R"({"a":1,"a":2})"
                                              << "$.*" << QStringList{"$['a']", "$['a']"};
    // 1e400 is beyond the range of a double, yet the document must parse and the numbers keep
    // their order: only the first exceeds 1e300.
    QTest::newRow("big numbers compared") << "[1e400, -1e400, 1e-400]"
                                          << "$[?@ > 1e300]" << QStringList{"$[0]"};
    // As a double, 1e-400 would become 0 and the first element would be selected too. Only the
    // real zero may equal 0.
    QTest::newRow("tiny number is positive zero side") << "[1e-400, 0]"
                                                       << "$[?@ == 0]" << QStringList{"$[1]"};
}

// Repeats the steps of run() because it needs the result object itself, to look at a single
// selected value.
void TestJsonPath::duplicateKeysAndNumbers()
{
    QFETCH(QString, document);
    QFETCH(QString, query);
    QFETCH(QStringList, paths);
    const JsonValuePtr root = JsonTools::parse(document);
    const JsonPathResult result = JsonPath::compile(query).select(*root);
    QStringList actual;
    for (qsizetype i = 0; i < result.size(); ++i)
        actual << JsonPath::normalizedPath(*root, result.position(i));
    QCOMPARE(actual, paths);
    // The path $['a'] fits both duplicates, so the path check cannot show which one was taken. The
    // value 2 proves that it was the last.
    if (query == QLatin1String("$.a"))
        QCOMPARE(JsonTools::serialize(result.value(0)), QStringLiteral("2"));
}

void TestJsonPath::deepNestingAndLargeArrays()
{
    // 64 levels of parentheses are fine.
    const QString nested = "$[?" + QString(63, QLatin1Char('(')) + "@" + QString(63, QLatin1Char(')')) + "]";
    // 63 parentheses and the filter around them reach the accepted depth exactly. One more is the
    // case that invalid_data() expects to fail.
    QCOMPARE(run("[1]", nested).paths, QStringList{"$[0]"});

    // The parser's deepest document, walked by a descendant segment.
    const QString deep = QString(512, QLatin1Char('[')) + QString(512, QLatin1Char(']'));
    const JsonValuePtr root = JsonTools::parse(deep);
    const JsonPathResult all = JsonPath::compile(QStringLiteral("$..*")).select(*root);
    // Of the 512 nested arrays the outermost is the root, which a descendant wildcard does not
    // select, so 511 nodes remain.
    QCOMPARE(all.size(), 511);
    // Index 510 is the last result and the innermost array. Its position has one child index for
    // each level below the root, which makes 511.
    QCOMPARE(all.position(510).size(), 511);

    // Builds an array of 100000 numbers in which each element equals its own index, so a value
    // also tells its position.
    QString wide = QStringLiteral("[");
    for (int i = 0; i < 100000; ++i)
        wide += (i ? QStringLiteral(",") : QString()) + QString::number(i);
    wide += QLatin1Char(']');
    const JsonValuePtr numbers = JsonTools::parse(wide);
    // The walk starts at 99999 and goes down by two to 1, which gives 50000 odd indices. The two
    // checks after the count look at both ends of that walk.
    const JsonPathResult evens = JsonPath::compile(QStringLiteral("$[::-2]")).select(*numbers);
    QCOMPARE(evens.size(), 50000);
    QCOMPARE(JsonTools::serialize(evens.value(0)), QStringLiteral("99999"));
    QCOMPARE(evens.position(49999), QList<int>{1});
}

// Creates a main() without an application object, which these tests can do without because they
// need no event loop. The moc output has to be included after it because the class with Q_OBJECT
// is declared in a source file, not in a header.
QTEST_APPLESS_MAIN(TestJsonPath)
#include "tst_jsonpath.moc"
