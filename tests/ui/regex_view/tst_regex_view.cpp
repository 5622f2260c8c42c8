/*
 * Exercises the regex page end to end with Qt Test: tests put text into the real input widgets,
 * wait for the run, then read back the match list, highlights, banners and title. Runs are
 * asynchronous. An edit first marks a run as pending, then a worker delivers an outcome or an
 * error, so results are polled with the QTRY macros rather than read at once. A few tests skip the
 * page and call static or free functions with hand-made values. Pages are built per test, but the
 * syntax sheet's open state lives outside them and has to be reset where a test depends on it.
 */
#include "app/theme/Palette.h"
#include "ui/kit/Kit.h"
#include "ui/kit/editor/TextStats.h"
#include "ui/regex_view/MatchList.h"
#include "ui/regex_view/MatchListModel.h"
#include "ui/regex_view/PatternColours.h"
#include "ui/regex_view/RegexView.h"
#include "ui/regex_view/SyntaxSheet.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace dexaro;

namespace {

// Fixture owning one view, with accessors that look its children up by object name on each call.
// findChild returns null when the type or the name does not fit, and most accessors dereference
// the result at once, so renaming a child in the view crashes here instead of failing a check.
struct Page
{
    RegexView view;

    // Sized but not shown. Tests that need no focus or mouse stay hidden, which is why they check
    // isVisibleTo(&view): it says whether a child would appear if the view were shown, while
    // isVisible() would be false.
    Page() { view.resize(1000, 700); }

    QLineEdit *pattern() { return view.findChild<ValueField *>(QStringLiteral("pattern"))->edit(); }
    QLineEdit *replacement() { return view.findChild<ValueField *>(QStringLiteral("replacement"))->edit(); }
    CodeField *test() { return view.findChild<CodeField *>(QStringLiteral("test")); }
    CheckLabel *box(const char *name) { return view.findChild<CheckLabel *>(QLatin1String(name)); }
    StatusBanner *banner(const char *name) { return view.findChild<StatusBanner *>(QLatin1String(name)); }
    QString matchesTitle() { return view.findChild<Pane *>(QStringLiteral("matchesPane"))->title(); }
    QAbstractItemModel *matches()
    {
        return view.findChild<MatchList *>(QStringLiteral("matchList"))->model();
    }
    // Ranges come in the order they are stored, and the tests compare that order too.
    QList<HighlightRange> highlights() { return test()->highlights()->ranges(); }
    MatchList *list() { return view.findChild<MatchList *>(QStringLiteral("matchList")); }
    SyntaxSheet *sheet() { return view.findChild<SyntaxSheet *>(QStringLiteral("syntaxSheet")); }
    KitButton *sheetButton() { return view.findChild<KitButton *>(QStringLiteral("syntaxButton")); }
    // Focus checks need an active window, so tests that use the focus call this first. A failing
    // QVERIFY returns only from this helper; the failure is recorded, but the calling test goes
    // on.
    void show()
    {
        view.show();
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
    }
    // Clicks the row of `row` in the match list.
    void clickMatch(int row)
    {
        // The row must be scrolled into the viewport before its rectangle is taken: visualRect is
        // in viewport coordinates, and a click at the centre of an off-screen row would miss it.
        const QModelIndex index = list()->model()->index(row, 0);
        list()->scrollTo(index);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
    }

