/*
 * Types JSONPath queries into the search field of a JsonTree and checks the status text, the error
 * line and the labels of the rows left on show. Each test builds its own tree over parsed text, so
 * no state passes between them. Results arrive later through the event loop, which is why a QTRY_
 * check on the status or error comes before the rows are compared.
 */
#include "core/json/JsonTools.h"
#include "ui/json_viewer/JsonTree.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/json_viewer/TreeQuery.h"
#include "ui/kit/Kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace dexaro;

namespace {

// Expected counts below depend on this text: four "price" members, three "t" members, and only the
// book prices 8 and 5 under 10.
const QString store = QStringLiteral(
    R"({"store":{"book":[{"price":8,"t":"a"},{"price":12,"t":"b"},{"price":5,"t":"c"}],"bike":{"price":3}}})");

// Flattens the visible rows, top to bottom, into their labels. Depth is lost, so rows with equal
// labels can be told apart only by their order.
QStringList labels(const JsonTreeState &state)
{
    QStringList result;
    for (const TreeNode *node : state.rows())
        result.append(node->label());
    return result;
}

} // namespace

class TestJsonViewerQuery : public QObject
{
    Q_OBJECT

private slots:
    void showsOnlyMatchesAndAncestors();
    void insideOfMatchOpens();
    void clearingRestoresTree();
    void invalidQueryShowsColumn();
    void counts_data();
    void counts();
    void manyMatchesAreCapped();
    void enterRunsAtOnce();
};

void TestJsonViewerQuery::showsOnlyMatchesAndAncestors()
{
    JsonTree tree(JsonTools::parse(store));
    tree.resize(900, 500);
    tree.show();
    QTest::keyClicks(tree.queryField(), QStringLiteral("$..book[?@.price < 10]"));
    // Checked before any waiting, while the typed text has not yet been answered.
    QVERIFY(tree.queryPending());
    QTRY_COMPARE(tree.queryStatus()->text(), QStringLiteral("2 matches"));
    QVERIFY(!tree.queryPending());
    QCOMPARE(labels(*tree.state()), QStringList({"JSON", "store", "book", "[0]", "[2]"}));
    // One child index per level below the root: store, book, [0]. The first match is therefore
    // selected, not the root row.
    QCOMPARE(tree.state()->selected()->position(), QList<int>({0, 0, 0}));
    QVERIFY(tree.query()->isSelected(tree.state()->selected()));
    QVERIFY(!tree.queryError()->isVisible());
}

void TestJsonViewerQuery::insideOfMatchOpens()
{
    JsonTree tree(JsonTools::parse(store));
    tree.show();
    tree.queryField()->setText(QStringLiteral("$.store.book[1]"));
    QTRY_COMPARE(tree.queryStatus()->text(), QStringLiteral("1 match"));
    TreeNode *match = tree.state()->selected();
    QCOMPARE(match->label(), QStringLiteral("[1]"));
    tree.state()->setExpanded(match, true);
    QTRY_VERIFY(!tree.state()->isUpdatingRows());
    QCOMPARE(labels(*tree.state()), QStringList({"JSON", "store", "book", "[1]", "price", "t"}));
    // Expanding everything must not bring back filtered rows: [0], [2] and bike stay hidden
    // although their ancestors are open.
    tree.state()->expandAll();
    QTRY_VERIFY(!tree.state()->isUpdatingRows());
    QCOMPARE(labels(*tree.state()), QStringList({"JSON", "store", "book", "[1]", "price", "t"}));
}

void TestJsonViewerQuery::clearingRestoresTree()
{
    JsonTree tree(JsonTools::parse(store));
    tree.show();
    const QStringList before = labels(*tree.state());
    tree.queryField()->setText(QStringLiteral("$.store.bike"));
    QTRY_COMPARE(tree.queryStatus()->text(), QStringLiteral("1 match"));
    QVERIFY(!labels(*tree.state()).contains(QStringLiteral("book")));
    tree.queryField()->clear();
    // No wait here: clearing the field has to lift the filter before the call returns, unlike
    // entering a query.
    QVERIFY(!tree.state()->isFiltered());
    QVERIFY(labels(*tree.state()).contains(QStringLiteral("book")));
    QVERIFY(labels(*tree.state()).contains(QStringLiteral("bike")));
    QVERIFY(!tree.queryStatus()->isVisible());
    QCOMPARE(before.first(), QStringLiteral("JSON"));
}

