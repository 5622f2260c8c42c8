/*
 * Checks JSON comparison and canonical spelling against exact expected text. Each function ending
 * in _data fills a table, and Qt Test runs the function of the same name once per row, which
 * fetches its columns by the names given there. The diff rows go through parsing, JsonTools::diff
 * and rendering to lines, so wording, paths and the order of the lines all count. The other two
 * tables fix the canonical form of a single number and of a whole document.
 */
#include "core/json/JsonCanonical.h"
#include "core/json/JsonTools.h"

#include <QTest>

using namespace dexaro;

namespace {

const char *originalSample = R"({
  "name": "Dexaro",
  "version": 1,
  "tools": ["json", "hash"],
  "users": [
    {"id": 1, "name": "Mira", "role": "admin"},
    {"id": 2, "name": "Tomas", "role": "dev"},
    {"id": 3, "name": "Nadia", "role": "dev"}
  ],
  "settings": {"theme": "light"}
})";

// Against the first sample, user 3 moves to the front and becomes admin, user 1 moves unchanged,
// user 2 goes and user 4 is new. The same pair therefore gives 7 lines by key, 11 by index and 8
// ignoring order.
const char *modifiedSample = R"({
  "name": "Dexaro",
  "version": 2,
  "tools": ["json", "hash", "sql"],
  "users": [
    {"id": 3, "name": "Nadia", "role": "admin"},
    {"id": 1, "name": "Mira", "role": "admin"},
    {"id": 4, "name": "Oren", "role": "dev"}
  ],
  "settings": {"theme": "dark", "zoom": 110}
})";

} // namespace

class TestJsonDiff : public QObject
{
    Q_OBJECT

private slots:
    void diff_data();
    void diff();
    void canonicalNumber_data();
    void canonicalNumber();
    void canonicalText_data();
    void canonicalText();
};

