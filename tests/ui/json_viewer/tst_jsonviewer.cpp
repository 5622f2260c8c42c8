/*
 * Tests the JSON viewer from its model up to the whole page. JsonTreeState holds nodes with
 * expansion flags and a flat list of visible rows; JsonTreeList draws it and turns keys and clicks
 * into changes; JsonTree adds search and details; JsonViewerView switches between text and tree.
 * The main rule checked is that the row list agrees with the flags after a change, which
 * rowsAreConsistent() works out independently. Long expansions and searches finish over later
 * event loop turns, so tests poll for them, and setSliceBudget(0) forces the spreading.
 * Time-dependent list behaviour is driven by ClockedList's hand-moved clock.
 */
#include "app/theme/Palette.h"
#include "core/json/JsonTools.h"
#include "ui/json_viewer/JsonDetails.h"
#include "ui/json_viewer/JsonPreview.h"
#include "ui/json_viewer/JsonTree.h"
#include "ui/json_viewer/JsonTreeList.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/json_viewer/JsonViewerView.h"
#include "ui/json_viewer/PathLabel.h"
#include "ui/kit/Kit.h"

#include "../kit/FakeServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

using namespace dexaro;

namespace {

// Several tests depend on the exact content: nine rows when opened, a single match for "name", and
// at least two matches for "o". Changing it means checking those tests.
const QString sample = QStringLiteral(
    R"({"name":"Dexaro","version":1.0,"tags":["json","tools"],"nested":{"active":true,"count":null}})");

QStringList labels(const JsonTreeState &state)
{
    // Labels come in display order with the root first, whose label is "JSON".
    QStringList result;
    for (const TreeNode *node : state.rows())
        result.append(node->label());
    return result;
}

// The item must itself be valid JSON text, as it is repeated unquoted: arrayOf(2, "1") gives
// [1,1], and a count of 0 gives [].
QString arrayOf(int count, const QString &item)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(item);
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The rows the tree must show, worked out from the expansion flags alone.
void expectedRows(TreeNode *node, std::vector<TreeNode *> &out)
{
    out.push_back(node);
    // The children pointer is tested besides the flag, because a node's children may not have been
    // created yet.
    if (node->isContainer() && node->expanded && node->children) {
        for (qsizetype i = 0; i < node->value->childCount(); ++i)
            expectedRows(&node->children[size_t(i)], out);
    }
}

// Rows agree with the flags, and every row knows its own number.
bool rowsAreConsistent(JsonTreeState &state)
{
    std::vector<TreeNode *> expected;
    expectedRows(state.root(), expected);
    // Compares node pointers, not labels, so two rows that look alike but stand in the wrong order
    // are caught.
    if (expected != state.rows())
        return false;
    for (size_t i = 0; i < state.rows().size(); ++i) {
        // The lookup from node to row is checked as well: the list can be in the right order while
        // a node still answers with an old number.
        if (state.rowOf(state.rows()[i]) != int(i))
            return false;
    }
    return true;
}

int countNodes(const JsonValue &value)
{
    // The value itself counts as one. {"a":{"b":[1,2]},"c":[]} gives 6: the object, a, b, the two
    // numbers and c.
    int count = 1;
    for (qsizetype i = 0; i < value.childCount(); ++i)
        count += countNodes(value.child(i));
    return count;
}

// A shown tree list over `document` whose clock the test moves by hand.
struct ClockedList
{
    // The list gets the address of state, so state must stay declared before it: members are built
    // in declaration order and destroyed in reverse.
    explicit ClockedList(const QString &document)
        : state(JsonTools::parse(document))
        , list(&state)
    {
        list.resize(300, 200);
        list.show();
        // The lambda holds this, so the fixture must not be copied or moved. By the time this body
        // runs, now has its starting value although it is declared last.
        list.setClock([this] { return now; });
    }

    JsonTreeState state;
    JsonTreeList list;
    // Milliseconds, advanced by the tests; real time passing has no effect on what the list reads
    // from this clock.
    qint64 now = 1000;
};

QColor pixelOfRow(JsonTreeList &list, int row)
{
    const QRect box = list.rowRect(row);
    // Grabbing paints the viewport anew, so the colour belongs to the clock's present value. The
    // point 70 pixels in from the right edge has to fall on plain background, which holds for the
    // short rows used here.
    return list.viewport()->grab().toImage().pixelColor(box.right() - 70, box.center().y());
}

} // namespace

class TestJsonViewer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots and points the standard paths at test locations, so a
    // user's own files are not touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void treeErrorHeadsTheTab();
    void autoExpand_data();
    void autoExpand();
    void preparedStartOpensLikeTheDocument_data();
    void preparedStartOpensLikeTheDocument();
    void keyboardNavigation();
    void keysNeedSelection();
    void expandAndCollapseAll();
    void expandAllSpreadOverTurns();
    void changeDuringExpandAllStopsIt();
    void largeOpeningIsSpreadAndSettled();
    void rowsFollowRandomChanges();
    void droppedSearchLeavesNoMatches();
    void copyButtons();
    void expandToLevel_data();
    void expandToLevel();
    void copyPathInEverySyntax();
    void commentsOption();
    void rowBackgroundFades();
    void doubleTap();
    void doubleClickEventToggles();
    void pageKeys_data();
    void pageKeys();
    void searchSelectsAndWraps();
    void searchCounter();
    void clearingSearchClearsSearchSelection();
    void clickSelectionSurvivesClearing();
    void caretMoveSearchesAgain();
    void previews_data();
    void previews();
    void detailsOfSelection();
    void longPathOnTwoLines_data();
    void longPathOnTwoLines();
    void pasteSwitchesToTree();
    void largePasteSwitchesToTree();
    void typingStaysOnText();
    void invalidPasteStaysOnText();
};

