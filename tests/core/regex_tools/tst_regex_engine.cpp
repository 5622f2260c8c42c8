/*
 * Exercises RegexEngine from template expansion and match listing to time limits, worker failures
 * and the switch to a linear matcher. Most tests build a request with default flags, run it and
 * compare the outcome's matches, groups or replaced text. Tests that use runWithTimeout receive a
 * handle instead, whose result() waits for the worker and passes on its exception. The patterns
 * for the last tests are chosen by how they behave while matching: some backtrack without
 * practical end, one exhausts memory, and others must stay on the normal path.
 */
#include "core/regex_tools/RegexEngine.h"

#include <QtTest>

using namespace dexaro;

namespace {

// Leaving out the replacement means that no replaced text is produced, which differs from an empty
// replacement, which deletes the matches.
RegexRequest request(const QString &pattern, const QString &input,
                     std::optional<QString> replacement = std::nullopt)
{
    return {pattern, RegexFlags{}, input, std::move(replacement)};
}

// The one match of `pattern` in `input`, as the template sees it.
QString expandOnFirstMatch(const QString &pattern, const QString &input, const QString &replacementTemplate)
{
    // If nothing matches, value(0) yields a default-constructed match instead of asserting, so a
    // wrong input shows up as a failed comparison. The pattern is compiled a second time to obtain
    // the group names that $<name> is looked up in.
    const RegexOutcome outcome = RegexEngine::run(request(pattern, input));
    return RegexEngine::expandTemplate(replacementTemplate, outcome.matches.value(0),
                                       RegexEngine::compile(pattern, {}).groupNames());
}

} // namespace

class TestRegexEngine : public QObject
{
    Q_OBJECT

private slots:
    void expandTemplate_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacementTemplate");
        QTest::addColumn<QString>("expected");