void TestJsonDiff::diff_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<ArrayMatch>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("lines");

    const QString left = QString::fromUtf8(originalSample);
    const QString right = QString::fromUtf8(modifiedSample);
    // Users are paired by id, so Mira moving from position 0 to 1 gives no line. Paths name the id
    // instead of the position, and items only on the right follow those from the left.
    QTest::newRow("samples by key")
        << left << right << ArrayMatch::byKey << "id"
        << QStringList{QStringLiteral("~ $.version  1 → 2"),
                       QStringLiteral("+ $.tools[2]  \"sql\""),
                       QStringLiteral("− $.users[id=2]  {\"id\":2,\"name\":\"Tomas\",\"role\":\"dev\"}"),
                       QStringLiteral("~ $.users[id=3].role  \"dev\" → \"admin\""),
                       QStringLiteral("+ $.users[id=4]  {\"id\":4,\"name\":\"Oren\",\"role\":\"dev\"}"),
                       QStringLiteral("~ $.settings.theme  \"light\" → \"dark\""),
                       QStringLiteral("+ $.settings.zoom  110")};
    // Position 0 compares Mira with Nadia: id and name differ, but both roles are admin, so there
    // is no role line. Position 2 likewise keeps dev.
    QTest::newRow("samples by index")
        << left << right << ArrayMatch::byIndex << "id"
        << QStringList{QStringLiteral("~ $.version  1 → 2"),
                       QStringLiteral("+ $.tools[2]  \"sql\""),
                       QStringLiteral("~ $.users[0].id  1 → 3"),
                       QStringLiteral("~ $.users[0].name  \"Mira\" → \"Nadia\""),
                       QStringLiteral("~ $.users[1].id  2 → 1"),
                       QStringLiteral("~ $.users[1].name  \"Tomas\" → \"Mira\""),
                       QStringLiteral("~ $.users[1].role  \"dev\" → \"admin\""),
                       QStringLiteral("~ $.users[2].id  3 → 4"),
                       QStringLiteral("~ $.users[2].name  \"Nadia\" → \"Oren\""),
                       QStringLiteral("~ $.settings.theme  \"light\" → \"dark\""),
                       QStringLiteral("+ $.settings.zoom  110")};
    // Only items that are equal as a whole pair up, here Mira. Nadia's new role makes her one
    // removal at left index 2 and one addition at right index 0; removals come first and use left
    // indices, additions use right ones.
    QTest::newRow("samples ignoring order")
        << left << right << ArrayMatch::ignoreOrder << "id"
        << QStringList{QStringLiteral("~ $.version  1 → 2"),
                       QStringLiteral("+ $.tools[2]  \"sql\""),
                       QStringLiteral("− $.users[1]  {\"id\":2,\"name\":\"Tomas\",\"role\":\"dev\"}"),
                       QStringLiteral("− $.users[2]  {\"id\":3,\"name\":\"Nadia\",\"role\":\"dev\"}"),
                       QStringLiteral("+ $.users[0]  {\"id\":3,\"name\":\"Nadia\",\"role\":\"admin\"}"),
                       QStringLiteral("+ $.users[2]  {\"id\":4,\"name\":\"Oren\",\"role\":\"dev\"}"),
                       QStringLiteral("~ $.settings.theme  \"light\" → \"dark\""),
                       QStringLiteral("+ $.settings.zoom  110")};
    QTest::newRow("member order and number spelling")
        << "{\"a\":1,\"b\":2}"
        << "{\"b\":2.0,\"a\":1e0}" << ArrayMatch::byIndex << "id" << QStringList{};
    // One item can pair only once: the single 2 on the right takes the 2 at left index 1, which
    // leaves the one at index 2 as removed.
    QTest::newRow("duplicates pair off")
        << "[1,2,2]"
        << "[2,1]" << ArrayMatch::ignoreOrder << "id" << QStringList{QStringLiteral("− $[2]  2")};
    QTest::newRow("nested arrays unordered")
        << "[[1,2],{\"a\":[3,4]}]"
        << "[{\"a\":[4,3.0]},[2,1]]" << ArrayMatch::ignoreOrder << "id" << QStringList{};
    // An id found twice on one side identifies nothing there, so both left items are listed by
    // index. The right item's id is unique on its own side and keeps its id label, although it
    // equals the first left item.
    QTest::newRow("duplicated key ids") << "[{\"id\":1,\"v\":\"a\"},{\"id\":1,\"v\":\"b\"}]"
                                        << "[{\"id\":1,\"v\":\"a\"}]" << ArrayMatch::byKey << "id"
                                        << QStringList{QStringLiteral("+ $[id=1]  {\"id\":1,\"v\":\"a\"}"),
                                                       QStringLiteral("− $[0]  {\"id\":1,\"v\":\"a\"}"),
                                                       QStringLiteral("− $[1]  {\"id\":1,\"v\":\"b\"}")};
    // The label keeps the quotes of a string id, which tells the two paths apart.
    QTest::newRow("string and number keys differ")
        << "[{\"id\":\"7\"}]"
        << "[{\"id\":7}]" << ArrayMatch::byKey << "id"
        << QStringList{QStringLiteral("− $[id=\"7\"]  {\"id\":\"7\"}"),
                       QStringLiteral("+ $[id=7]  {\"id\":7}")};
    // The items with id 1 pair across positions without a line. The two items lacking an id pair
    // with each other, and the path shows the left index, 1.
    QTest::newRow("unkeyed items keep their own index")
        << "[{\"id\":1},{\"x\":1}]"
        << "[{\"x\":2},{\"id\":1}]" << ArrayMatch::byKey << "id"
        << QStringList{QStringLiteral("~ $[1].x  1 → 2")};
    // Such ids count as no id, so the items pair by their order among the unkeyed ones: the first
    // two are equal and the second left item remains.
    QTest::newRow("null and object ids never match") << "[{\"id\":null},{\"id\":{}}]"
                                                     << "[{\"id\":null}]" << ArrayMatch::byKey << "id"
                                                     << QStringList{QStringLiteral("− $[1]  {\"id\":{}}")};
    // Containers of different kinds are not descended into; the change is one line with both
    // values whole.
    QTest::newRow("object against array") << "{\"a\":{\"b\":1}}"
                                          << "{\"a\":[1]}" << ArrayMatch::byIndex << "id"
                                          << QStringList{QStringLiteral("~ $.a  {\"b\":1} → [1]")};
    QTest::newRow("odd keys bracketed") << "{\"a-b\":1}"
                                        << "{\"a-b\":true}" << ArrayMatch::byIndex << "id"
                                        << QStringList{QStringLiteral("~ $[\"a-b\"]  1 → true")};
    // The exponent needs more than 64 bits, so a conversion that wraps or saturates must not make
    // the values equal. The line shows the number as it was written.
    QTest::newRow("huge exponent is not one")
        << "[1]"
        << "[1e99999999999999999999]" << ArrayMatch::byIndex << "id"
        << QStringList{QStringLiteral("~ $[0]  1 → 1e99999999999999999999")};
    QTest::newRow("duplicate keys last wins") << "{\"a\":1,\"a\":2}"
                                              << "{\"a\":2}" << ArrayMatch::byIndex << "id" << QStringList{};
}