void TestJsonViewer::autoExpand_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("rows");
    // 50 children is the most that still open by themselves. With 51 there are 1 + 51 = 52 rows;
    // with 50, each object opens and shows its a, but that inner object stays closed, giving 1 +
    // 50 * 2 = 101.
    QTest::newRow("51 objects open only the root") << arrayOf(51, "{\"a\":1}") << 52;
    QTest::newRow("50 objects open each object") << arrayOf(50, "{\"a\":{\"b\":1}}") << 1 + 50 * 2;
    // The limit applies to each child separately: the root and its two children make 3 rows, the
    // array of 51 stays closed, and the small object beside it adds its x.
    QTest::newRow("big child stays closed") << "[" + arrayOf(51, "1") + ",{\"x\":1}]" << 1 + 2 + 1;
    QTest::newRow("scalar root") << "42" << 1;
}

void TestJsonViewer::autoExpand()
{
    QFETCH(QString, document);
    QFETCH(int, rows);
    JsonTreeState state(JsonTools::parse(document));
    QCOMPARE(int(state.rows().size()), rows);
    QCOMPARE(state.selected(), state.root());
}

void TestJsonViewer::preparedStartOpensLikeTheDocument_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("large root array") << arrayOf(300, "{\"a\":[1]}");
    QStringList members;
    // Both markers are replaced by the same number, so the members run from "k0":{"v":0} to
    // "k59":{"v":59}.
    for (int i = 0; i < 60; ++i)
        members.append(QStringLiteral("\"k%1\":{\"v\":%1}").arg(i));
    QTest::newRow("large root object") << "{" + members.join(QLatin1Char(',')) + "}";
    QTest::newRow("small root, nothing prepared") << arrayOf(3, "{\"a\":1}");
}

void TestJsonViewer::preparedStartOpensLikeTheDocument()
{
    QFETCH(QString, document);
    TreeStart start(JsonTools::parse(document));
    // The reference tree is built from the document alone; the two built from start must look and
    // act the same.
    JsonTreeState direct(start.document());
    JsonTreeState prepared(start);
    JsonTreeState second(start); // the nodes were taken: this one makes its own
    for (JsonTreeState *state : {&prepared, &second}) {
        QCOMPARE(labels(*state), labels(direct));
        QVERIFY(rowsAreConsistent(*state));
        QCOMPARE(state->selected(), state->root());
        state->select(state->rows().back(), true);
        // moveLeft() closes an open container before it steps to the parent, so a level can take
        // two calls. The loop ends on reaching the root, before that is closed, which leaves a row
        // below for moveDown().
        while (state->selected()->parent)
            state->moveLeft();
        QCOMPARE(state->selected(), state->root()); // the parents lead to this tree's own root
        QVERIFY(state->moveDown());
        state->toggle(state->selected());
        QVERIFY(rowsAreConsistent(*state));
    }
}

void TestJsonViewer::keyboardNavigation()
{
    JsonTreeState state(JsonTools::parse(QStringLiteral(R"({"a":{"b":1},"c":{}})")));
    // Keys go through the list while the results are read from the state, so both the key mapping
    // and the model are covered.
    JsonTreeList list(&state);
    list.resize(300, 200);
    list.show();
    QCOMPARE(labels(state), QStringList({"JSON", "a", "b", "c"}));

    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(state.selected()->label(), QStringLiteral("a"));
    QTest::keyClick(&list, Qt::Key_Left); // collapses the open object
    QCOMPARE(labels(state), QStringList({"JSON", "a", "c"}));
    QCOMPARE(state.selected()->label(), QStringLiteral("a"));
    QTest::keyClick(&list, Qt::Key_Left); // then goes to the parent
    QCOMPARE(state.selected(), state.root());
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Right); // expands
    QCOMPARE(labels(state), QStringList({"JSON", "a", "b", "c"}));
    QTest::keyClick(&list, Qt::Key_Right); // first child
    QCOMPARE(state.selected()->label(), QStringLiteral("b"));
    // The return value says whether the move was handled; false lets a caller leave the key to
    // others.
    QVERIFY(!state.moveRight()); // a scalar does not handle Right
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(state.selected()->label(), QStringLiteral("c"));
    QVERIFY(!state.moveDown());           // the last row
    QTest::keyClick(&list, Qt::Key_Left); // expanded empty object collapses
    QVERIFY(!state.selected()->expanded);
    QTest::keyClick(&list, Qt::Key_Right); // collapsed empty object expands
    QVERIFY(state.selected()->expanded);
    // Saved to show that a Right with no child to go to changes neither the rows nor the
    // selection.
    const auto before = labels(state);
    QTest::keyClick(&list, Qt::Key_Right); // and a second Right does nothing
    QCOMPARE(state.selected()->label(), QStringLiteral("c"));
    QCOMPARE(labels(state), before);
    QTest::keyClick(&list, Qt::Key_Space);
    QVERIFY(!state.selected()->expanded);
    QTest::keyClick(&list, Qt::Key_Return);
    QVERIFY(state.selected()->expanded);
    // Three steps lead from c past b and a to the root, since a was opened again above.
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(state.selected(), state.root());
    QVERIFY(!state.moveUp());
    QVERIFY(state.moveLeft()); // handled on the root, which stays selected and open
    QCOMPARE(state.selected(), state.root());
    QVERIFY(state.root()->expanded);
}