    // Sets the inputs and waits until that run's result is applied.
    void evaluate(const QString &patternText, const QString &testText)
    {
        // Both inputs are set before settle() enters the event loop, so the wait covers the final
        // pair of texts and not a half-changed one.
        test()->controller()->setText(testText);
        pattern()->setText(patternText);
        settle();
    }
    // Waits in two stages, because the pending flag drops when a run starts and its result arrives
    // later. As in evaluate(), a failed check here leaves only this helper.
    void settle()
    {
        QTRY_VERIFY(!view.runPending());
        // The count is taken once nothing is pending and compared after the wait, which catches a
        // view that starts another run by itself while applying a result.
        const int run = view.runCount();
        // An empty pattern gives neither an outcome nor an error, so without the third condition
        // this wait would run into its time limit.
        QTRY_VERIFY(view.outcome() || view.errorMessage() || patternTextEmpty());
        QCOMPARE(view.runCount(), run);
    }
    bool patternTextEmpty() { return pattern()->text().isEmpty(); }
};

// Builds an outcome without running a pattern: match i covers the offsets i to i + 1 and has no
// groups. The truncated flag is independent of the count, so the caller has to pass a pair that
// makes sense, such as 5000 with true.
RegexOutcome outcomeWith(int matches, bool truncated)
{
    RegexOutcome outcome;
    for (int i = 0; i < matches; ++i)
        outcome.matches.append({i, i + 1, QStringLiteral("a"), {}, {}});
    outcome.truncated = truncated;
    return outcome;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. New tests should create their own Page, so that
// no widget state passes from one to the next.
class TestRegexView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. In test mode QStandardPaths points to separate locations,
    // so whatever is stored through it stays apart from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void matchesTitle_data()
    {
        QTest::addColumn<std::optional<RegexOutcome>>("outcome");
        QTest::addColumn<QString>("title");
        // Having no outcome differs from having an outcome without matches: the first gives the
        // bare word, the second a count of 0.
        QTest::newRow("no outcome") << std::optional<RegexOutcome>() << "Matches";
        QTest::newRow("none") << std::optional(outcomeWith(0, false)) << "0 matches";
        QTest::newRow("one") << std::optional(outcomeWith(1, false)) << "1 match";
        QTest::newRow("below the cap") << std::optional(outcomeWith(4999, false)) << "4999 matches";
        // The plus sign marks a truncated list, where the real number of matches may be higher.
        // The row before, one match fewer and not truncated, must show its exact count.
        QTest::newRow("cap reached") << std::optional(outcomeWith(5000, true)) << "5000+ matches";
        // A time-out is still an outcome, so the title shows a count and not the bare word.
        QTest::newRow("time-out") << std::optional(RegexOutcome::timeOut()) << "0 matches";
    }

    // The title is a static function of the outcome, so these rows need no Page and no event loop.
    void matchesTitle()
    {
        QFETCH(std::optional<RegexOutcome>, outcome);
        QFETCH(QString, title);
        QCOMPARE(RegexView::matchesTitle(outcome), title);
    }

    // Filling in the initial test text must not count as a change. The title without a number
    // shows that no outcome exists yet.
    void nothingRunsUntilSomethingChanges()
    {
        Page page;
        QVERIFY(!page.view.runPending());
        QCOMPARE(page.matchesTitle(), QStringLiteral("Matches"));
        QCOMPARE(page.test()->controller()->text(), RegexView::initialTest);
    }

    void listsAndHighlightsMatches()
    {
        Page page;
        // Attached before the run, so the tester watches the model while its rows are replaced and
        // reports inconsistent signals or indexes.
        QAbstractItemModelTester tester(page.matches());
        // At offset 0 the b allows only an empty match, {0, 0}. The search moves on to 1 and takes
        // "aa" as {1, 3}, then finds another empty match at the end, {3, 3}. Empty matches keep
        // both their row and their highlight range.
        page.evaluate(QStringLiteral("a*"), QStringLiteral("baa"));
        QCOMPARE(page.matchesTitle(), QStringLiteral("3 matches"));
        QCOMPARE(page.matches()->rowCount(), 3);
        QCOMPARE(page.matches()->index(0, 0).data().toString(), QStringLiteral("(empty match)"));
        QCOMPARE(page.matches()->index(1, 0).data().toString(), QStringLiteral("aa"));
        QCOMPARE(page.highlights(), (QList<HighlightRange>{{0, 0}, {1, 3}, {3, 3}}));
        // Ranges are plain offsets and mean something only together with the text they were
        // computed on, so the two are checked as a pair.
        QCOMPARE(page.test()->highlights()->text(), QStringLiteral("baa"));
        QVERIFY(page.banner("errorBanner")->isHidden());
    }

    // The optional group (x)? takes no part in matching "b". It must still be listed, so that the
    // second group keeps its number, $2.
    void groupsShowNoMatch()
    {
        Page page;
        page.evaluate(QStringLiteral("(x)?(b)"), QStringLiteral("b"));
        QCOMPARE(page.matches()->index(0, 0).data(Qt::UserRole + 2).toStringList(),
                 QStringList({"$1: (no match)", "$2: b"}));
    }

    // Each group's span is highlighted with its number as the tint, over the match.
    void groupsAreTinted_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        // A range is start, end and tint. The two-value form is the match itself; a third value is
        // the group number. Ends are exclusive: in "ann@ex" group 1 is {0, 3} and group 2 is {4,
        // 6}, with the @ at 3 in neither.
        QTest::addColumn<QList<HighlightRange>>("ranges");
        QTest::newRow("two groups") << "(\\w+)@(\\w+)"
                                    << "ann@ex" << QList<HighlightRange>{{0, 6}, {0, 3, 1}, {4, 6, 2}};
        // Groups follow their match in number order, so the outer group 1 comes before the inner
        // group 2 that covers part of it.
        QTest::newRow("nested") << "((a)b)"
                                << "ab" << QList<HighlightRange>{{0, 2}, {0, 2, 1}, {0, 1, 2}};
        // Group 1 adds no range, and group 2 keeps tint 2 instead of moving up to 1.
        QTest::newRow("group that took no part") << "(a)?(b)"
                                                 << "b" << QList<HighlightRange>{{0, 1}, {0, 1, 2}};
        // Unlike an empty match, an empty group adds no range: (a*) matches nothing at offset 0,
        // and only the match remains.
        QTest::newRow("empty group") << "(a*)b"
                                     << "b" << QList<HighlightRange>{{0, 1}};
        // The match ends at 1, but the lookahead captures "bc" at 1 to 3. Group ranges are
        // therefore not clipped to the match.
        QTest::newRow("group inside a lookahead, past the match")
            << "a(?=(bc))"
            << "abc" << QList<HighlightRange>{{0, 1}, {1, 3, 1}};
        // Ranges are grouped by match: the first match and its groups, then the second match and
        // its groups.
        QTest::newRow("every match") << "(a)|(b)"
                                     << "ab" << QList<HighlightRange>{{0, 1}, {0, 1, 1}, {1, 2}, {1, 2, 2}};
    }

