/*
 * Tests text comparison at three levels: the rows built from a TextDiff result, the DiffView that
 * shows and steps through them, and the whole TextCompareView with its editors, options and
 * messages. The view shows a hint while both sides are empty, a banner when nothing differs, and
 * otherwise the diff with its summary. Texts set on left() and right() are compared a little
 * later, so tests wait for one of these parts to appear before they read results.
 */
#include "tests/ui/kit/FakeServices.h"
#include "ui/kit/Kit.h"
#include "ui/text_compare/DiffRows.h"
#include "ui/text_compare/DiffView.h"
#include "ui/text_compare/TextCompareView.h"

#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

namespace {

// Each line ends with a line break, the last one included, so threeChanges() can replace or remove
// whole lines.
QString numbered(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

// Three changes, far enough apart that each has its own place on screen.
QString threeChanges()
{
    QString text = numbered(200);
    text.replace(QStringLiteral("line 10\n"), QStringLiteral("line ten\n"));
    text.replace(QStringLiteral("line 100\n"), QString());
    text.replace(QStringLiteral("line 180\n"), QStringLiteral("line 180\nnew a\nnew b\n"));
    return text;
}

// Writes a row as text such as "~ 1 1", so that whole lists of rows can be compared and read in a
// failure message. Line numbers count from 0, and -1 means that the side has no line. The array is
// indexed by the value of RowKind, so its order must match the enum.
QString rowText(const DiffRow &row)
{
    const char *kinds[] = {"=", "-", "+", "~"};
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kinds[int(row.kind)])).arg(row.left).arg(row.right);
}

} // namespace

class TestTextCompareView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void rows_data();
    void rows();
    void summary_data();
    void summary();
    void states();
    void optionsRecompute();
    void layoutToggle();
    void navigationWithF7();
    void copiesUnifiedDiff();
    void changedCharactersMarked();
};

void TestTextCompareView::rows_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("sideBySide");
    QTest::addColumn<QStringList>("inlined");

    // Two lines, b and c, are replaced by one, X. Side by side, b is paired with X as "~ 1 1" and
    // c is left over as "- 2 -1". Inlined, the pair is split and the removals come first; both
    // halves keep both line numbers, hence "- 1 1" and "+ 1 1".
    QTest::newRow("replace two by one") << "a\nb\nc\nd\n"
                                        << "a\nX\nd\n"
                                        << QStringList{"= 0 0", "~ 1 1", "- 2 -1", "= 3 2"}
                                        << QStringList{"= 0 0", "- 1 1", "- 2 -1", "+ 1 1", "= 3 2"};
    QTest::newRow("pure addition") << "a\n"
                                   << "a\nb\nc\n"
                                   << QStringList{"= 0 0", "+ -1 1", "+ -1 2"}
                                   << QStringList{"= 0 0", "+ -1 1", "+ -1 2"};
    // An empty text has no lines, rather than one empty line, so the result is a single added row
    // without a removed one.
    QTest::newRow("empty left") << ""
                                << "x\n"
                                << QStringList{"+ -1 0"} << QStringList{"+ -1 0"};
}

void TestTextCompareView::rows()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, sideBySide);
    QFETCH(QStringList, inlined);
    const TextDiffResult diff = TextDiff::compare(left, right);
    const DiffRows rows(diff);
    // Both layouts are read from the same DiffRows object, so switching between them needs no new
    // comparison.
    for (const auto &[layout, expected] :
         {std::pair{DiffLayout::sideBySide, sideBySide}, std::pair{DiffLayout::inlined, inlined}}) {
        QStringList actual;
        for (qsizetype r = 0; r < rows.rowCount(layout); ++r)
            actual << rowText(rows.row(layout, r));
        QCOMPARE(actual, expected);
    }
}

void TestTextCompareView::summary_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("summary");
    // Lines are added up over the changes: one replaced, one removed and two added give +3 −2. The
    // sign before the removed lines is a real minus sign and not a hyphen.
    QTest::newRow("three changes") << numbered(200) << threeChanges()
                                   << QStringLiteral("3 changes · +3 −2 lines");
    QTest::newRow("one change") << "a\n"
                                << "b\n"
                                << QStringLiteral("1 change · +1 −1 lines");
    // All 1500 lines are added in one block, so this is 1 change, and the line count gets a
    // thousands separator.
    QString many;
    for (int i = 0; i < 1500; ++i)
        many += QStringLiteral("x%1\n").arg(i);
    QTest::newRow("grouped") << QString() << many << QStringLiteral("1 change · +1,500 −0 lines");
}

