/*
 * Tests searching a JSON document, writing the path to a node and deciding which keys count as
 * identifiers. Most tests come in pairs: a _data function fills a table, and the test of the same
 * name fetches each row by column name, so names and types must agree on both sides. Nodes are
 * addressed by lists of child indexes, with the empty list for the root. The two tests without a
 * table cover the limit on matches and positions that do not exist.
 */
#include "core/json/JsonSearch.h"
#include "core/json/JsonTools.h"

#include <QTest>

#include <stdexcept>

using namespace dexaro;

using Matches = QList<JsonMatch>;

class TestJsonSearch : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void findStopsAtCap();
    void pathOf_data();
    void pathOf();
    void pathThroughScalarFails();
    void identifier_data();
    void identifier();
};

// The flags of a match say whether the key matched and whether the value matched, in that order.
// Rows list matches in document order, a parent before its children.
void TestJsonSearch::find_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("query");
    QTest::addColumn<Matches>("matches");

    const QString names = QStringLiteral("{\"Name\":\"ada\",\"n\":[1,\"Ann\"]}");
    QTest::newRow("keys and values") << names << "N"
                                     << Matches{
                                            {{0}, true, false}, {{1}, true, false}, {{1, 1}, false, true}};
    QTest::newRow("empty query") << names << "" << Matches{};
    // Key and value both contain the space, which gives one match with both flags set, not two.
    QTest::newRow("spaces are searched") << "{\"a b\":\"x y\",\"c\":1}"
                                         << " " << Matches{{{0}, true, true}};
    // Numbers are compared as written, so 1 is not found by "1.0" although the two are equal.
    QTest::newRow("number by text") << "[1.0,1]"
                                    << "1.0" << Matches{{{0}, false, true}};
    QTest::newRow("literals") << "[true,false,null]"
                              << "L" << Matches{{{1}, false, true}, {{2}, false, true}};
    QTest::newRow("root scalar") << "\"Hello\""
                                 << "hell" << Matches{{{}, false, true}};
    // Lower-casing turns the key into "grösse", and ß is not treated as ss, so nothing is found.
    QTest::newRow("non-ascii lower-cased")
        << QStringLiteral("{\"GRÖSSE\":\"x\"}") << QStringLiteral("größe") << Matches{};
    QTest::newRow("non-ascii match") << QStringLiteral("{\"ÄRGER\":\"x\"}") << QStringLiteral("äRG")
                                     << Matches{{{0}, true, false}};
    // The object under "obj" has an "x" inside it but is not a match; only the member whose key is
    // "x" is. Its empty array does not set the value flag.
    QTest::newRow("containers never match by value") << "{\"obj\":{\"x\":[]}}"
                                                     << "x" << Matches{{{0, 0}, true, false}};
    QTest::newRow("deep pre-order") << "[[[\"a\"],\"a\"],\"a\"]"
                                    << "a"
                                    << Matches{{{0, 0, 0}, false, true},
                                               {{0, 1}, false, true},
                                               {{1}, false, true}};
}

void TestJsonSearch::find()
{
    QFETCH(QString, document);
    QFETCH(QString, query);
    QFETCH(Matches, matches);
    QCOMPARE(JsonSearch::find(*JsonTools::parse(document), query), matches);
}

void TestJsonSearch::findStopsAtCap()
{
    QStringList items;
    // arg fills both %1 markers, giving {"k0":0}, {"k1":1} and so on. Each item offers one match,
    // on its key, and 12000 of them exceed the limit.
    for (int i = 0; i < 12000; ++i)
        items.append(QStringLiteral("{\"k%1\":%1}").arg(i));
    const JsonValuePtr document =
        JsonTools::parse(QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']'));
    const Matches matches = JsonSearch::find(*document, QStringLiteral("k"));
    QCOMPARE(matches.size(), JsonSearch::maxMatches);
    QCOMPARE(matches.first().path, QList<int>({0, 0}));
    // Item i matches at {i, 0}, so ending at 9999 pins the limit to 10000 and shows that the
    // earliest matches are kept.
    QCOMPARE(matches.last().path, QList<int>({9999, 0}));
}

// Identifier keys are expected after a dot, other keys in brackets with double quotes and
// JSON-style escapes.
void TestJsonSearch::pathOf_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QList<int>>("position");
    QTest::addColumn<QString>("path");
    const QString doc = QStringLiteral("{\"a b\":1,\"list\":[{\"x\":2}]}");
    QTest::newRow("root") << doc << QList<int>{} << "$";
    QTest::newRow("array item") << doc << QList<int>{1, 0} << "$.list[0]";
    QTest::newRow("deep member") << doc << QList<int>{1, 0, 0} << "$.list[0].x";
    QTest::newRow("key with space") << doc << QList<int>{0} << "$[\"a b\"]";
    QTest::newRow("empty key") << "{\"\":1}" << QList<int>{0} << "$[\"\"]";
    QTest::newRow("quote in key") << "{\"say \\\"hi\\\"\":1}" << QList<int>{0} << "$[\"say \\\"hi\\\"\"]";
    QTest::newRow("unicode identifier")
        << QStringLiteral("{\"größe\":1}") << QList<int>{0} << QStringLiteral("$.größe");
    // The second "a" gets the same path as the first would, so a path alone cannot tell duplicates
    // apart.
    QTest::newRow("duplicate keys") << "{\"a\":1,\"a\":2}" << QList<int>{1} << "$.a";
}

void TestJsonSearch::pathOf()
{
    QFETCH(QString, document);
    QFETCH(QList<int>, position);
    QFETCH(QString, path);
    QCOMPARE(JsonSearch::pathOf(*JsonTools::parse(document), position), path);
}

// {0, 0} goes on below the number 1, and {5} asks for a sixth member where there is one.
void TestJsonSearch::pathThroughScalarFails()
{
    const JsonValuePtr document = JsonTools::parse(QStringLiteral("{\"a\":1}"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, JsonSearch::pathOf(*document, {0, 0}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, JsonSearch::pathOf(*document, {5}));
}

void TestJsonSearch::identifier_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("identifier");
    QTest::newRow("plain") << "name" << true;
    QTest::newRow("umlaut") << QStringLiteral("größe") << true;
    // Looser than JavaScript, where the same key has to be put in brackets.
    QTest::newRow("leading digit") << "1st" << true;
    QTest::newRow("underscore") << "_id" << true;
    QTest::newRow("cjk") << QStringLiteral("名前") << true;
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << true;
    // This letter takes two UTF-16 units, so it passes only if the pair is judged as one
    // character.
    QTest::newRow("supplementary letter") << QStringLiteral("\U00010400") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("space") << "a b" << false;
    QTest::newRow("hyphen") << "a-b" << false;
    QTest::newRow("dot") << "a.b" << false;
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << false;
    // 0xD801 is the first half of the supplementary letter above; without its partner it is no
    // letter.
    QTest::newRow("lone surrogate") << QString(QChar(0xD801)) << false;
}

void TestJsonSearch::identifier()
{
    QFETCH(QString, key);
    QFETCH(bool, identifier);
    QCOMPARE(JsonTools::isIdentifier(key), identifier);
}

// Supplies main without creating an application object. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestJsonSearch)
#include "tst_jsonsearch.moc"