void TestJsonViewer::keysNeedSelection()
{
    JsonTreeState state(JsonTools::parse(QStringLiteral("[1,2]")));
    // A new state starts with its root selected, so the selection has to be removed by hand first.
    state.clearSelection();
    QVERIFY(!state.moveDown());
    QVERIFY(!state.moveLeft());
    QVERIFY(!state.toggleSelected());
}

void TestJsonViewer::expandAndCollapseAll()
{
    JsonTreeState state(JsonTools::parse(arrayOf(60, "{\"a\":{\"b\":[1,2]}}")));
    // Sixty items are over the limit for opening by themselves, so only the root is open: 1 + 60
    // rows.
    QCOMPARE(int(state.rows().size()), 61);
    JsonTreeList list(&state);
    list.resize(400, 300);
    QCOMPARE(list.toolTipAt(list.expandAllRect().center()), QStringLiteral("Expand all"));
    QCOMPARE(list.toolTipAt(list.collapseAllRect().center()), QStringLiteral("Collapse all"));
    // The clicks go to the viewport, whose coordinates the two button rectangles use.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.expandAllRect().center());
    // Five rows per item: the item, a, b and the two numbers. That makes 301 with the root.
    QCOMPARE(int(state.rows().size()), 1 + 60 * 5);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.collapseAllRect().center());
    // Collapsing everything keeps the root open, so its 60 items stay in view.
    QCOMPARE(int(state.rows().size()), 61);
    QVERIFY(state.root()->expanded);
}

void TestJsonViewer::expandAllSpreadOverTurns()
{
    const JsonValuePtr document = JsonTools::parse(arrayOf(2000, "{\"a\":{\"b\":[1,2]},\"c\":[]}"));
    JsonTreeState state(document);
    // With no time allowed per slice the work can't finish inside expandAll(), so the spread path
    // is taken however fast the machine is.
    state.setSliceBudget(0);
    QSignalSpy working(&state, &JsonTreeState::workingChanged);
    const size_t before = state.rows().size();
    state.expandAll();
    QVERIFY(state.isUpdatingRows());
    QCOMPARE(state.rows().size(), before); // rows change once, at the end
    QTRY_VERIFY(!state.isUpdatingRows());
    // Each item holds six nodes, so 2000 of them and the root make 12,001 rows.
    QCOMPARE(int(state.rows().size()), countNodes(*document));
    QVERIFY(rowsAreConsistent(state));
    QCOMPARE(working.count(), 2); // started and ended
}

void TestJsonViewer::changeDuringExpandAllStopsIt()
{
    JsonTreeState state(JsonTools::parse(arrayOf(2000, "{\"a\":{\"b\":1}}")));
    state.setSliceBudget(0);
    // Row 1 is the first item. It starts closed, as 2000 items are too many to open by themselves.
    TreeNode *first = state.rows()[1];
    state.expandAll();
    QVERIFY(state.isUpdatingRows());
    state.toggle(first); // the user opens one object meanwhile
    QVERIFY(!state.isUpdatingRows());
    QVERIFY(first->expanded);
    // After the toggle the rows begin with the root, the first item, its a and then the second
    // item, which is row 3.
    QVERIFY(!state.rows()[3]->expanded); // nothing else was opened
    QCOMPARE(int(state.rows().size()), 2001 + 1);
    QVERIFY(rowsAreConsistent(state));
    // Gives a leftover slice time to run, so that an expansion which was only paused would be
    // noticed.
    QTest::qWait(20);
    QCOMPARE(int(state.rows().size()), 2001 + 1); // and it does not come back later
}

void TestJsonViewer::largeOpeningIsSpreadAndSettled()
{
    JsonTreeState state(JsonTools::parse(arrayOf(3000, "{\"a\":[1,2]}")));
    // Runs with the normal budget to open everything; the spreading under test is the later
    // reopening of the root.
    state.expandAll();
    QTRY_VERIFY(!state.isUpdatingRows());
    const size_t all = state.rows().size();
    state.setSliceBudget(0);
    state.toggle(state.root());
    // Closing needs no spreading: the rows are down to the root as soon as the call returns.
    QCOMPARE(state.rows().size(), size_t(1));
    state.toggle(state.root()); // thousands of open rows come back over several turns
    QVERIFY(state.isUpdatingRows());
    QVERIFY(state.root()->expanded);
    state.select(state.nodeAt({2999, 0}), true); // another change completes the opening first
    QVERIFY(!state.isUpdatingRows());
    QCOMPARE(state.rows().size(), all);
    QVERIFY(rowsAreConsistent(state));
    // The last item takes the final four rows: itself, a, 1 and 2. Its a is therefore third from
    // the end, at index all - 3.
    QCOMPARE(state.rowOf(state.selected()), int(all) - 3);
}