void TestTextCompareView::summary()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, summary);
    TextCompareView view;
    view.show();
    view.left()->setText(left);
    view.right()->setText(right);
    // The comparison runs some time after the texts are set; the summary becoming visible tells
    // that its text can be read.
    QTRY_VERIFY(view.summary()->isVisible());
    QCOMPARE(view.summary()->text(), summary);
}

void TestTextCompareView::states()
{
    TextCompareView view;
    view.show();
    QVERIFY(view.emptyHint()->isVisible());
    QVERIFY(!view.diffView()->isVisible());

    view.left()->setText(QStringLiteral("same\n"));
    view.right()->setText(QStringLiteral("same\n"));
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(), QStringLiteral("The texts are identical"));
    QVERIFY(!view.diffView()->isVisible());
    QVERIFY(!view.emptyHint()->isVisible());

    // One empty side is a comparison too: everything was removed.
    view.right()->clear();
    QTRY_VERIFY(view.diffView()->isVisible());
    QCOMPARE(view.summary()->text(), QStringLiteral("1 change · +0 −1 lines"));
    QVERIFY(!view.banner()->isVisible());

    // With both sides empty there is nothing to compare, so the hint is expected at once, without
    // the waiting needed after setting texts.
    view.left()->clear();
    QVERIFY(view.emptyHint()->isVisible());
    QVERIFY(!view.diffView()->isVisible());
}

void TestTextCompareView::optionsRecompute()
{
    TextCompareView view;
    view.show();
    view.left()->setText(QStringLiteral("Hello  World\r\nsecond\r\n"));
    view.right()->setText(QStringLiteral("hello world\nsecond\n"));
    QTRY_VERIFY(view.summary()->isVisible());
    // The differing line endings make both lines count, hence +2 −2. Ignoring them leaves the
    // first line. Ignoring case as well still leaves two spaces against one, and only with white
    // space ignored too does no difference remain.
    QCOMPARE(view.summary()->text(), QStringLiteral("1 change · +2 −2 lines"));

    view.ignoreLineEndings()->click();
    // The result is read right after the click, so an option has to redo the comparison
    // immediately, unlike an edit of the texts.
    QCOMPARE(view.summary()->text(), QStringLiteral("1 change · +1 −1 lines"));
    view.ignoreCase()->click();
    QCOMPARE(view.summary()->text(), QStringLiteral("1 change · +1 −1 lines"));
    view.ignoreWhitespace()->click();
    QVERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(), QStringLiteral("No differences, apart from what is ignored"));

    // Letter case counts again, so "Hello" against "hello" brings the first line back as a change.
    view.ignoreCase()->click();
    QVERIFY(view.summary()->isVisible());
    QCOMPARE(view.summary()->text(), QStringLiteral("1 change · +1 −1 lines"));
}

void TestTextCompareView::layoutToggle()
{
    TextCompareView view;
    view.show();
    view.left()->setText(QStringLiteral("a\nb\nc\n"));
    view.right()->setText(QStringLiteral("a\nB\nc\n"));
    QTRY_VERIFY(view.diffView()->isVisible());
    QCOMPARE(view.diffView()->layoutMode(), DiffLayout::sideBySide);
    // The changed line takes one row side by side but two inlined, a removal and an addition, so 3
    // rows become 4 and then 3 again.
    QCOMPARE(view.diffView()->rowCount(), 3);
    emit view.layoutChoice()->activated(1);
    QCOMPARE(view.diffView()->layoutMode(), DiffLayout::inlined);
    QCOMPARE(view.diffView()->rowCount(), 4);
    emit view.layoutChoice()->activated(0);
    QCOMPARE(view.diffView()->rowCount(), 3);
}