void TestJsonDiff::diff()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(ArrayMatch, mode);
    QFETCH(QString, key);
    QFETCH(QStringList, lines);
    // The two parsed pointers are temporaries that end with this statement, while the differences
    // are read below, so a JsonDifference has to stay usable without them.
    const QList<JsonDifference> differences =
        JsonTools::diff(*JsonTools::parse(left), *JsonTools::parse(right), mode, key);
    QStringList plain;
    for (const JsonDifference &difference : differences)
        plain.append(difference.plain());
    QCOMPARE(plain, lines);
    // The joined form has no newline at its end, and an empty list gives an empty text.
    QCOMPARE(plainText(differences), lines.join(QLatin1Char('\n')));
}

// The canonical form is an integer without trailing zeros, then e and an exponent that is written
// even when it is 0. Equal values thus get equal texts: 150 and 1.5e2 both become 15e1.
void TestJsonDiff::canonicalNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("one") << "1"
                         << "1e0";
    QTest::newRow("one point zero") << "1.0"
                                    << "1e0";
    QTest::newRow("with exponent") << "1.00e0"
                                   << "1e0";
    QTest::newRow("shifted") << "0.1e1"
                             << "1e0";
    QTest::newRow("hundred") << "100"
                             << "1e2";
    QTest::newRow("150") << "150"
                         << "15e1";
    QTest::newRow("1.5e2") << "1.5e2"
                           << "15e1";
    QTest::newRow("1.50E+2") << "1.50E+2"
                             << "15e1";
    QTest::newRow("negative") << "-2.5"
                              << "-25e-1";
    QTest::newRow("zero") << "0"
                          << "0";
    // Zero drops its sign, fraction and exponent, since all its spellings mean the same value.
    QTest::newRow("negative zero") << "-0.000e5"
                                   << "0";
    QTest::newRow("exponent beyond 64 bits") << "1.5e99999999999999999999"
                                             << "15e99999999999999999998";
    // Leading zeros of the exponent go. The digits 2.50 become 25 with a shift of -1, which is
    // appended as text instead of being added, because the exponent exceeds 128 bits.
    QTest::newRow("exponent beyond 128 bits") << "2.50e-0001234567890123456789012345678901234567890"
                                              << "25e-1234567890123456789012345678901234567890-1";
    QTest::newRow("not a number") << "abc"
                                  << "abc";
}

void TestJsonDiff::canonicalNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QCOMPARE(json::canonicalNumber(text), canonical);
}

void TestJsonDiff::canonicalText_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("canonical");
    // The later value of the repeated key replaces the array, keys are sorted, and the line break
    // stays an escape.
    QTest::newRow("sorted keys") << "{\"b\":1,\"a\":[2,1],\"a\":\"x\\n\"}"
                                 << "{\"a\":\"x\\n\",\"b\":1e0}";
    // Items are ordered by their canonical text, minus sign before letters before brace, so arrays
    // that differ only in order get the same text.
    QTest::newRow("sorted items") << "[true,null,{\"z\":[]},-1]"
                                  << "[-1e0,null,true,{\"z\":[]}]";
}

void TestJsonDiff::canonicalText()
{
    QFETCH(QString, document);
    QFETCH(QString, canonical);
    QCOMPARE(json::canonicalText(*JsonTools::parse(document)), canonical);
}

QTEST_APPLESS_MAIN(TestJsonDiff)
#include "tst_jsondiff.moc"