void TestJsonViewer::rowsFollowRandomChanges()
{
    JsonTreeState state(JsonTools::parse(QStringLiteral(
        R"({"a":[{"x":[1,{"y":2}]},{"z":{}}],"b":{"c":{"d":[3,4,[5,[6]]]}},"e":[[],[[7]]],"f":8})")));
    // A fixed seed makes each run take the same steps, so the step number in a failure message can
    // be reproduced.
    QRandomGenerator random(7);
    for (int step = 0; step < 400; ++step) {
        const auto &rows = state.rows();
        // The node is picked from the visible rows before the change, since the row list may be
        // different afterwards.
        TreeNode *node = rows[random.bounded(int(rows.size()))];
        switch (random.bounded(5)) {
        case 0:
            state.toggle(node);
            break;
        case 1:
            state.select(node);
            state.moveLeft();
            break;
        case 2: {
            // Reveal a node that may lie inside closed parents.
            TreeNode *deep = node;
            // Goes down until it meets a scalar or an empty container. childrenOf() supplies the
            // children even of a closed node, so the target can be hidden.
            while (deep->isContainer() && deep->value->childCount() > 0)
                deep = &state.childrenOf(*deep)[random.bounded(int(deep->value->childCount()))];
            // The second argument asks for the node to be revealed, which must open its closed
            // parents; the next line checks that it got a row.
            state.select(deep, true);
            QVERIFY(state.rowOf(deep) >= 0);
            break;
        }
        case 3:
            state.select(node);
            state.moveRight();
            break;
        default:
            // Reached in one step out of five, and then acts one time in ten, about 8 times in 400
            // steps. More often, and the tree would keep being reset to fully open or closed.
            if (random.bounded(10) == 0)
                random.bounded(2) ? state.collapseAll() : state.expandAll();
            break;
        }
        QVERIFY2(rowsAreConsistent(state), qPrintable(QStringLiteral("after step %1").arg(step)));
    }
}

void TestJsonViewer::droppedSearchLeavesNoMatches()
{
    JsonTreeState state(JsonTools::parse(arrayOf(20000, "\"needle\"")));
    state.startSearch(QStringLiteral("needle"));
    QVERIFY(state.isSearching());
    state.clearSearch(); // the user emptied the field before the worker finished
    QVERIFY(!state.isSearching());
    // Lets the dropped search run to its end and deliver, so that late matches would be seen if
    // they were accepted.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(state.matches().isEmpty());

    state.startSearch(QStringLiteral("needle"));
    // There are 20,000 hits, so the number found stops at the limit.
    QTRY_COMPARE(state.matches().size(), JsonSearch::maxMatches);
    QCOMPARE(state.currentMatch(), 0);
}

void TestJsonViewer::expandToLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rows");
    // Sixty items, each {"a":{"b":[1,2]}}: five nodes under every item.
    QTest::newRow("1") << 1 << 61;
    // Level n opens the containers whose depth is less than n, with the root at depth 0. Level 2
    // opens the items, so each adds itself and its a; level 4 opens b as well and brings in both
    // numbers at once.
    QTest::newRow("2") << 2 << 1 + 60 * 2;
    QTest::newRow("3") << 3 << 1 + 60 * 3;
    QTest::newRow("4") << 4 << 1 + 60 * 5;
    QTest::newRow("5, deeper than the document") << 5 << 1 + 60 * 5;
}