    void groupsAreTinted()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(QList<HighlightRange>, ranges);
        Page page;
        page.evaluate(pattern, input);
        QCOMPARE(page.highlights(), ranges);
        QCOMPARE(page.test()->highlights()->text(), input);
    }

    void listShowsPositionsAndGroupNames()
    {
        Page page;
        QAbstractItemModelTester tester(page.matches());
        // The literal is split because a hex escape takes every hex digit that follows, and b is
        // one. In UTF-16 offsets the text is a 0, b 1, CRLF 2 and 3, the emoji 4 and 5, bb 6 and
        // 7, space 8, c 9, CR 10, b 11. The four matches therefore start at 1, 6, 9 and 11.
        const QString input = QString::fromUtf8("ab\r\n\xF0\x9F\x98\x80"
                                                "bb c\rb");
        page.evaluate(QStringLiteral("(?<word>b+)|(c)"), input);
        // The pointer is fetched once and used again after two more runs, so the view has to
        // refill this model and not put another in its place.
        QAbstractItemModel *model = page.matches();
        QCOMPARE(model->rowCount(), 4);
        auto at = [model](int row, int role) { return model->index(row, 0).data(role); };
        // Columns count characters: the emoji is one, CRLF and CR each end a line.
        QCOMPARE(at(0, MatchListModel::PositionRole).toString(), QStringLiteral("1:2"));
        QCOMPARE(at(1, MatchListModel::PositionRole).toString(), QStringLiteral("2:2"));
        QCOMPARE(at(2, MatchListModel::PositionRole).toString(), QStringLiteral("2:5"));
        QCOMPARE(at(3, MatchListModel::PositionRole).toString(), QStringLiteral("3:1"));
        // The same place the editor's status line names.
        for (int row = 0; row < model->rowCount(); ++row) {
            // Match starts are UTF-16 offsets, which position() turns into line and column.
            // Comparing each row with it keeps the list and the editor from counting differently.
            const auto [line, column] =
                TextStats::position(input, page.view.outcome()->matches.at(row).start);
            QCOMPARE(at(row, MatchListModel::PositionRole).toString(),
                     QStringLiteral("%1:%2").arg(line).arg(column));
        }
        // Without u, '.' takes each half of a surrogate pair: the match after
        // the pair still sits where the status line says (1:2, not 1:3).
        page.evaluate(QStringLiteral("."), QString::fromUtf8("\xF0\x9F\x98\x80"
                                                             "a"));
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(at(2, MatchListModel::PositionRole).toString(), QStringLiteral("1:2"));
        page.evaluate(QStringLiteral("(?<word>b+)|(c)"), input);
        // Named groups show their name, the others their number. The named group still counts, so
        // (c) is $2 and not $1.
        QCOMPARE(at(0, MatchListModel::GroupsRole).toStringList(),
                 QStringList({"<word>: b", "$2: (no match)"}));
        QCOMPARE(at(2, MatchListModel::GroupsRole).toStringList(),
                 QStringList({"<word>: (no match)", "$2: c"}));
        QCOMPARE(at(2, MatchListModel::GroupLabelsRole).toStringList(), QStringList({"<word>", "$2"}));
    }

    void choosingAMatchSelectsIt()
    {
        Page page;
        page.show();
        QString input;
        for (int line = 0; line < 300; ++line)
            input += QStringLiteral("line %1\n").arg(line);
        input += QStringLiteral("the end");
        page.evaluate(QStringLiteral("line 29\\d|end"), input);
        QCOMPARE(page.matches()->rowCount(), 11);
        const RegexMatchInfo last = page.view.outcome()->matches.last();

        // A click selects the match and scrolls it into view.
        page.clickMatch(10);
        QCOMPARE(page.test()->selectionStart(), last.start);
        QCOMPARE(page.test()->selectionEnd(), last.end);
        QVERIFY(page.test()->verticalScrollBar()->value() > 0);

        // From the keyboard the list keeps the focus, so the next match is one key away.
        page.list()->setFocus(Qt::TabFocusReason);
        page.list()->setCurrentIndex(page.matches()->index(0, 0));
        // The earlier click left the editor scrolled down. Going back to the top makes the check
        // for a value above 0 prove that the keyboard choice scrolled it again.
        page.test()->verticalScrollBar()->setValue(0);
        QTest::keyClick(page.list(), Qt::Key_Down);
        QTest::keyClick(page.list(), Qt::Key_Return);
        const RegexMatchInfo second = page.view.outcome()->matches.at(1);
        QCOMPARE(page.test()->selectionStart(), second.start);
        QCOMPARE(page.test()->selectionEnd(), second.end);
        QVERIFY(page.list()->hasFocus());
        QVERIFY(page.test()->verticalScrollBar()->value() > 0);
    }

    // Offsets of a run on an older text would select the wrong characters.
    void choosingAfterAnEditWaitsForTheNewRun()
    {
        Page page;
        page.show();
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        page.test()->controller()->setText(QStringLiteral("xxabc"));
        // The old row is still in the list while the run is pending. Its offset 1 is the b of
        // "abc" but an x in "xxabc", so clicking it must select nothing.
        QVERIFY(page.view.runPending());
        page.clickMatch(0);
        QVERIFY(!page.test()->hasSelection());
        page.settle();
        // Only the new run can report 3, since the old one had the b at 1. value(0) yields a
        // default match when the list is empty, so polling cannot index out of range.
        QTRY_COMPARE(page.view.outcome()->matches.value(0).start, qsizetype(3));
        page.clickMatch(0);
        QCOMPARE(page.test()->selectionStart(), qsizetype(3));
    }

    void cheatSheetInsertsAtTheCursor_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("selected");
        QTest::newRow("placeholder selected, by click") << "(?<name>\u2026)" << false << "ab(?<name>)d"
                                                        << "name";
        QTest::newRow("placeholder selected, by Enter") << "{n,m}" << true << "ab{n,m}d"
                                                        << "n,m";
        QTest::newRow("cursor between brackets") << "(?:\u2026)" << true << "ab(?:)d"
                                                 << "";
        QTest::newRow("as shown") << "\\d" << false << "ab\\dd"
                                  << "";
    }

    void cheatSheetInsertsAtTheCursor()
    {
        QFETCH(QString, token);
        QFETCH(bool, byKeyboard);
        QFETCH(QString, pattern);
        QFETCH(QString, selected);
        // The open state is shared by all pages and read when one is built, so it is reset before
        // the Page is constructed. Otherwise an earlier test that left the sheet open would break
        // the check that it starts closed.
        SyntaxSheet::setOpenInSession(false);
        Page page;
        page.show();
        QVERIFY(!page.sheet()->isVisibleTo(&page.view)); // closed at first
        page.sheetButton()->click();
        QVERIFY(page.sheet()->isVisible());
        page.pattern()->setText(QStringLiteral("abcd"));
        page.pattern()->setSelection(2, 1); // "c" is replaced
        QTreeWidgetItem *item = page.sheet()->itemFor(token);
        QVERIFY(item);
        if (byKeyboard) {
            page.sheet()->setFocus(Qt::TabFocusReason);
            page.sheet()->setCurrentItem(item);
            QTest::keyClick(page.sheet(), Qt::Key_Return);
        } else {
            // As with the match list, the item's rectangle can only be clicked once the item is
            // inside the viewport.
            page.sheet()->scrollToItem(item);
            QTest::mouseClick(page.sheet()->viewport(), Qt::LeftButton, {},
                              page.sheet()->visualItemRect(item).center());
        }
        QCOMPARE(page.pattern()->text(), pattern);
        QCOMPARE(page.pattern()->selectedText(), selected);
        // The focus returns to the pattern, so the user can type over the selected placeholder
        // straight away.
        QVERIFY(page.pattern()->hasFocus());
        // QLineEdit::setText clears the undo history, so "abcd" is the oldest state there is. One
        // undo reaching it shows that removing the c and inserting the token form a single step.
        page.pattern()->undo(); // one step, as typed
        QCOMPARE(page.pattern()->text(), QStringLiteral("abcd"));
    }

    // Walks the Tab order twice, first with the sheet closed and then open. Both walks end at the
    // same check box, so the sheet is the only stop that comes and goes.
    void tabReachesTheSheetAfterThePattern()
    {
        SyntaxSheet::setOpenInSession(false);
        Page page;
        page.show();
        page.pattern()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page.pattern(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.sheetButton());
        QTest::keyClick(page.sheetButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.box("ignoreCase")); // the closed sheet is skipped
        page.sheetButton()->click();
        page.sheetButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page.sheetButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.sheet());
        QVERIFY(page.sheet()->currentItem() && page.sheet()->currentItem()->parent()); // on a token
        QTest::keyClick(page.sheet(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.box("ignoreCase"));
        // The sheet was opened above, and that would carry over to pages built by later tests.
        SyntaxSheet::setOpenInSession(false);
    }

    // Choosing a flag's token switches the option instead of inserting text. Both the view's flags
    // and the check box are checked, because the two must stay in step. The page need not be
    // shown, as the key events go directly to the sheet.
    void cheatSheetFlagsSwitchTheFlag()
    {
        Page page;
        QVERIFY(!page.view.flags().ignoreCase);
        page.sheet()->setCurrentItem(page.sheet()->itemFor(QStringLiteral("i")));
        QTest::keyClick(page.sheet(), Qt::Key_Return);
        QVERIFY(page.view.flags().ignoreCase);
        QVERIFY(page.box("ignoreCase")->isChecked());
        page.sheet()->setCurrentItem(page.sheet()->itemFor(QStringLiteral("v")));
        QTest::keyClick(page.sheet(), Qt::Key_Return);
        QVERIFY(page.view.flags().unicodeSets && !page.view.flags().unicode);
    }

    // The blocks end each Page's life before the next is built, so only the state shared between
    // pages can carry over. The first page opens the sheet, the second starts open and closes it,
    // and the third starts closed.
    void cheatSheetStaysOpenForTheSession()
    {
        SyntaxSheet::setOpenInSession(false);
        {
            Page page;
            QVERIFY(!page.sheet()->isVisibleTo(&page.view));
            page.sheetButton()->click();
        }
        {
            Page page;
            QVERIFY(page.sheet()->isVisibleTo(&page.view));
            page.sheetButton()->click();
            QVERIFY(!page.sheet()->isVisibleTo(&page.view));
        }
        Page page;
        QVERIFY(!page.sheet()->isVisibleTo(&page.view));
    }

    // Offsets in the spot count from 0 with an exclusive end, while the message counts columns
    // from 1. In "ab(c" the parenthesis is at offset 2, so the spot is 2 to 3 and the message says
    // column 3. In "x{3,1}" the spot covers the whole quantifier, 1 to 6. The m after the closing
    // slash is the multiline flag, which is on in a new page.
    void errorNamesItsColumn_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("unterminated group")
            << "ab(c"
            << "Invalid regular expression: /ab(c/m: Unterminated group (at column 3)" << 2 << 3;
        QTest::newRow("nothing to repeat")
            << "a|+b"
            << "Invalid regular expression: /a|+b/m: Nothing to repeat (at column 3)" << 2 << 3;
        QTest::newRow("bad quantifier range")
            << "x{3,1}"
            << "Invalid regular expression: /x{3,1}/m: numbers out of order in {} "
               "quantifier (at column 2)"
            << 1 << 6;
    }

    void errorNamesItsColumn()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        QFETCH(int, start);
        QFETCH(int, end);
        Page page;
        page.evaluate(pattern, QStringLiteral("abc"));
        QCOMPARE(page.banner("errorBanner")->message(), message);
        QVERIFY(page.view.errorSpot().has_value());
        QCOMPARE(page.view.errorSpot()->start, qsizetype(start));
        QCOMPARE(page.view.errorSpot()->end, qsizetype(end));
        // A valid pattern clears the spot.
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        QVERIFY(!page.view.errorSpot().has_value());
    }

    void patternFormatsMarkTokensBracketsAndErrors()
    {
        const Palette palette = Palette::light();
        // Several ranges may cover one position. They are merged in list order, so a later range
        // wins where two set the same property.
        auto formatAt = [](const QList<QTextLayout::FormatRange> &formats, int position) {
            QTextCharFormat merged;
            for (const QTextLayout::FormatRange &range : formats)
                if (range.start <= position && position < range.start + range.length)
                    merged.merge(range.format);
            return merged;
        };
        // Offsets used below: ( 0, a 1, ) 2, + 3, [ 4, b 5, ] 6, | 7, and the escape at 8 and 9.
        const QString pattern = QStringLiteral("(a)+[b]|\\n");
        // Cursor after ")": both parentheses marked, nothing else.
        QList<QTextLayout::FormatRange> formats = patternFormats(pattern, {}, 3, std::nullopt, palette);
        QCOMPARE(formatAt(formats, 0).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(formats, 2).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(formats, 4).fontWeight() != int(QFont::Bold));
        // The capture group's parentheses carry group 1's tint, as in the test text.
        formats = patternFormats(pattern, {}, int(pattern.size()), std::nullopt, palette);
        QCOMPARE(formatAt(formats, 0).background().color(), palette.groupTints[0]);
        // Kinds differ in colour; a literal keeps the field's.
        const QColor quantifier = formatAt(formats, 3).foreground().color();
        const QColor klass = formatAt(formats, 4).foreground().color();
        const QColor alternation = formatAt(formats, 7).foreground().color();
        const QColor escape = formatAt(formats, 8).foreground().color();
        // A set drops duplicates, so a size of 4 means that no two of the colours are equal.
        QCOMPARE(QSet<QRgb>({quantifier.rgba(), klass.rgba(), alternation.rgba(), escape.rgba()}).size(), 4);
        QVERIFY(!formatAt(formats, 1).hasProperty(QTextFormat::ForegroundBrush));
        // An error is underlined where it lies.
        formats = patternFormats(QStringLiteral("a(b"), {}, 0, PatternErrorSpot{1, 2, 2}, palette);
        QCOMPARE(formatAt(formats, 1).underlineStyle(), QTextCharFormat::WaveUnderline);
        QVERIFY(formatAt(formats, 0).underlineStyle() != QTextCharFormat::WaveUnderline);
    }

    void emptyPatternClearsEverything()
    {
        Page page;
        // An error and then a real match come first, so the later checks for no highlights and a
        // hidden banner follow states in which each had something to show.
        page.evaluate(QStringLiteral("("), QStringLiteral("abc"));
        QVERIFY(page.banner("errorBanner")->isVisibleTo(&page.view));
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        QCOMPARE(page.highlights().size(), 1);
        page.pattern()->clear();
        QTRY_VERIFY(!page.view.runPending());
        // Clearing the pattern has to remove the outcome altogether, which is why the title
        // returns to the bare word and not to "0 matches".
        QTRY_VERIFY(!page.view.outcome());
        QCOMPARE(page.matchesTitle(), QStringLiteral("Matches"));
        QVERIFY(page.highlights().isEmpty());
        QVERIFY(page.banner("errorBanner")->isHidden());
    }

    void invalidPatternShowsTheMessage()
    {
        Page page;
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        // Run after a valid pattern on purpose: the match and highlight of "b" must not survive
        // beside the error message.
        page.evaluate(QStringLiteral("a("), QStringLiteral("abc"));
        QCOMPARE(page.banner("errorBanner")->message(),
                 QStringLiteral("Invalid regular expression: /a(/m: Unterminated group (at column 2)"));
        QVERIFY(page.banner("errorBanner")->isVisibleTo(&page.view));
        QCOMPARE(page.matchesTitle(), QStringLiteral("Matches"));
        QVERIFY(page.highlights().isEmpty());
    }

    // A back reference keeps the pattern on the backtracking matcher, which
    // still stops at the time limit.
    void catastrophicPatternTimesOut()
    {
        Page page;
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        // (a+)+ can split 30 letters in 2^29 ways, over 500 million, and the final b makes $ fail
        // for each of them.
        page.evaluate(QStringLiteral("(a+)+\\1$"), QString(30, QLatin1Char('a')) + QLatin1Char('b'));
        // Waits for the time-out itself, because the earlier pattern "b" also produced an outcome
        // and its mere presence would prove nothing.
        QTRY_VERIFY(page.view.outcome() && page.view.outcome()->timedOut);
        QVERIFY(page.banner("timeOutBanner")->isVisibleTo(&page.view));
        QCOMPARE(page.banner("timeOutBanner")->message(), RegexView::timeOutMessage);
        QCOMPARE(page.matchesTitle(), QStringLiteral("0 matches"));
        QVERIFY(page.highlights().isEmpty());
    }

    void matcherIsShown_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        // The same text as in the time-out test. Without the back reference the pattern gets a
        // real answer, no match, instead of running into the limit.
        const QString runaway = QString(30, QLatin1Char('a')) + QLatin1Char('b');
        QTest::newRow("typical") << "b"
                                 << "abc"
                                 << "Backtracking matcher"
                                 << "1 match";
        QTest::newRow("runaway, answered in linear time") << "(a+)+$" << runaway << "Linear-time matcher"
                                                          << "0 matches";
        // The label gives its reason only where the pattern forces this matcher; the plain "b"
        // above shows the same matcher without it. In "abbc" the group takes the first b and \1
        // the second, one match in all.
        QTest::newRow("back reference") << "(b)\\1"
                                        << "abbc"
                                        << "Backtracking matcher (needed for back references and lookarounds)"
                                        << "1 match";
    }
    void matcherIsShown()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(QString, label);
        QFETCH(QString, title);
        Page page;
        page.evaluate(pattern, input);
        QTRY_VERIFY(page.view.outcome());
        QVERIFY(!page.view.outcome()->timedOut);
        QCOMPARE(page.matchesTitle(), title);
        auto *matcher = page.view.findChild<QLabel *>(QStringLiteral("matcherLabel"));
        QVERIFY(matcher->isVisibleTo(&page.view));
        QCOMPARE(matcher->text(), label);
    }

    void staleResultsAreDropped()
    {
        Page page;
        // The text goes in first, while the pattern is still empty, so the slow pattern is the
        // first one to run on it.
        page.test()->controller()->setText(QString(30, QLatin1Char('a')) + QLatin1Char('b'));
        page.pattern()->setText(QStringLiteral("(a+)+\\1$")); // a slow run starts...
        QTRY_VERIFY(!page.view.runPending());
        page.pattern()->setText(QStringLiteral("b")); // ...and is overtaken
        QTRY_VERIFY(page.view.outcome());
        QCOMPARE(page.view.outcome()->matches.size(), 1);
        QVERIFY(!page.view.outcome()->timedOut);
        // The overtaken worker reports too; its outcome must not replace the newer one.
        QTRY_COMPARE(page.view.staleResultsDropped(), 1);
        QCOMPARE(page.view.outcome()->matches.size(), 1);
        QVERIFY(page.banner("timeOutBanner")->isHidden());
    }

    void cursorMovesDoNotRunButTypingDoes()
    {
        Page page;
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        page.test()->controller()->setSelection({1, 1});
        QVERIFY(!page.view.runPending());
        page.test()->setFocus();
        // Moves the cursor to the end, so the b typed next gives "abcb" and two matches.
        QTest::keyClick(page.test(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!page.view.runPending());
        QTest::keyClicks(page.test(), QStringLiteral("b"));
        QVERIFY(page.view.runPending());
        page.settle();
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("2 matches"));

        // The same text given again is no change; a different one of the same length is.
        TextController *controller = page.test()->controller();
        // Replaces the leading a of "abcb" with another a. The document reports an edit although
        // the text is equal, so the view has to compare contents. The next edit gives "bbcb", the
        // same length but three matches, so comparing lengths would not be enough.
        controller->document()->replace(0, 1, QStringLiteral("a"));
        QVERIFY(!page.view.runPending());
        controller->document()->replace(0, 1, QStringLiteral("b"));
        QVERIFY(page.view.runPending());
        page.settle();
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("3 matches"));
    }

    void flagsAndReplaceScheduleRuns()
    {
        Page page;
        // Multiline starts switched on, so ^ also matches after the line break, but B differs from
        // b in case: 0 matches. Ignoring case gives 1. The click on multiline then turns it off, ^
        // fits only before the a, and the count falls back to 0.
        page.evaluate(QStringLiteral("^B"), QStringLiteral("a\nb"));
        QCOMPARE(page.matchesTitle(), QStringLiteral("0 matches"));
        page.box("ignoreCase")->click();
        QVERIFY(page.view.runPending());
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("1 match"));
        page.box("multiline")->click();
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("0 matches"));
    }

    void unicodeAndUnicodeSetsExcludeEachOther()
    {
        Page page;
        // A set difference means something only under v; under u it is an error.
        page.evaluate(QStringLiteral("[[a-z]--[aeiou]]+"), QStringLiteral("banana"));
        // Under v the class means lower-case letters without vowels, so "banana" gives b, n and n.
        // Under u the same pattern leaves a lone closing bracket, which is a syntax error, so the
        // error below shows that the run really used u.
        page.box("unicodeSets")->click();
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("3 matches"));
        QVERIFY(page.view.flags().unicodeSets && !page.view.flags().unicode);
        page.box("unicode")->click();
        QVERIFY(!page.box("unicodeSets")->isChecked());
        QVERIFY(page.view.flags().unicode && !page.view.flags().unicodeSets);
        QTRY_VERIFY(page.view.errorMessage().has_value());
        page.box("unicodeSets")->click();
        QVERIFY(!page.box("unicode")->isChecked());
        QVERIFY(!page.view.flags().unicode && page.view.flags().unicodeSets);
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("3 matches"));
    }

    // An empty template is a valid replacement and not a missing one: "a1b22c" becomes "abc". Each
    // digit is a match of its own, so with $& standing for the whole match, 22 turns into <2><2>.
    void replaceWithEmptyTemplateRemovesMatches()
    {
        Page page;
        auto *replaced = page.view.findChild<OutputPane *>(QStringLiteral("replaced"));
        QVERIFY(replaced->isHidden());
        page.evaluate(QStringLiteral("\\d"), QStringLiteral("a1b22c"));
        page.box("replace")->click();
        QVERIFY(replaced->isVisibleTo(&page.view));
        QVERIFY(page.replacement()->isVisibleTo(&page.view));
        QTRY_COMPARE(replaced->text(), QStringLiteral("abc"));
        page.replacement()->setText(QStringLiteral("<$&>"));
        QTRY_COMPARE(replaced->text(), QStringLiteral("a<1>b<2><2>c"));
    }

    void sampleAndSavedFields()
    {
        Page page;
        page.view.findChild<KitButton *>(QStringLiteral("sample"))->click();
        QCOMPARE(page.pattern()->text(), RegexView::samplePattern);
        QVERIFY(RegexView::sampleTest.startsWith(QLatin1String("Write to ")));
        page.settle();
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("2 matches"));

        QMap<QString, SavableField> fields = page.view.savableFields();
        // QMap keeps its keys sorted, so this order is alphabetical and says nothing about the
        // order of the fields on the page.
        QCOMPARE(fields.keys(), QStringList({"pattern", "replacement", "test"}));
        // Writing through the map must reach the page's own input, although the map is a local
        // copy.
        fields[QStringLiteral("replacement")].setText(QStringLiteral("$1"));
        QCOMPARE(page.replacement()->text(), QStringLiteral("$1"));
        QCOMPARE(fields[QStringLiteral("test")].text(), RegexView::sampleTest);
    }
};

// Generates main() with a QApplication, which the widgets need, and runs the slots. The moc file
// is included after it because the Q_OBJECT class is defined in a source file; without that
// include its meta-object code would be missing at link time.
QTEST_MAIN(TestRegexView)
#include "tst_regex_view.moc"
