#include "ui/kit/Kit.h"
#include "ui/regex_view/MatchList.h"
#include "ui/regex_view/RegexView.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QtTest>

using namespace dexaro;

namespace {

struct Page
{
    RegexView view;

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
    QList<HighlightRange> highlights() { return test()->highlights()->ranges(); }

    // Sets the inputs and waits until that run's result is applied.
    void evaluate(const QString &patternText, const QString &testText)
    {
        test()->controller()->setText(testText);
        pattern()->setText(patternText);
        settle();
    }
    void settle()
    {
        QTRY_VERIFY(!view.runPending());
        const int run = view.runCount();
        QTRY_VERIFY(view.outcome() || view.errorMessage() || patternTextEmpty());
        QCOMPARE(view.runCount(), run);
    }
    bool patternTextEmpty() { return pattern()->text().isEmpty(); }
};

RegexOutcome outcomeWith(int matches, bool truncated)
{
    RegexOutcome outcome;
    for (int i = 0; i < matches; ++i)
        outcome.matches.append({i, i + 1, QStringLiteral("a"), {}, {}});
    outcome.truncated = truncated;
    return outcome;
}

} // namespace

class TestRegexView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void matchesTitle_data()
    {
        QTest::addColumn<std::optional<RegexOutcome>>("outcome");
        QTest::addColumn<QString>("title");
        QTest::newRow("no outcome") << std::optional<RegexOutcome>() << "Matches";
        QTest::newRow("none") << std::optional(outcomeWith(0, false)) << "0 matches";
        QTest::newRow("one") << std::optional(outcomeWith(1, false)) << "1 match";
        QTest::newRow("below the cap") << std::optional(outcomeWith(4999, false)) << "4999 matches";
        QTest::newRow("cap reached") << std::optional(outcomeWith(5000, true)) << "5000+ matches";
        QTest::newRow("time-out") << std::optional(RegexOutcome::timeOut()) << "0 matches";
    }

    void matchesTitle()
    {
        QFETCH(std::optional<RegexOutcome>, outcome);
        QFETCH(QString, title);
        QCOMPARE(RegexView::matchesTitle(outcome), title);
    }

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
        QAbstractItemModelTester tester(page.matches());
        page.evaluate(QStringLiteral("a*"), QStringLiteral("baa"));
        QCOMPARE(page.matchesTitle(), QStringLiteral("3 matches"));
        QCOMPARE(page.matches()->rowCount(), 3);
        QCOMPARE(page.matches()->index(0, 0).data().toString(), QStringLiteral("(empty match)"));
        QCOMPARE(page.matches()->index(1, 0).data().toString(), QStringLiteral("aa"));
        QCOMPARE(page.highlights(), (QList<HighlightRange>{{0, 0}, {1, 3}, {3, 3}}));
        QCOMPARE(page.test()->highlights()->text(), QStringLiteral("baa"));
        QVERIFY(page.banner("errorBanner")->isHidden());
    }

    void groupsShowNoMatch()
    {
        Page page;
        page.evaluate(QStringLiteral("(x)?(b)"), QStringLiteral("b"));
        QCOMPARE(page.matches()->index(0, 0).data(Qt::UserRole + 2).toStringList(),
                 QStringList({"$1: (no match)", "$2: b"}));
    }

    void emptyPatternClearsEverything()
    {
        Page page;
        page.evaluate(QStringLiteral("("), QStringLiteral("abc"));
        QVERIFY(page.banner("errorBanner")->isVisibleTo(&page.view));
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        QCOMPARE(page.highlights().size(), 1);
        page.pattern()->clear();
        QTRY_VERIFY(!page.view.runPending());
        QTRY_VERIFY(!page.view.outcome());
        QCOMPARE(page.matchesTitle(), QStringLiteral("Matches"));
        QVERIFY(page.highlights().isEmpty());
        QVERIFY(page.banner("errorBanner")->isHidden());
    }

    void invalidPatternShowsTheMessage()
    {
        Page page;
        page.evaluate(QStringLiteral("b"), QStringLiteral("abc"));
        page.evaluate(QStringLiteral("a("), QStringLiteral("abc"));
        QCOMPARE(page.banner("errorBanner")->message(),
                 QStringLiteral("Invalid regular expression: /a(/m: Unterminated group"));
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
        page.evaluate(QStringLiteral("(a+)+\\1$"), QString(30, QLatin1Char('a')) + QLatin1Char('b'));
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
        const QString runaway = QString(30, QLatin1Char('a')) + QLatin1Char('b');
        QTest::newRow("typical") << "b"
                                 << "abc"
                                 << "Backtracking matcher"
                                 << "1 match";
        QTest::newRow("runaway, answered in linear time") << "(a+)+$" << runaway << "Linear-time matcher"
                                                          << "0 matches";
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
        QTest::keyClick(page.test(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!page.view.runPending());
        QTest::keyClicks(page.test(), QStringLiteral("b"));
        QVERIFY(page.view.runPending());
        page.settle();
        QTRY_COMPARE(page.matchesTitle(), QStringLiteral("2 matches"));

        // The same text given again is no change; a different one of the same length is.
        TextController *controller = page.test()->controller();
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
        QCOMPARE(fields.keys(), QStringList({"pattern", "replacement", "test"}));
        fields[QStringLiteral("replacement")].setText(QStringLiteral("$1"));
        QCOMPARE(page.replacement()->text(), QStringLiteral("$1"));
        QCOMPARE(fields[QStringLiteral("test")].text(), RegexView::sampleTest);
    }
};

QTEST_MAIN(TestRegexView)
#include "tst_regex_view.moc"