void TestJsonViewer::expandToLevel()
{
    QFETCH(int, level);
    QFETCH(int, rows);
    JsonTree tree(JsonTools::parse(arrayOf(60, "{\"a\":{\"b\":[1,2]}}")));
    tree.resize(900, 400);
    tree.show();
    JsonTreeState *state = tree.state();
    state->expandAll(); // a lower level also closes what is open below it
    QTRY_COMPARE(int(state->rows().size()), 1 + 60 * 5);
    auto *menu = tree.findChild<QMenu *>(QStringLiteral("levelMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 5);
    // The actions stand in level order from 1, so level 3 is at index 2.
    menu->actions().at(level - 1)->trigger();
    QTRY_COMPARE(int(state->rows().size()), rows);
    // Row counts alone could agree by chance, so the flag of each visible node is checked too.
    // Scalars must not be marked as expanded.
    for (const TreeNode *node : state->rows())
        QCOMPARE(node->expanded, node->isContainer() && node->depth < level);
}

void TestJsonViewer::copyPathInEverySyntax()
{
    FakeServices services;
    // The key 1st begins with a digit and so can't be a plain identifier. The third and fifth
    // forms show it: they write items bare but put 1st in quotes.
    JsonTree tree(JsonTools::parse(QStringLiteral(R"({"items":[{"1st":true}]})")));
    tree.resize(900, 400);
    tree.show();
    JsonTreeState *state = tree.state();
    state->select(state->nodeAt({0, 0, 0}));
    QMenu *menu = tree.details()->pathMenu();
    QCOMPARE(menu->actions().size(), 5);
    // The clipboard list grows by one entry per action, so the expected strings stand in menu
    // order.
    for (QAction *action : menu->actions())
        action->trigger();
    QCOMPARE(services.clipboard,
             QStringList({"$['items'][0]['1st']", "/items/0/1st", "data.items[0][\"1st\"]",
                          "data[\"items\"][0][\"1st\"]", ".items[0].\"1st\""}));
    // The plain button still copies the path as shown.
    tree.details()->copyPathButton()->click();
    QCOMPARE(services.clipboard.last(), QStringLiteral("$.items[0].1st"));
}

void TestJsonViewer::commentsOption()
{
    JsonViewerView view;
    view.show();
    // Two things here are not plain JSON: the comma before the closing bracket and the // comment.
    // The option has to allow both.
    view.input()->setText(QStringLiteral("{\"a\": [1, 2,], // two\n}"));
    QTRY_VERIFY(view.live()->result().error);
    view.commentsOption()->click();
    QTRY_VERIFY(view.live()->result().value && !view.live()->result().error);
    // Emits the signal by hand, as if the user had picked the second choice, because setting an
    // index from code need not count as a pick.
    emit view.modeChoice()->activated(1);
    QTRY_VERIFY(view.tree());
    // The root, a and its two numbers; the trailing comma must not add a row.
    QCOMPARE(view.tree()->state()->rows().size(), size_t(4));
}

void TestJsonViewer::copyButtons()
{
    FakeServices services;
    JsonTree tree(JsonTools::parse(QStringLiteral(R"({"z":{"b":1,"a":[true,null]},"s":"say \"hi\"\n"})")));
    tree.resize(900, 400);
    tree.show();
    JsonTreeState *state = tree.state();
    // Positions are child indexes from the root: {0} is z, {1} is s, and {0, 1, 1} is the null
    // inside z's a.
    state->select(state->nodeAt({0}));
    tree.details()->copyJsonButton()->click();
    state->select(state->nodeAt({1}));
    tree.details()->copyValueButton()->click();
    state->select(state->nodeAt({0, 1, 1}));
    tree.details()->copyValueButton()->click();
    tree.details()->copyPathButton()->click();
    // Copied JSON is indented by two spaces and keeps the document's key order, b before a. A
    // copied string comes without quotes and with its escapes resolved, so it ends in a real line
    // break.
    QCOMPARE(services.clipboard, QStringList({"{\n  \"b\": 1,\n  \"a\": [\n    true,\n    null\n  ]\n}",
                                              "say \"hi\"\n", "null", "$.z.a[1]"}));
}

void TestJsonViewer::rowBackgroundFades()
{
    ClockedList fixture(QStringLiteral(R"({"a":1,"b":2})"));
    JsonTreeState &state = fixture.state;
    JsonTreeList &list = fixture.list;
    qint64 &now = fixture.now;
    // Row 1 gives the bare background, as a new state has its root in row 0 selected.
    const QColor plain = pixelOfRow(list, 1);
    const QColor selection = Palette::current().selection;
    const double a = selection.alphaF();
    // Works out the colour of the half-transparent selection painted over the background. With an
    // alpha of 0.25, a channel of 200 under 100 becomes 200 * 0.75 + 100 * 0.25 = 175.
    const QColor selected = QColor::fromRgbF(plain.redF() * (1 - a) + selection.redF() * a,
                                             plain.greenF() * (1 - a) + selection.greenF() * a,
                                             plain.blueF() * (1 - a) + selection.blueF() * a);
    // Two steps per channel are allowed, as blending and painting round differently.
    auto near = [](const QColor &x, const QColor &y) {
        return std::abs(x.red() - y.red()) <= 2 && std::abs(x.green() - y.green()) <= 2 &&
               std::abs(x.blue() - y.blue()) <= 2;
    };
    state.select(state.rows()[1]);
    QCOMPARE(pixelOfRow(list, 1), plain); // the fade starts where the row was
    now += JsonTreeList::fadeMs / 2;
    const QColor halfway = pixelOfRow(list, 1);
    QVERIFY(!near(halfway, plain) && !near(halfway, selected));
    // Now one and a half fade times after the selection, so past the end and not merely at it.
    now += JsonTreeList::fadeMs;
    QVERIFY(near(pixelOfRow(list, 1), selected));
    QVERIFY(near(pixelOfRow(list, 0), plain)); // the root has faded out
}

void TestJsonViewer::doubleTap()
{
    ClockedList fixture(QStringLiteral(R"({"a":{"b":1}})"));
    JsonTreeState &state = fixture.state;
    JsonTreeList &list = fixture.list;
    qint64 &now = fixture.now;
    // Shifted right of the centre to stay clear of the arrow, which reacts to a single click.
    const QPoint rowA = list.rowRect(1).center() + QPoint(60, 0);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowA);
    QCOMPARE(state.selected()->label(), QStringLiteral("a"));
    // One millisecond under the limit, so this click still pairs with the first.
    now += 299;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowA);
    QVERIFY(!state.selected()->expanded); // second tap within 300 ms toggles

    // Moves past the limit, or the next click could pair with the one that has just toggled the
    // row.
    now += 400;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowA);
    now += 400;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowA);
    QVERIFY(!state.selected()->expanded); // two single taps only select
    QCOMPARE(state.selected()->label(), QStringLiteral("a"));

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.arrowRect(1).center());
    QVERIFY(state.selected()->expanded); // the arrow toggles at once
}

// A real double click: press, release, double-click event, release, as Qt
// delivers it (the second press never arrives as a press).
void TestJsonViewer::doubleClickEventToggles()
{
    ClockedList fixture(QStringLiteral(R"({"a":{"b":1}})"));
    JsonTreeState &state = fixture.state;
    JsonTreeList &list = fixture.list;
    const QPoint rowA = list.rowRect(1).center() + QPoint(60, 0);
    // The starting state matters: the first double click must close the row and the second open it
    // again.
    QVERIFY(state.root()->children[0].expanded);
    const auto doubleClick = [&] {
        // The first click also selects the row. If the double-click event and this click each
        // caused a toggle, the row would end up as it began.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowA);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowA); // the double-click event alone
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, rowA);
    };

    doubleClick();
    QCOMPARE(state.selected()->label(), QStringLiteral("a"));
    QVERIFY(!state.selected()->expanded);
    // Keeps the second double click from pairing with the end of the first.
    fixture.now += 1000;
    doubleClick();
    QVERIFY(state.selected()->expanded);
}