void TestJsonViewerQuery::invalidQueryShowsColumn()
{
    JsonTree tree(JsonTools::parse(store));
    tree.show();
    const QStringList before = labels(*tree.state());
    tree.queryField()->setText(QStringLiteral("$.store[?@.price = 1]"));
    QTRY_VERIFY(tree.queryError()->isVisible());
    // Columns count from 1, so 18 is the single "=" after "$.store[?@.price ".
    QCOMPARE(tree.queryError()->message(), QStringLiteral("Invalid query: Expected ',' or ']' at column 18"));
    QVERIFY(!tree.queryStatus()->isVisible());
    QCOMPARE(labels(*tree.state()), before); // an invalid query filters nothing
    // Fixing it replaces the error with the count.
    tree.queryField()->setText(QStringLiteral("$.store[?@.price == 3]"));
    QTRY_COMPARE(tree.queryStatus()->text(), QStringLiteral("1 match"));
    QVERIFY(!tree.queryError()->isVisible());
}

// Feeds counts(), which Qt Test runs once per row; the column names must match the QFETCH
// variables there.
void TestJsonViewerQuery::counts_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("none") << "$.nothing"
                          << "No matches" << QStringList{"JSON"};
    QTest::newRow("root") << "$"
                          << "1 match" << QStringList{"JSON", "store", "book", "bike"};
    // Scalar matches keep their array elements as ancestors, so "t" appears three times. The bike
    // has no "t" and drops out.
    QTest::newRow("scalars") << "$..t"
                             << "3 matches"
                             << QStringList{"JSON", "store", "book", "[0]", "t", "[1]", "t", "[2]", "t"};
    QTest::newRow("trailing blanks ignored") << "$.store.bike  "
                                             << "1 match" << QStringList{"JSON", "store", "bike"};
}

void TestJsonViewerQuery::counts()
{
    QFETCH(QString, query);
    QFETCH(QString, status);
    QFETCH(QStringList, rows);
    JsonTree tree(JsonTools::parse(store));
    tree.show();
    tree.queryField()->setText(query);
    QTRY_COMPARE(tree.queryStatus()->text(), status);
    QCOMPARE(labels(*tree.state()), rows);
}

void TestJsonViewerQuery::manyMatchesAreCapped()
{
    QStringList items;
    // Makes 50 elements more than the 10,000 that can be shown, so the total and the capped number
    // differ.
    for (int i = 0; i < 10050; ++i)
        items.append(QStringLiteral("{\"n\":%1}").arg(i));
    JsonTree tree(JsonTools::parse(QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']')));
    tree.show();
    tree.queryField()->setText(QStringLiteral("$[*].n"));
    QTRY_COMPARE(tree.queryStatus()->text(), QStringLiteral("10,050 matches (the first 10,000 are shown)"));
    // One root row, plus an element row and its "n" row for each shown match: 20,001 in all.
    QCOMPARE(tree.state()->rows().size(), size_t(1 + 10000 * 2));
}

void TestJsonViewerQuery::enterRunsAtOnce()
{
    JsonTree tree(JsonTools::parse(store));
    tree.show();
    QTest::keyClicks(tree.queryField(), QStringLiteral("$..price"));
    QTest::keyClick(tree.queryField(), Qt::Key_Return);
    // Compared without waiting: Return must start the query within the key event, while the result
    // still comes later.
    QCOMPARE(tree.queryStatus()->text(), QStringLiteral("Querying…"));
    QTRY_COMPARE(tree.queryStatus()->text(), QStringLiteral("4 matches"));
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestJsonViewerQuery)
#include "tst_jsonviewer_query.moc"