void TestTextCompareView::navigationWithF7()
{
    TextCompareView view;
    view.resize(900, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.left()->setText(numbered(200));
    view.right()->setText(threeChanges());
    QTRY_VERIFY(view.diffView()->isVisible());
    DiffView *diff = view.diffView();
    diff->setFocus();
    // -1 means that no change has been chosen yet, so the first F7 goes to block 0.
    QCOMPARE(diff->currentBlock(), -1);

    // True when the first row of the block is among the fully visible rows; the integer division
    // leaves out a row cut off at the lower edge. The layout is read on each call, so the check
    // also works after the switch to inline.
    const auto shows = [diff](qsizetype block) {
        const qsizetype row = diff->comparison()->rows.firstRowOf(diff->layoutMode(), block);
        const qsizetype visible = diff->viewport()->height() / diff->rowHeight();
        return row >= diff->firstVisibleRow() && row < diff->firstVisibleRow() + visible;
    };
    QTest::keyClick(diff, Qt::Key_F7);
    QCOMPARE(diff->currentBlock(), 0);
    QVERIFY(shows(0));
    QTest::keyClick(diff, Qt::Key_F7);
    QCOMPARE(diff->currentBlock(), 1);
    QVERIFY(shows(1));
    QVERIFY(!shows(0));
    QTest::keyClick(diff, Qt::Key_F7);
    QTest::keyClick(diff, Qt::Key_F7); // stays on the last
    QCOMPARE(diff->currentBlock(), 2);
    QVERIFY(shows(2));
    QTest::keyClick(diff, Qt::Key_F7, Qt::ShiftModifier);
    QCOMPARE(diff->currentBlock(), 1);

    // From an editor of the page too, and through the buttons.
    CodeField *editor = view.findChildren<InputPane *>().first()->findChild<CodeField *>();
    QVERIFY(editor);
    editor->setFocus();
    // Keys in an editor and the buttons move the same current block as keys in the diff. It goes
    // from 1 to 0 and back to 1, first by key and then by button.
    QTest::keyClick(editor, Qt::Key_F7, Qt::ShiftModifier);
    QCOMPARE(diff->currentBlock(), 0);
    QTest::keyClick(editor, Qt::Key_F7);
    QCOMPARE(diff->currentBlock(), 1);
    QCOMPARE(view.left()->text(), numbered(200)); // the key typed nothing
    view.previousButton()->click();
    QCOMPARE(diff->currentBlock(), 0);
    view.nextButton()->click();
    QCOMPARE(diff->currentBlock(), 1);

    // Inline, the current change is still the one shown.
    emit view.layoutChoice()->activated(1);
    // Changing the layout keeps block 1 current, so next leads to block 2 and does not start over.
    view.nextButton()->click();
    QCOMPARE(diff->currentBlock(), 2);
    QVERIFY(shows(2));
}

void TestTextCompareView::copiesUnifiedDiff()
{
    // Collects copied texts in its clipboard list, from which the result is read below.
    FakeServices services;
    TextCompareView view;
    view.show();
    view.left()->setText(QStringLiteral("a\nb\nc\n"));
    view.right()->setText(QStringLiteral("a\nc\nd"));
    QTRY_VERIFY(view.copyButton()->isVisible());
    QVERIFY(view.copyButton()->isEnabled());
    view.copyButton()->click();
    QTRY_COMPARE(services.clipboard.size(), 1);
    // Removing b and adding d leaves three lines on each side, hence "-1,3 +1,3". The right text
    // has no line break after d, which is why the closing marker line follows "+d".
    QCOMPARE(services.clipboard.first(),
             QStringLiteral("--- Original\n+++ Modified\n@@ -1,3 +1,3 @@\n a\n-b\n c\n+d\n"
                            "\\ No newline at end of file\n"));
}

void TestTextCompareView::changedCharactersMarked()
{
    TextCompareView view;
    view.show();
    view.left()->setText(QStringLiteral("let total = 10;\r\n"));
    view.right()->setText(QStringLiteral("let total = 12;\n"));
    QTRY_VERIFY(view.diffView()->isVisible());
    DiffView *diff = view.diffView();
    const DiffRow row = diff->comparison()->rows.row(DiffLayout::sideBySide, 0);
    QCOMPARE(row.kind, RowKind::changed);
    // The second argument chooses the side: false for left, true for right.
    const DiffView::Cell left = diff->cellOf(row, false);
    const DiffView::Cell right = diff->cellOf(row, true);
    // The CR of the left line is shown as a symbol and marked; the one
    // character between it and the digit joins the two marks.
    QCOMPARE(left.text, QStringLiteral("let total = 10;\u240D"));
    // A range is a start and an end that is not included. Index 13 is the "0", 14 the ";" and 15
    // the CR symbol, so the marks 13 to 14 and 15 to 16 merge into 13 to 16. On the right only the
    // "2" at index 13 is marked, since its line break shows no symbol.
    QCOMPARE(left.marks, (QList<TextRange>{{13, 16}}));
    QCOMPARE(right.text, QStringLiteral("let total = 12;"));
    QCOMPARE(right.marks, (QList<TextRange>{{13, 14}}));
}

QTEST_MAIN(TestTextCompareView)
#include "tst_textcompareview.moc"