void TestJsonViewer::pageKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected"); // -1: not handled, the selection stays
    // 200 px of 26 px rows: 7 rows fit, a page moves 6.
    QTest::newRow("Home") << 10 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 10 << int(Qt::Key_End) << 40;
    QTest::newRow("Page Down") << 10 << int(Qt::Key_PageDown) << 16;
    QTest::newRow("Page Up") << 10 << int(Qt::Key_PageUp) << 4;
    // 3 - 6 and 38 + 6 fall outside the rows 0 to 40, so the move is cut short at the edge and
    // still counts as handled.
    QTest::newRow("Page Up stops at the first row") << 3 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Page Down stops at the last row") << 38 << int(Qt::Key_PageDown) << 40;
    // With nowhere to go, the key is left unaccepted so that others can use it, unlike the
    // shortened page moves above.
    QTest::newRow("Home on the first row") << 0 << int(Qt::Key_Home) << -1;
    QTest::newRow("End on the last row") << 40 << int(Qt::Key_End) << -1;
}

void TestJsonViewer::pageKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    QStringList items;
    for (int i = 0; i < 40; ++i)
        items.append(QString::number(i));
    ClockedList fixture(u'[' + items.join(u',') + u']');
    JsonTreeState &state = fixture.state;
    JsonTreeList &list = fixture.list;
    // Forty numbers and the root. The expected values in the table rest on this count and on the
    // row height checked next.
    QCOMPARE(int(state.rows().size()), 41);
    QCOMPARE(list.rowHeight(), 26);
    state.select(state.rows()[size_t(start)]);
    // Built by hand because QTest::keyClick() does not hand back the event, and the test needs to
    // see whether it was accepted.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &press);
    QCOMPARE(press.isAccepted(), expected >= 0);
    QCOMPARE(state.rowOf(state.selected()), expected >= 0 ? expected : start);
    // The list scrolls just enough to show the selected row.
    const int row = state.rowOf(state.selected());
    QTRY_VERIFY(list.viewport()->rect().contains(list.rowRect(row)));
}

void TestJsonViewer::searchSelectsAndWraps()
{
    // The letter a occurs as three keys and nowhere else: the other key is "list" and the values
    // are numbers.
    JsonTree tree(JsonTools::parse(QStringLiteral(R"({"a":1,"list":[{"a":2},{"a":3}]})")));
    tree.resize(800, 400);
    tree.show();
    QLineEdit *field = tree.searchField();
    QTest::keyClicks(field, QStringLiteral("a"));
    // The search starts only after a short delay, so right after typing it is pending and there
    // are no matches to read yet.
    QVERIFY(tree.searchPending());
    QTRY_COMPARE(tree.state()->matches().size(), 3);
    QCOMPARE(tree.state()->currentMatch(), 0);
    QCOMPARE(tree.state()->selected()->position(), QList<int>({0}));
    QVERIFY(tree.state()->selectedBySearch());

    QTest::keyClick(field, Qt::Key_Return);
    // Position {1, 0, 0} is the second member list, its first item, and that item's a.
    QCOMPARE(tree.state()->selected()->position(), QList<int>({1, 0, 0}));
    // From match 1 this goes to match 2, the last, so that the next Return has to wrap.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return); // wraps to the first
    QCOMPARE(tree.state()->currentMatch(), 0);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier); // from the first to the last
    QCOMPARE(tree.state()->currentMatch(), 2);
    QCOMPARE(tree.state()->selected()->position(), QList<int>({1, 1, 0}));
    QVERIFY(tree.state()->rowOf(tree.state()->selected()) >= 0); // revealed
}

void TestJsonViewer::searchCounter()
{
    JsonTree tree(JsonTools::parse(sample));
    tree.show();
    // In the sample "name" occurs once, as a key, which is why the counter says where the match
    // lies.
    QTest::keyClicks(tree.searchField(), QStringLiteral("name"));
    QTRY_COMPARE(tree.counter()->text(), QStringLiteral("1 of 1 · in key"));
    QVERIFY(tree.nextButton()->isEnabled());
    tree.searchField()->setText(QStringLiteral("zzz"));
    QTRY_COMPARE(tree.counter()->text(), QStringLiteral("No matches"));
    QVERIFY(!tree.nextButton()->isEnabled());
    QCOMPARE(tree.state()->selected(), nullptr); // the search selection went with the matches
    QCOMPARE(tree.emptyHint()->text(), QStringLiteral("No matches for “zzz”"));

    // 10,050 hits are more than the 10,000 that are kept, so the counter adds a plus sign to show
    // that there are more.
    JsonTree many(JsonTools::parse(arrayOf(10050, "\"x\"")));
    many.show();
    many.searchField()->setText(QStringLiteral("x"));
    QTRY_COMPARE(many.counter()->text(), QStringLiteral("1 of 10,000+ · in value"));
}