        const QString email = QStringLiteral("(\\w+)@(\\w+)");
        const QString eleven = QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)");
        QTest::newRow("groups in any order") << email << "$2 at $1"
                                             << "example at info";
        QTest::newRow("dollar dollar") << email << "$$"
                                       << "$";
        QTest::newRow("whole match") << email << "<$&>"
                                     << "<info@example>";
        // $0 is not a group reference in JavaScript templates; the whole match is written $&.
        QTest::newRow("$0 stays literal") << email << "$0"
                                          << "$0";
        QTest::newRow("group above the count stays literal") << email << "$9"
                                                             << "$9";
        // With eleven groups, both digits are read as one number. The next row uses the same
        // template with two groups, where 11 is too high, so $1 is expanded and the second 1 is
        // kept as text: "info1".
        QTest::newRow("eleventh group") << eleven << "$11"
                                        << "k";
        QTest::newRow("two digits fall back to one") << email << "$11"
                                                     << "info1";
        QTest::newRow("leading zero") << email << "$01"
                                      << "info";
        QTest::newRow("named group") << "(?<year>\\d+)"
                                     << "[$<year>]"
                                     << "[2024]";
        // This pattern has no named groups, so the text is kept as it stands.
        QTest::newRow("unknown name stays literal") << email << "$<year>"
                                                    << "$<year>";
        QTest::newRow("unclosed name stays literal") << "(?<year>\\d+)"
                                                     << "$<year"
                                                     << "$<year";
        QTest::newRow("other characters after $") << email << "$x"
                                                  << "$x";
        QTest::newRow("trailing $") << email << "a$"
                                    << "a$";
        // JavaScript's own replace expands these two forms to the text before and after the match;
        // this function leaves them alone.
        QTest::newRow("no before or after forms") << email << "$`$'"
                                                  << "$`$'";
        // Group 1 exists but took no part in the match, so it expands to nothing. That differs
        // from $9 above, where the group does not exist and the text stays.
        QTest::newRow("unset group expands to nothing") << "(x)?(\\w+)@"
                                                        << "[$1]"
                                                        << "[]";
    }

    void expandTemplate()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacementTemplate);
        QFETCH(QString, expected);
        // The input is picked from the pattern's text: the eleven-group pattern, one that mentions
        // "year", or anything else. A new row must match the input it is given this way, or it
        // will compare against an empty match.
        const QString input = pattern.startsWith(QLatin1String("(a)")) ? QStringLiteral("abcdefghijk")
                              : pattern.contains(QLatin1String("year"))
                                  ? QStringLiteral("in 2024")
                                  : QStringLiteral("mail info@example now");
        QCOMPARE(expandOnFirstMatch(pattern, input, replacementTemplate), expected);
    }

    void runListsMatchesWithGroups()
    {
        // The star also matches nothing: at index 0 before the b, then "aa" from 1 to 3, then once
        // more at the end of the input. The search has to step forward after an empty match or it
        // would never finish.
        const RegexOutcome outcome = RegexEngine::run(request(QStringLiteral("a*"), QStringLiteral("baa")));
        QCOMPARE(outcome.matches.size(), 3);
        QCOMPARE(outcome.matches[0], (RegexMatchInfo{0, 0, QString(), {}, {}}));
        QCOMPARE(outcome.matches[1], (RegexMatchInfo{1, 3, QStringLiteral("aa"), {}, {}}));
        QCOMPARE(outcome.matches[2], (RegexMatchInfo{3, 3, QString(), {}, {}}));
        QVERIFY(!outcome.replaced && !outcome.truncated && !outcome.timedOut);

        const RegexOutcome groups =
            RegexEngine::run(request(QStringLiteral("(x)?(b)"), QStringLiteral("ab")));
        // The list starts at group 1, without the whole match. An unset group is nullopt, not an
        // empty string.
        QCOMPARE(groups.matches.value(0).groups,
                 (QList<std::optional<QString>>{std::nullopt, QStringLiteral("b")}));
    }

    // Spans let the page tint each group; names label them.
    void groupSpansAndNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("spans");
        QTest::addColumn<QStringList>("names");
        // The names list has an extra entry at index 0 for the whole match, so two groups give
        // three names. Unnamed groups have empty ones.
        QTest::newRow("nested") << "((a)b)"
                                << "xab"
                                << "1-3 1-2" << QStringList{"", "", ""};
        // "-1--1" is a start of -1, the separating hyphen and an end of -1, which marks a group
        // that took no part.
        QTest::newRow("did not take part") << "(x)?(?<last>b)"
                                           << "ab"
                                           << "-1--1 1-2" << QStringList{"", "", "last"};
        // The match itself ends at 1, yet the group captured by the lookahead covers 1 to 3, so a
        // span must not be clipped to its match.
        QTest::newRow("inside a lookahead, past the match") << "a(?=(bc))"
                                                            << "abc"
                                                            << "1-3" << QStringList{"", ""};
        // The group captures 1 and then 2; the second capture, at index 2, replaces the first.
        QTest::newRow("last iteration of a repeat") << "(?:(\\d),)+"
                                                    << "1,2,"
                                                    << "2-3" << QStringList{"", ""};
    }

    void groupSpansAndNames()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(QString, spans);
        QFETCH(QStringList, names);
        const RegexOutcome outcome = RegexEngine::run(request(pattern, input));
        QCOMPARE(outcome.groupNames, names);
        // Must come before first(), which may not be called on an empty list.
        QVERIFY(!outcome.matches.isEmpty());
        const RegexMatchInfo &match = outcome.matches.first();
        QStringList shown;
        for (qsizetype i = 0; i < match.groupSpans.size(); ++i) {
            const auto [start, end] = match.groupSpans.at(i);
            shown << QStringLiteral("%1-%2").arg(start).arg(end);
            // The span and the text agree.
            QCOMPARE(match.groups.at(i).has_value(), start >= 0);
            // An unset group has no text to dereference and no range to cut from the input.
            if (start >= 0)
                QCOMPARE(*match.groups.at(i), input.mid(start, end - start));
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), spans);
    }

    void replacement_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty replacement removes matches") << "\\d"
                                                           << "a1b22c"
                                                           << ""
                                                           << "abc";
        QTest::newRow("groups") << "(\\w+)@(\\w+)"
                                << "x@y, p@q"
                                << "$2/$1"
                                << "y/x, q/p";
        // Three matches give three hyphens: an empty one before the b, which is copied, then "aa",
        // then an empty one at the end. The result is "-b--".
        QTest::newRow("empty matches") << "a*"
                                       << "baa"
                                       << "-"
                                       << "-b--";
        QTest::newRow("no match") << "z"
                                  << "abc"
                                  << "Z"
                                  << "abc";
    }

    void replacement()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        // Comparing optionals also catches a run that leaves the replaced text unset.
        QCOMPARE(RegexEngine::run(request(pattern, input, replacement)).replaced,
                 std::optional<QString>(expected));
    }

    void matchLimit_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("below the limit") << 4999 << 4999 << false;
        // Reaching 5000 matches is not enough to report truncation; a further match has to exist.
        QTest::newRow("exactly the limit is complete") << 5000 << 5000 << false;
        QTest::newRow("above the limit") << 5003 << 5000 << true;
    }

    void matchLimit()
    {
        QFETCH(int, available);
        QFETCH(int, recorded);
        QFETCH(bool, truncated);
        // The trailing "end" contains no a, so it adds no match but shows that the tail survives.
        // With 5003 letters, 5000 become b, three stay a, and "end" follows.
        const QString input = QString(available, QLatin1Char('a')) + QStringLiteral("end");
        const RegexOutcome outcome =
            RegexEngine::run(request(QStringLiteral("a"), input, QStringLiteral("b")));
        QCOMPARE(outcome.matches.size(), recorded);
        QCOMPARE(outcome.truncated, truncated);
        // Text after the last recorded match is copied unchanged.
        QCOMPARE(*outcome.replaced, QString(recorded, QLatin1Char('b')) +
                                        QString(available - recorded, QLatin1Char('a')) +
                                        QStringLiteral("end"));
    }

    void invalidPatternMessage()
    {
        try {
            // The second argument switches on multiline, which is why the expected message shows
            // /a(/m. The flags are part of the text.
            RegexEngine::compile(QStringLiteral("a("), RegexFlags{}.copyWith(std::nullopt, true));
            // Reached only when compile throws nothing; without it the test would pass on an
            // accepted pattern.
            QFAIL("accepted");
        } catch (const ToolException &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Invalid regular expression: /a(/m: Unterminated group"));
        }
        // The exception must come from the call itself, since result() is never asked for here.
        // Callers therefore learn of a bad pattern before they hold a handle.
        QVERIFY_THROWS_EXCEPTION(ToolException,
                                 RegexEngine::runWithTimeout(request(QStringLiteral("["), {})));
    }

    void flagsReachTheEngine()
    {
        // A match needs three flags at once: ignoring case for B, multiline so that ^ matches
        // after the first newline, and a dot that matches the second newline.
        RegexRequest r = request(QStringLiteral("^b.c$"), QStringLiteral("a\nB\nc"));
        QCOMPARE(RegexEngine::run(r).matches.size(), 0);
        // copyWith returns a changed copy, so its result has to be assigned back.
        r.flags = r.flags.copyWith(true, true, true);
        QCOMPARE(RegexEngine::run(r).matches.size(), 1);
    }

    void runWithTimeoutReturnsTheOutcome()
    {
        const RegexEngine::TimedRun run =
            RegexEngine::runWithTimeout(request(QStringLiteral("\\d+"), QStringLiteral("a12b3")));
        const RegexOutcome outcome = run.result.result();
        QCOMPARE(outcome.matches.size(), 2);
        QVERIFY(!outcome.timedOut);
    }

    void runWithTimeoutStopsTheWorker_data()
    {
        QTest::addColumn<bool>("stopEarly");
        QTest::newRow("time limit") << false;
        QTest::newRow("stopped by the caller") << true;
    }

    void runWithTimeoutStopsTheWorker()
    {
        QFETCH(bool, stopEarly);
        // The final b keeps $ from matching, and thirty letters can be split into runs in 2^29
        // ways, so backtracking takes far too long. The back reference is needed as well: a
        // linear-time automaton cannot express it, so the run cannot be rescued that way.
        const QString input = QString(30, QLatin1Char('a')) + QLatin1Char('b');
        const RegexEngine::TimedRun run =
            RegexEngine::runWithTimeout(request(QStringLiteral("(a+)+\\1$"), input), 200);
        if (stopEarly)
            run.stop->request();
        const RegexOutcome outcome = run.result.result(); // returns only once the worker has ended
        // A stop by the caller is reported just like an expired limit, and neither hands over
        // partial results.
        QVERIFY(outcome.timedOut);
        QVERIFY(outcome.matches.isEmpty() && !outcome.replaced && !outcome.truncated);
    }

    void replacementReadsTheGroupThatTookPart()
    {
        // The name y may occur twice because the two groups are in different alternatives. The
        // first date sets group 1 and the second sets group 2, so $<y> has to pick whichever group
        // took part in the current match.
        RegexRequest dates = request(QStringLiteral("(?<y>\\d{4})-\\d\\d|\\d\\d-(?<y>\\d{4})"),
                                     QStringLiteral("2024-05 05-2023"));
        dates.replacement = QStringLiteral("[$<y>]");
        QCOMPARE(*RegexEngine::run(dates).replaced, QStringLiteral("[2024] [2023]"));
    }

    void linearMatcherAnswersRunawayPatterns()
    {
        // Backtracking would try exponentially many ways to split the run of a before giving up at
        // the b. Expecting no timeout and linearUsed shows that the linear matcher finished the
        // job.
        const RegexOutcome runaway =
            RegexEngine::runWithTimeout(
                request(QStringLiteral("(a+)+$"), QString(100000, QLatin1Char('a')) + QLatin1Char('b')))
                .result.result();
        QVERIFY(!runaway.timedOut);
        QVERIFY(runaway.matches.isEmpty());
        QVERIFY(runaway.linearAvailable && runaway.linearUsed);

        // A pattern that runs away before every one of its many matches: the
        // list is finished linearly, not handed over afresh for each match.
        // Unoptimised sanitizer builds run the engine some thirty times slower:
        // fewer rows there, still far past the time limit if each match ran away.
#if defined(__SANITIZE_ADDRESS__)
        constexpr int rowCount = 500;
#else
        // Equals the limit on recorded matches that matchLimit checks. A higher count would be cut
        // off at 5000 and fail the size comparison below.
        constexpr int rowCount = 5000;
#endif
        // Each row holds one match, "xxy". The long run of x before the z matches nothing but
        // makes the backtracking engine try a great many splits first.
        const QString rows = QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxz xxy ").repeated(rowCount);
        const RegexOutcome everyMatch =
            RegexEngine::runWithTimeout(request(QStringLiteral("(x+x+)+y"), rows)).result.result();
        QVERIFY(!everyMatch.timedOut);
        QCOMPARE(everyMatch.matches.size(), rowCount);
        QVERIFY(everyMatch.linearUsed);

        // A long scan that finds no place to start is not running away.
        const RegexOutcome scanned =
            RegexEngine::run(request(QStringLiteral("y\\d+"), QString(8'000'000, QLatin1Char('x'))));
        // The input is long, but without a y every position is rejected at once, so length alone
        // must not trigger the switch.
        QVERIFY(scanned.matches.isEmpty() && !scanned.linearUsed);

        const RegexOutcome typical =
            RegexEngine::run(request(QStringLiteral("\\d+"), QStringLiteral("a12b3")));
        // linearAvailable describes the pattern and linearUsed describes what happened in this
        // run, so a simple pattern has the first without the second. A lookahead, below, rules out
        // both.
        QVERIFY(typical.linearAvailable && !typical.linearUsed);
        const RegexOutcome lookaround =
            RegexEngine::run(request(QStringLiteral("a(?=b)"), QStringLiteral("ab")));
        QVERIFY(!lookaround.linearAvailable && !lookaround.linearUsed);
    }

    void workerFailureArrivesAsToolException()
    {
        // The star leaves a point to return to for each of a million letters, until memory for
        // backtracking runs out. The back reference again rules out the linear matcher. The limit
        // is far above the 200 used earlier, so that the failure can arrive before a timeout,
        // which would return an outcome normally and reach QFAIL.
        const RegexEngine::TimedRun run = RegexEngine::runWithTimeout(
            request(QStringLiteral("(a|b)*\\1x"), QString(1'000'000, QLatin1Char('a'))), 10'000);
        try {
            // The worker's failure surfaces here, in the thread that asks for the result, and has
            // to keep its type and message on the way.
            run.result.result();
            QFAIL("no failure");
        } catch (const ToolException &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("The pattern needs too much memory to match this text."));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below supplies
// the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TestRegexEngine)
#include "tst_regex_engine.moc"