void TestJsonViewer::clearingSearchClearsSearchSelection()
{
    JsonTree tree(JsonTools::parse(sample));
    tree.show();
    tree.searchField()->setText(QStringLiteral("tools"));
    QTRY_VERIFY(tree.state()->selectedBySearch());
    tree.searchField()->clear();
    // Read without polling: emptying the field has to take effect at once, not after the typing
    // delay.
    QCOMPARE(tree.state()->selected(), nullptr);
    QCOMPARE(tree.emptyHint()->text(), QStringLiteral("Select a node to see its details."));
    QVERIFY(tree.emptyHint()->isVisible());
}

void TestJsonViewer::clickSelectionSurvivesClearing()
{
    JsonTree tree(JsonTools::parse(sample));
    tree.resize(800, 400);
    tree.show();
    tree.searchField()->setText(QStringLiteral("o"));
    QTRY_VERIFY(!tree.state()->matches().isEmpty());
    // Selecting a node directly makes the selection the user's own, even while matches exist, so
    // clearing the search must leave it alone.
    tree.state()->select(tree.state()->rows()[2]);
    tree.searchField()->clear();
    QCOMPARE(tree.state()->selected(), tree.state()->rows()[2]);
}

void TestJsonViewer::caretMoveSearchesAgain()
{
    JsonTree tree(JsonTools::parse(sample));
    tree.show();
    tree.searchField()->setText(QStringLiteral("o"));
    QTRY_COMPARE(tree.state()->currentMatch(), 0);
    // Moves off match 0 first; otherwise a search that did not run again would look the same as
    // one that did.
    tree.state()->goToMatch(1);
    QCOMPARE(tree.state()->currentMatch(), 1);
    // setText() left the cursor behind the letter, so position 0 is a real move and the field
    // reports it.
    tree.searchField()->setCursorPosition(0);
    QVERIFY(tree.searchPending());
    QTRY_COMPARE(tree.state()->currentMatch(), 0);
}

void TestJsonViewer::previews_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("preview");
    // Containers show their number of children in their own kind of bracket, not their content.
    QTest::newRow("object") << "{\"a\":1,\"b\":2}"
                            << "{2}";
    QTest::newRow("array") << "[1,2,3]"
                           << "[3]";
    QTest::newRow("line breaks") << "\"a\\nb\\n\""
                                 << "\"a↵b↵\"";
    // One character over the limit: 200 are kept and the ellipsis goes inside the closing quote.
    QTest::newRow("long string") << "\"" + QString(201, QLatin1Char('x')) + "\""
                                 << "\"" + QString(200, QLatin1Char('x')) + "…\"";
    // The number must keep its spelling; passing it through a double would turn it into 150.
    QTest::newRow("number as written") << "1.50E+2"
                                       << "1.50E+2";
    QTest::newRow("null") << "null"
                          << "null";
}

void TestJsonViewer::previews()
{
    QFETCH(QString, document);
    QFETCH(QString, preview);
    QCOMPARE(previewText(*JsonTools::parse(document), Palette::light()).text, preview);
}

void TestJsonViewer::detailsOfSelection()
{
    JsonTree tree(JsonTools::parse(QStringLiteral(R"({"list":[{"say \"hi\"":"a\"b"}]})")));
    tree.resize(900, 400);
    tree.show();
    JsonTreeState *state = tree.state();
    TreeNode *item = state->nodeAt({0, 0});
    QCOMPARE(item->label(), QStringLiteral("[0]"));
    state->select(item, true);
    QCOMPARE(tree.details()->pathLabel()->path(), QStringLiteral("$.list[0]"));
    QCOMPARE(tree.details()->typeLabel()->text(), QStringLiteral("Object · 1 key"));
    // isVisibleTo() asks whether the button would show within the details pane, whatever the state
    // of the window around it. An object offers its JSON, a scalar its value.
    QVERIFY(tree.details()->copyJsonButton()->isVisibleTo(tree.details()));
    QVERIFY(!tree.details()->copyValueButton()->isVisibleTo(tree.details()));
    QCOMPARE(tree.details()->copyJsonButton()->label(), QStringLiteral("Copy JSON"));
    state->select(state->nodeAt({0, 0, 0}), true);
    // A key with quotes can't follow a dot, so the path puts it in brackets and escapes the
    // quotes.
    QCOMPARE(tree.details()->pathLabel()->path(), QStringLiteral("$.list[0][\"say \\\"hi\\\"\"]"));
    // Counts the characters of the value and not of its source: "a\"b" is a, a quote and b.
    QCOMPARE(tree.details()->typeLabel()->text(), QStringLiteral("String · 3 chars"));
    QVERIFY(tree.details()->copyValueButton()->isVisibleTo(tree.details()));
    QVERIFY(!tree.details()->copyJsonButton()->isVisibleTo(tree.details()));
    QCOMPARE(tree.details()->copyValueButton()->label(), QStringLiteral("Copy value"));
}

void TestJsonViewer::longPathOnTwoLines_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");
    QTest::newRow("fits") << "$.a.b" << 1 << false;
    // The width used holds 18 characters of equal width. This path has 26 and fits on two lines,
    // while the next has 60 and can't, so its middle must go.
    QTest::newRow("breaks anywhere") << "$.abcdefghijklmnopqrstu.vw" << 2 << false;
    QTest::newRow("keeps the end") << "$.abcdefghijklmnopqrstuvwxyz.abcdefghijklmnopqrstuvwxyz.leaf" << 2
                                   << true;
}

void TestJsonViewer::longPathOnTwoLines()
{
    QFETCH(QString, path);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    const QFontMetrics metrics(codeFont(13.0));
    // Measured from a sample text instead of a fixed pixel count, so the result does not hang on
    // which font the system supplies.
    const int width = metrics.horizontalAdvance(QStringLiteral("$.abcdefghijklmnop"));
    const QStringList shown = PathLabel::twoLines(path, metrics, width).split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), lines);
    for (const QString &line : shown)
        QVERIFY(metrics.horizontalAdvance(line) <= width);
    // One character more would overflow the line, so the break comes as late as it can, even in
    // the middle of a key.
    if (lines == 2) // the first line is as full as it can be
        QVERIFY(metrics.horizontalAdvance(path.left(shown[0].size() + 1)) > width);
    if (elided) {
        // The ellipsis opens the second line and the end of the path follows it. That keeps the
        // last key readable, which tells the most about the selected node.
        QVERIFY(shown[1].startsWith(QChar(0x2026)));
        QVERIFY(path.endsWith(shown[1].mid(1)));
        QVERIFY(path.startsWith(shown[0]));
    } else {
        QCOMPARE(shown.join(QString()), path);
    }
}

void TestJsonViewer::pasteSwitchesToTree()
{
    JsonViewerView view;
    view.show();
    QCOMPARE(view.mode(), JsonViewerView::Mode::text);
    // The whole text arrives in one change, which the view treats as a paste.
    view.input()->setText(sample);
    QTRY_COMPARE(view.mode(), JsonViewerView::Mode::tree);
    QVERIFY(view.tree());
    QCOMPARE(view.tree()->state()->rows().size(),
             size_t(9)); // root, four members, two of tags, two of nested
}

// Past the background threshold the parse runs on a worker from a snapshot;
// the switch must still follow, and a blank paste must not ask for it.
void TestJsonViewer::largePasteSwitchesToTree()
{
    JsonViewerView view;
    view.show();
    QStringList numbers;
    for (int i = 0; i < 30000; ++i)
        numbers.append(QString::number(1000000 + i));
    const QString large = QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
    // 30,000 numbers of seven digits with commas and brackets make 240,001 characters. This check
    // fails if the threshold is ever raised above that.
    QVERIFY(large.size() >= LiveComputeBase::backgroundThreshold);

    // As long as the threshold but blank, so it takes the background path and has no document to
    // show at its end.
    view.input()->document()->replace(0, 0, QString(LiveComputeBase::backgroundThreshold, u' '));
    QTRY_VERIFY(!view.live()->result().busy);
    QCoreApplication::processEvents();
    QCOMPARE(view.mode(), JsonViewerView::Mode::text);

    view.input()->document()->replace(0, view.input()->document()->length(), large);
    // Busy straight after the change proves that the parse went to a worker and not through the
    // immediate path.
    QVERIFY(view.live()->result().busy);
    QTRY_COMPARE(view.mode(), JsonViewerView::Mode::tree);
    QVERIFY(view.tree());
}

void TestJsonViewer::typingStaysOnText()
{
    JsonViewerView view;
    view.show();
    const QString text = QStringLiteral("[1,2]");
    // Grows by one character at a time, as typing does. The text becomes valid only at the last
    // bracket, and that single character must not count as a paste.
    for (qsizetype i = 1; i <= text.size(); ++i)
        view.input()->setText(text.left(i));
    // The tree is there already, so a switch would have been possible; the mode below stays on
    // text by choice.
    QVERIFY(view.tree());
    QCoreApplication::processEvents(); // the switch would be posted for after this frame
    QCoreApplication::processEvents();
    QCOMPARE(view.mode(), JsonViewerView::Mode::text);
}

void TestJsonViewer::invalidPasteStaysOnText()
{
    JsonViewerView view;
    view.show();
    view.input()->setText(QStringLiteral("{\"a\": }"));
    QTRY_VERIFY(view.textBanner()->isVisible());
    // The closing brace stands in column 7, counted from 1, where a value was expected.
    QCOMPARE(view.textBanner()->message(),
             QStringLiteral("Invalid JSON: Unexpected character at line 1, column 7"));
    QCoreApplication::processEvents(); // the switch would be posted for after this frame
    QCoreApplication::processEvents();
    QCOMPARE(view.mode(), JsonViewerView::Mode::text);
    // With no valid document so far, there is nothing to build a tree from.
    QVERIFY(!view.tree());
}

// The Tree tab's error sits at the top of the tab on one line, not in the
// middle between the stretches that centre the hint.
void TestJsonViewer::treeErrorHeadsTheTab()
{
    JsonViewerView view;
    view.resize(900, 600);
    view.show();
    // Positions mean little before the window is on screen and laid out, and this test reads real
    // coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.input()->setText(QStringLiteral("{\"a\": }"));
    view.setMode(JsonViewerView::Mode::tree);
    StatusBanner *banner = view.treeBanner();
    QTRY_VERIFY(banner->isVisible());
    // Makes sure that the tab has its full height; in a parent not yet laid out, a small y would
    // prove nothing about where the banner sits.
    QTRY_VERIFY(banner->parentWidget()->height() > 300);
    QVERIFY2(banner->y() < 20, qPrintable(QString::number(banner->y())));
    QVERIFY2(banner->height() < 60,
             qPrintable(QString::number(banner->height()))); // icon and message on one line
}

QTEST_MAIN(TestJsonViewer)
#include "tst_jsonviewer.moc"
