// The engine's own table: JavaScript semantics that are easy to get wrong,
// error messages, the stop flag and the limits that keep bad input safe.
#include "RegexTestSupport.h"

#include <QtConcurrent>
#include <QtTest>

using namespace dexaro;

namespace {

// All matches as "[match](group|group)" with "-" for an unset group.
QString render(const QString &pattern, const QString &flags, const QString &input)
{
    // A rejected pattern throws RegexSyntaxError from here and nothing below catches it, so it
    // reaches the caller; duplicateNames relies on this to check its error rows.
    const EcmaRegex regex = EcmaRegex::compile(pattern, regex_test::parseFlags(flags));
    QStringList parts;
    qsizetype pos = 0;
    // The end position itself is searched too, because an empty match may sit after the last
    // character, like the []@3 that a* gives on "baa".
    while (pos <= input.size()) {
        // The whole input goes in together with a start index, not a cut-off tail, so that ^, \b
        // and lookbehind can still see the text before pos.
        const auto match = regex.exec(input, pos);
        if (!match)
            break;
        QString part = QLatin1Char('[') + match->captured(input, 0) + QLatin1Char(']');
        QStringList groups;
        // Span 0 is the whole match, so the groups start at 1. An unset group shows as "-" while a
        // group that matched empty text shows as nothing, which keeps (a*)* and (a*)+ apart in the
        // tables below.
        for (int i = 1; i <= regex.captureCount(); ++i)
            groups << (match->spans[size_t(i)].matched() ? match->captured(input, i) : QStringLiteral("-"));
        if (!groups.isEmpty())
            part += QLatin1Char('(') + groups.join(QLatin1Char('|')) + QLatin1Char(')');
        // The position is counted in UTF-16 units, so a character outside the basic plane moves
        // the following positions by two.
        parts << part + QLatin1Char('@') + QString::number(match->start());
        // An empty match would be found again at the same place for ever, so the position is
        // pushed on by advance(). For a* on "baa": empty at 0 moves to 1, "aa" moves to 3, empty
        // at 3 moves to 4, which is past the size and ends the loop.
        pos = match->end() == match->start() ? regex.advance(input, match->end()) : match->end();
    }
    // With no match at all the list is empty and so is the result, which is why rows that expect
    // no match give "".
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Checks the regex engine through its compile and exec calls, with Qt Test running the private
// slots one by one. A slot whose name ends in _data fills a table first, and the slot of the same
// name without the suffix then runs once for each row. Most tables hold a pattern and either the
// text that render() makes of its matches or the syntax error that compile() throws. The remaining
// slots build their own input to check group lookup, start positions, stopping, and limits on
// memory and nesting.
class TestEcmaRegex : public QObject
{
    Q_OBJECT

private slots:
    // The columns are fetched by name in matches(), and the values of a row must follow the order
    // in which the columns are added. Expected values use the format of render():
    // [match](groups)@start, separated by spaces.
    void matches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty matches advance one position") << "a*"
                                                            << ""
                                                            << "baa"
                                                            << "[]@0 [aa]@1 []@3";
        // The loop runs over "aac", "bbbc" and "ac". The last round has no b, so group 3 of the
        // inner pair must be unset even though the round before captured "bbb"; keeping the old
        // value would give bbb instead of "-".
        QTest::newRow("captures reset on each iteration") << "(z)((a+)?(b+)?(c))*"
                                                          << ""
                                                          << "zaacbbbcac"
                                                          << "[zaacbbbcac](z|ac|a|-|c)@0";
        // A star throws away a round that consumed nothing, and the capture made in it goes too,
        // so the group stays unset rather than empty.
        QTest::newRow("empty iteration ends a star") << "(a*)*"
                                                     << ""
                                                     << "b"
                                                     << "[](-)@0 [](-)@1";
        // The first round of a plus is required, so it counts even when it is empty, and the group
        // is set to empty text: "()" here against "(-)" for the star.
        QTest::newRow("plus runs its first empty iteration") << "(a*)+"
                                                             << ""
                                                             << "b"
                                                             << "[]()@0 []()@1";
        // A lookahead is not entered again for a shorter capture. At 1 it captures "aaa", and
        // after the b there is only one a for \1; at 2 it captures "aa" and fails the same way; at
        // 3 it captures "a" and "aba" fits.
        QTest::newRow("backreference into lookahead") << "(?=(a+))a*b\\1"
                                                      << ""
                                                      << "baaabac"
                                                      << "[aba](a)@3";
        // With "b" in group 1 the lookahead finds "aabaac" and so rejects the position. With "ba"
        // it finds no match, so the search goes on, \2 is unset and matches empty, and group 3
        // takes the remaining "abaac".
        QTest::newRow("negative lookahead leaves groups unset") << "(.*?)a(?!(a+)b\\2c)\\2(.*)"
                                                                << ""
                                                                << "baaabaac"
                                                                << "[baaabaac](ba|-|abaac)@0";
        QTest::newRow("reference to an unset group matches empty") << "(a)|\\1b"
                                                                   << ""
                                                                   << "b"
                                                                   << "[b](-)@0";
        // \1 is read before its group has matched in this attempt, so it takes no text and each a
        // matches alone.
        QTest::newRow("forward reference matches empty") << "\\1(a)"
                                                         << ""
                                                         << "aa"
                                                         << "[a](a)@0 [a](a)@1";
        // Inside a lookbehind the terms run from right to left, so the right group is greedy first
        // and takes "053", leaving "1" for the left one. Reading left to right would give 105 and
        // 3.
        QTest::newRow("lookbehind reads right to left") << "(?<=(\\d+)(\\d+))$"
                                                        << ""
                                                        << "1053"
                                                        << "[](1|053)@4";
        // Going right to left, (a) is captured before \1 is compared, so the b needs two a's in
        // front of it. The b at 2 has them; the one at 5 has a space before its single a.
        QTest::newRow("lookbehind backreference") << "(?<=\\1(a))b"
                                                  << ""
                                                  << "aab ab"
                                                  << "[b](a)@2";
        QTest::newRow("named groups") << "(?<y>\\d{4})-(?<m>\\d\\d)"
                                      << ""
                                      << "on 2024-05."
                                      << "[2024-05](2024|05)@3";
        // The lazy quantifier stops at its minimum of 2, so five a's give two matches, and the one
        // left over is too short for a third.
        QTest::newRow("lazy braces") << "a{2,3}?"
                                     << ""
                                     << "aaaaa"
                                     << "[aa]@0 [aa]@2";
        // The middle line "bc" has two characters and fails, while "d" at 6 shows that ^ also
        // holds after a \r\n pair.
        QTest::newRow("multiline anchors") << "^\\w$"
                                           << "m"
                                           << "a\nbc\r\nd"
                                           << "[a]@0 [d]@6";
        // U+2028 counts as a line terminator, so the dot stops at index 2 and the next match
        // starts behind it at 3. The dotAll row takes the same text in one match.
        QTest::newRow("dot stops at line terminators") << ".+"
                                                       << ""
                                                       << "ab\u2028c"
                                                       << "[ab]@0 [c]@3";
        QTest::newRow("dotAll") << ".+"
                                << "s"
                                << "ab\u2028c"
                                << "[ab\u2028c]@0";
        QTest::newRow("dot reads a pair in unicode mode") << "^.$"
                                                          << "u"
                                                          << "\U0001F600"
                                                          << "[\U0001F600]@0";
        // Without u the two halves of a surrogate pair are separate characters to the dot, hence
        // two matches of one unit each.
        QTest::newRow("dot reads units otherwise") << "."
                                                   << ""
                                                   << "\U0001F600" << QStringLiteral("[\xD83D]@0 [\xDE00]@1");
        // Without u, characters are compared by their upper case, and the Kelvin sign is its own
        // upper case, so it differs from K. With u, simple case folding maps it to k, and the next
        // row matches both letters.
        QTest::newRow("kelvin sign folds to k only with u") << "\\u212A"
                                                            << "i"
                                                            << "kK"
                                                            << "";
        QTest::newRow("kelvin sign folds to k with u") << "\\u212A"
                                                       << "iu"
                                                       << "kK"
                                                       << "[k]@0 [K]@1";
        // U+017F folds to s, so under i and u together it joins the word characters.
        QTest::newRow("long s is a word character with iu")
            << "\\w"
            << "iu" << QString::fromUtf8("ſ") << QString::fromUtf8("[ſ]@0");
        // Without u, a character outside ASCII is not mapped to an ASCII one, although the upper
        // case of U+017F is S, so it stays outside \w.
        QTest::newRow("long s is not a word character with i") << "\\w"
                                                               << "i" << QString::fromUtf8("ſ") << "";
        // The upper case of this letter is the two letters SS, and a mapping to more than one unit
        // is ignored. It therefore equals only itself, at 3, and not the capital form at 2.
        QTest::newRow("sharp s has no one-unit upper case")
            << QString::fromUtf8("ß") << "i" << QString::fromUtf8("SSẞß") << QString::fromUtf8("[ß]@3");
        // All three forms share one upper case letter, so the final sigma matches too although it
        // is a different lower case letter.
        QTest::newRow("sigma forms fold together")
            << QString::fromUtf8("σ") << "i" << QString::fromUtf8("Σσς")
            << QString::fromUtf8("[Σ]@0 [σ]@1 [ς]@2");
        QTest::newRow("case-insensitive class") << "[a-z]+"
                                                << "i"
                                                << "Hello World"
                                                << "[Hello]@0 [World]@6";
        QTest::newRow("case-insensitive backreference") << "(a)\\1"
                                                        << "i"
                                                        << "aA"
                                                        << "[aA](a)@0";
        QTest::newRow("unicode property")
            << "\\p{Lu}\\p{Ll}+"
            << "u" << QString::fromUtf8("Ärger über Öl") << QString::fromUtf8("[Ärger]@0 [Öl]@11");
        // A brace without a minimum is no quantifier outside unicode mode, so the braces and the
        // closing bracket are read as plain characters.
        QTest::newRow("web extensions: braces and brackets") << "a{,2}]"
                                                             << ""
                                                             << "a{,2}]"
                                                             << "[a{,2}]]@0";
        // \101 is octal for 65, the letter A. \c without a control letter after it stands for a
        // backslash followed by c.
        QTest::newRow("web extensions: octal and control") << "\\101\\c"
                                                           << ""
                                                           << "A\\c"
                                                           << "[A\\c]@0";
        // \d cannot be the lower end of a range, so outside unicode mode the dash is a plain
        // member: the class holds the digits, "-" and "z". The same form under u is an error, as
        // syntaxErrors_data checks.
        QTest::newRow("web extensions: class escape in a range") << "[\\d-z]+"
                                                                 << ""
                                                                 << "1-z"
                                                                 << "[1-z]@0";
        QTest::newRow("empty class never matches") << "[]"
                                                   << ""
                                                   << "abc"
                                                   << "";
        QTest::newRow("negated empty class matches anything") << "[^]"
                                                              << ""
                                                              << "\n"
                                                              << "[\n]@0";
        QTest::newRow("surrogate pair in a class") << "[\U0001F600]"
                                                   << "u"
                                                   << "x\U0001F600"
                                                   << "[\U0001F600]@1";
        // Zero rounds of the lookahead are allowed, so x matches although no a follows.
        QTest::newRow("quantified lookahead") << "(?=a)*x"
                                              << ""
                                              << "x"
                                              << "[x]@0";

        // Lines that lack a required literal are skipped whole: every line
        // terminator must end a line, and a class or dot that crosses lines
        // must turn the skipping off.
        QTest::newRow("required literals per line, all terminators")
            << "^.*error.*timeout.*$"
            << "m"
            << "error\ntimeout\rerror timeout\u2028x error timeout\u2029"
            << "[error timeout]@14 [x error timeout]@28";
        // The first line has both words in the wrong order. A search that ran across the line
        // break would start at its "error" at 8; the right match starts on the second line, at 14
        // + 8 = 22.
        QTest::newRow("required literals in order, not across a line")
            << "error.*timeout"
            << ""
            << "timeout error\ntimeout error, timeout"
            << "[error, timeout]@22";
        QTest::newRow("dot-all may cross a line") << "error.*timeout"
                                                  << "s"
                                                  << "error\ntimeout"
                                                  << "[error\ntimeout]@0";
        // The negated class shuts out \n alone, so it can run across the \r, and the match may
        // start on an earlier line than "timeout".
        QTest::newRow("class holding a line terminator may cross a line") << "[^\\n]*timeout"
                                                                          << ""
                                                                          << "a\rtimeout"
                                                                          << "[a\rtimeout]@0";
        // The lookahead reads "or" and the line break without consuming them, so the match is just
        // "err". Demanding that text within one line would lose the match.
        QTest::newRow("literal inside a lookahead is not required") << "err(?=or\n)"
                                                                    << ""
                                                                    << "error\n"
                                                                    << "[err]@0";
        // A greedy run whose follower it cannot hold, and word-start skipping.
        QTest::newRow("repeated word") << "\\b(\\w+) \\1\\b"
                                       << ""
                                       << "the the then then thenx abc bc"
                                       << "[the the](the)@0 [then then](then)@8";
        // At 0 the b branch leaves (a) unset, so \1 is empty and "b" matches. In "ab" the a is not
        // followed by another a, and there is no word boundary before the b.
        QTest::newRow("back reference to an unset group") << "\\b(?:(a)|b)\\1\\b"
                                                          << ""
                                                          << "b aa ab"
                                                          << "[b](-)@0 [aa](a)@2";
        // U+017F and the Kelvin sign at 4 are word characters under iu, so each word is one match.
        // The next row has the same text without u: both signs then break words, and x, K and y
        // stand alone at 1, 3 and 5.
        QTest::newRow("word starts under iu") << "\\b\\w+"
                                              << "iu"
                                              << "\u017Fx K\u212Ay"
                                              << "[\u017Fx]@0 [K\u212Ay]@3";
        QTest::newRow("word starts under i") << "\\b\\w+"
                                             << "i"
                                             << "\u017Fx K\u212Ay"
                                             << "[x]@1 [K]@3 [y]@5";
        // The end of a word is a boundary as well, so after "ab" an empty match follows at 2, and
        // another at 5 after "cd".
        QTest::newRow("empty matches at word boundaries") << "\\b\\w*"
                                                          << ""
                                                          << "ab cd"
                                                          << "[ab]@0 []@2 [cd]@3 []@5";
        // From 0 the run takes "abc", its maximum, and meets d instead of @. The start has to move
        // to 1, so a failed run must not cause the rest of its word to be skipped.
        QTest::newRow("greedy run stopped by its maximum") << "\\w{1,3}@"
                                                           << ""
                                                           << "abcd@ ab@"
                                                           << "[bcd@]@1 [ab@]@6";
    }

    // Comparing one rendered string checks text, groups, positions and the number of matches
    // together, so an additional match fails a row just as a missing one does.
    void matches()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(render(pattern, flags, input), expected);
    }

    // Pattern modifiers. node 20 does not know them yet, so the expected
    // values are worked out by hand from the ECMAScript grammar: the letters
    // after (? turn i, m and s on (before the dash) or off (after it) for the
    // group alone.
    void modifiers_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Only the a ignores case; the b after the group is compared exactly, which rules out
        // "AB".
        QTest::newRow("i on") << "(?i:a)b"
                              << ""
                              << "Ab AB ab"
                              << "[Ab]@0 [ab]@6";
        QTest::newRow("i off") << "(?-i:a)b"
                               << "i"
                               << "AB aB ab Ab"
                               << "[aB]@3 [ab]@6";
        QTest::newRow("i on for a class") << "(?i:[a-c]+)"
                                          << ""
                                          << "xAbCx"
                                          << "[AbC]@1";
        QTest::newRow("m on") << "(?m:^a)"
                              << ""
                              << "a\na"
                              << "[a]@0 [a]@2";
        QTest::newRow("m off") << "(?-m:^a)"
                               << "m"
                               << "a\na"
                               << "[a]@0";
        // With m switched off inside the group, $ holds only at the end of the text, so the a
        // before the line break does not count although the pattern has the m flag.
        QTest::newRow("m off at the end") << "a(?-m:$)"
                                          << "m"
                                          << "a\na"
                                          << "[a]@2";
        QTest::newRow("s on") << "(?s:.)"
                              << ""
                              << "\n"
                              << "[\n]@0";
        QTest::newRow("s off") << "(?-s:.)"
                               << "s"
                               << "\na"
                               << "[a]@1";
        // At 0 the A fits but the dot may no longer take the line break, so the match moves on to
        // "Ab" at 2.
        QTest::newRow("on and off") << "(?i-s:a.)"
                                    << "s"
                                    << "A\nAb"
                                    << "[Ab]@2";
        // A dash with nothing after it is accepted as long as letters stand before it;
        // modifierErrors_data has the case with none on either side.
        QTest::newRow("all on, none off") << "(?ims-:^a.)"
                                          << ""
                                          << "x\nA\n"
                                          << "[A\n]@2";
        // The outer setting comes back when the inner group closes, so c ignores case again while
        // b must be lower case. That excludes "ABC".
        QTest::newRow("nested, the inner wins") << "(?i:a(?-i:b)c)"
                                                << ""
                                                << "ABC AbC abc"
                                                << "[AbC]@4 [abc]@8";
        // What counts is where the reference stands, not where the group was captured: \1 ignores
        // case here although (a) itself does not. The next row turns this round, and there "A"
        // must be followed by another "A".
        QTest::newRow("back reference inside ignores case") << "(a)(?i:\\1)"
                                                            << ""
                                                            << "aA aa"
                                                            << "[aA](a)@0 [aa](a)@3";
        QTest::newRow("back reference outside keeps case") << "(?i:(a))\\1"
                                                           << ""
                                                           << "AA Aa aA"
                                                           << "[AA](A)@0";
        QTest::newRow("unicode folding inside") << "(?i:\\u212A)"
                                                << "u"
                                                << "k K"
                                                << "[k]@0 [K]@2";
        // The modifier has to reach the word class as well: U+017F belongs to \w only while u and
        // i are both in force, and the row after this one shows it left out without i.
        QTest::newRow("word class under u and i") << "(?i:\\w)"
                                                  << "u"
                                                  << "\u017F"
                                                  << "[\u017F]@0";
        QTest::newRow("word class under u without i") << "\\w"
                                                      << "u"
                                                      << "\u017F"
                                                      << "";
    }
    // Checks each row twice: first the full list of matches against the expected text, then both
    // matchers against each other.
    void modifiers()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(render(pattern, flags, input), expected);
        // The linear matcher gives the same answers.
        const EcmaRegex regex = EcmaRegex::compile(pattern, regex_test::parseFlags(flags));
        // Each start index is tried, the end of the text included, so the two matchers are also
        // compared at places the walk in render() jumps over.
        for (qsizetype start = 0; start <= input.size(); ++start) {
            const auto backtracking = regex.exec(input, start, nullptr, dexaro::RegexMatcher::backtracking);
            const auto linear = regex.exec(input, start, nullptr, dexaro::RegexMatcher::linear);
            // This has to come before the spans are read: a failed QCOMPARE leaves the function,
            // so below it both results are known to hold a match or both to be empty.
            QCOMPARE(linear.has_value(), backtracking.has_value());
            if (linear)
                QCOMPARE(linear->spans, backtracking->spans);
        }
    }

    // Duplicate named groups: node 20 rejects them all, so the expected
    // values follow the grammar by hand (a name may repeat only in different
    // alternatives; \k<name> reads the group that took part).
    void duplicateNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // matches, or the syntax error
        // Groups that share a name keep their own numbers, so both appear in the result and the
        // one in the branch not taken is unset.
        QTest::newRow("either order of a date") << "(?<y>\\d{4})-\\d\\d|\\d\\d-(?<y>\\d{4})"
                                                << "2024-05 05-2024"
                                                << "[2024-05](2024|-)@0 [05-2024](-|2024)@8";
        // \k<a> must repeat whichever group was set. In "xy" the x would need a second x, so
        // nothing matches there.
        QTest::newRow("back reference to the one that took part") << "(?:(?<a>x)|(?<a>y))\\k<a>"
                                                                  << "xx yy xy"
                                                                  << "[xx](x|-)@0 [yy](-|y)@3";
        // Numbers follow the opening parentheses: 1 is the outer group, 2 and 3 the names inside
        // it, 4 the name in the last branch. At most one of the three named groups is set in a
        // match.
        QTest::newRow("nested alternatives") << "((?<a>x)|(?<a>y))|(?<a>z)"
                                             << "xyz"
                                             << "[x](x|x|-|-)@0 [y](y|-|y|-)@1 [z](-|-|-|z)@2";
        QTest::newRow("same alternative")
            << "(?<a>x)(?<a>y)"
            << ""
            << "Invalid regular expression: /(?<a>x)(?<a>y)/: Duplicate capture group name";
        // The names are in alternatives, but of two different disjunctions, so both could take
        // part in one match such as "xz". The name is therefore refused.
        QTest::newRow("sibling disjunctions")
            << "(?:(?<a>x)|y)(?:(?<a>z)|w)"
            << ""
            << "Invalid regular expression: /(?:(?<a>x)|y)(?:(?<a>z)|w)/: Duplicate capture group name";
        QTest::newRow("inside and outside an alternative")
            << "(?:(?<a>x)|y)(?<a>z)"
            << ""
            << "Invalid regular expression: /(?:(?<a>x)|y)(?<a>z)/: Duplicate capture group name";
    }
    // One body serves both kinds of row. A pattern wrongly accepted gives rendered text that
    // differs from the expected message, and one wrongly refused gives a message that differs from
    // the expected matches.
    void duplicateNames()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        try {
            QCOMPARE(render(pattern, QString(), input), expected);
        } catch (const dexaro::RegexSyntaxError &error) {
            QCOMPARE(error.message(), expected);
        }
    }

    void modifierErrors_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        QTest::newRow("letter twice") << "(?ii:a)"
                                      << "Repeated flag in flag group";
        // Turning the same letter on and off at once counts as a repeat, just like writing it
        // twice on one side.
        QTest::newRow("on and off") << "(?i-i:a)"
                                    << "Repeated flag in flag group";
        QTest::newRow("no letter") << "(?-:a)"
                                   << "Invalid flag group";
        QTest::newRow("two dashes") << "(?i-m-s:a)"
                                    << "Multiple dashes in flag group";
        QTest::newRow("not a modifier letter") << "(?i-u:a)"
                                               << "Invalid flag group";
        QTest::newRow("no colon") << "(?i)a"
                                  << "Invalid flag group";
        // The first letter decides the message: x is no modifier at all, so this is an unknown
        // kind of group, whereas u after a valid "i-" is reported as a bad flag group.
        QTest::newRow("unknown group") << "(?x:a)"
                                       << "Invalid group";
    }
    void modifierErrors()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        try {
            EcmaRegex::compile(pattern, {});
            // QFAIL records the failure and returns from the function; it is reached only when
            // compile() did not throw.
            QFAIL("accepted");
        } catch (const dexaro::RegexSyntaxError &error) {
            // Both placeholders are filled in one call, so the inserted pattern is not searched
            // for placeholders itself. No letters follow the closing slash because the pattern is
            // compiled without flags.
            QCOMPARE(error.message(),
                     QStringLiteral("Invalid regular expression: /%1/: %2").arg(pattern, message));
        }
    }

    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("message");

        QTest::newRow("unterminated group") << "("
                                            << ""
                                            << "Invalid regular expression: /(/: Unterminated group";
        // The flags in force are repeated after the closing slash, as in a JavaScript literal.
        QTest::newRow("flags are named") << "("
                                         << "imsu"
                                         << "Invalid regular expression: /(/imsu: Unterminated group";
        QTest::newRow("unmatched paren") << "a)"
                                         << ""
                                         << "Invalid regular expression: /a)/: Unmatched ')'";
        QTest::newRow("nothing to repeat") << "a**"
                                           << ""
                                           << "Invalid regular expression: /a**/: Nothing to repeat";
        QTest::newRow("braced quantifier alone") << "{2}"
                                                 << ""
                                                 << "Invalid regular expression: /{2}/: Nothing to repeat";
        // Under u a brace must belong to a quantifier or an escape; without it the same character
        // would be taken literally.
        QTest::newRow("lone brace in unicode mode")
            << "}"
            << "u"
            << "Invalid regular expression: /}/u: Lone quantifier brackets";
        QTest::newRow("unterminated class")
            << "[a"
            << ""
            << "Invalid regular expression: /[a/: Unterminated character class";
        QTest::newRow("range out of order")
            << "[z-a]"
            << ""
            << "Invalid regular expression: /[z-a]/: Range out of order in character class";
        QTest::newRow("quantifier out of order")
            << "a{2,1}"
            << ""
            << "Invalid regular expression: /a{2,1}/: numbers out of order in {} quantifier";
        QTest::newRow("trailing backslash") << "a\\"
                                            << ""
                                            << "Invalid regular expression: /a\\/: \\ at end of pattern";
        QTest::newRow("duplicate names")
            << "(?<a>x)(?<a>y)"
            << ""
            << "Invalid regular expression: /(?<a>x)(?<a>y)/: Duplicate capture group name";
        // Since the pattern has a named group, even one that comes later, \k must name an existing
        // group. The check therefore depends on the whole pattern, not just on the part already
        // read.
        QTest::newRow("unknown name")
            << "\\k<b>(?<a>x)"
            << ""
            << "Invalid regular expression: /\\k<b>(?<a>x)/: Invalid named capture referenced";
        // A lookbehind may not be repeated in any mode, unlike the lookahead (?=a)*, which
        // matches_data accepts without u.
        QTest::newRow("quantified lookbehind") << "(?<=a)*"
                                               << ""
                                               << "Invalid regular expression: /(?<=a)*/: Invalid quantifier";
        QTest::newRow("invalid group") << "(?x)"
                                       << ""
                                       << "Invalid regular expression: /(?x)/: Invalid group";
        QTest::newRow("identity escape in unicode mode")
            << "\\q"
            << "u"
            << "Invalid regular expression: /\\q/u: Invalid escape";
        // Property names are case-sensitive, so the lower case spelling is refused.
        QTest::newRow("strict property names")
            << "\\p{letter}"
            << "u"
            << "Invalid regular expression: /\\p{letter}/u: Invalid property name";
        // This is one above 10FFFF, the highest Unicode code point.
        QTest::newRow("code point too large")
            << "\\u{110000}"
            << "u"
            << "Invalid regular expression: /\\u{110000}/u: Invalid Unicode escape";
        QTest::newRow("class escape in a unicode range")
            << "[\\w-a]"
            << "u"
            << "Invalid regular expression: /[\\w-a]/u: Invalid character class";
    }

    void syntaxErrors()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(QString, message);
        try {
            EcmaRegex::compile(pattern, regex_test::parseFlags(flags));
            QFAIL("the pattern was accepted");
        } catch (const RegexSyntaxError &error) {
            QCOMPARE(error.message(), message);
            // description() must be the tail of the full message, so the reason can be given
            // without the pattern in front of it.
            QVERIFY(message.endsWith(error.description()));
        }
    }

    // Where parsing stopped, in UTF-16 units: the tester points there.
    void syntaxErrorOffsets_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("offset");
        // The offset lies just behind the closing brace: the quantifier fills 2 to 6, and the
        // order of its numbers is judged once it has been read in full. In the next row the stray
        // star is reported at its own index, 2.
        QTest::newRow("quantifier out of order") << "ab{3,1}c"
                                                 << "" << 7;
        QTest::newRow("nothing to repeat") << "a|*b"
                                           << "" << 2;
        QTest::newRow("unterminated group stops at the end") << "(a(b)"
                                                             << "" << 5;
        QTest::newRow("unmatched paren") << "ab)cd"
                                         << "" << 2;
        // The first character takes two units and \k two more, so the offset is 4; counting code
        // points would give 3.
        QTest::newRow("after an astral character in u mode")
            << QString::fromUtf8("\xF0\x9F\x98\x80\\k") << "u" << 4;
        // u and v exclude each other. The error concerns the flags and no place in the pattern, so
        // the offset is -1.
        QTest::newRow("flags have no place") << "a"
                                             << "uv" << -1;
    }
    void syntaxErrorOffsets()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(int, offset);
        try {
            EcmaRegex::compile(pattern, regex_test::parseFlags(flags));
            QFAIL("the pattern was accepted");
        } catch (const RegexSyntaxError &error) {
            QCOMPARE(error.offset(), qsizetype(offset));
        }
    }

    void groupNamesAndNumbers()
    {
        // The non-capturing (?:c) takes no number, which makes the last group number 3, and the
        // escape in its name is decoded to A. In the list of names, index 0 stands for the whole
        // match and unnamed groups have an empty entry.
        const EcmaRegex regex = EcmaRegex::compile(QStringLiteral("(a)(?<year>b)(?:c)(?<\\u0041>d)"), {});
        QCOMPARE(regex.captureCount(), 3);
        QCOMPARE(regex.groupNames(), QStringList({"", "", "year", "A"}));
        QCOMPARE(regex.groupNumber(QStringLiteral("year")), 2);
        QCOMPARE(regex.groupNumber(QStringLiteral("A")), 3);
        QCOMPARE(regex.groupNumber(QStringLiteral("month")), -1);
        QVERIFY(regex.hasNamedGroups());
        QVERIFY(!EcmaRegex::compile(QStringLiteral("(a)"), {}).hasNamedGroups());
    }

    void execStartsAtTheGivenIndex()
    {
        const EcmaRegex regex = EcmaRegex::compile(QStringLiteral("\\d"), {});
        const QString text = QStringLiteral("1a2");
        // The result is an index into the whole text, not counted from the start position given.
        QCOMPARE(regex.exec(text, 1)->start(), 2);
        QVERIFY(!regex.exec(text, 3));
        QVERIFY(!regex.exec(text, 4)); // past the end: no match, no crash
        // ^ stays tied to the beginning of the text; a search that starts at 1 has already passed
        // the only place where this pattern can match.
        const EcmaRegex anchored = EcmaRegex::compile(QStringLiteral("^1"), {});
        QVERIFY(!anchored.exec(text, 1));
    }

    // The two rows end the same search in different ways: by a deadline that runs out, or by a
    // call to request() from the test's thread while the search runs on a pool thread.
    void stopFlagEndsCatastrophicBacktracking_data()
    {
        QTest::addColumn<bool>("fromAnotherThread");
        QTest::newRow("deadline") << false;
        QTest::newRow("request") << true;
    }

    // With a back reference only backtracking can run the pattern.
    void stopFlagEndsCatastrophicBacktracking()
    {
        QFETCH(bool, fromAnotherThread);
        // The 40 a's can be split between the inner and outer plus in a huge number of ways, and
        // the b at the end makes $ fail for each, so without a stop the search would go on
        // practically without end.
        const EcmaRegex regex = EcmaRegex::compile(QStringLiteral("(a+)+\\1$"), {});
        const QString text = QString(40, QLatin1Char('a')) + QLatin1Char('b');
        RegexStopFlag deadlineFlag(QDeadlineTimer(50));
        RegexStopFlag requestFlag;
        RegexStopFlag *flag = fromAnotherThread ? &requestFlag : &deadlineFlag;
        // The lambda uses the regex, the text and the flag by reference, so it must finish before
        // this function returns. The wait in result() below sees to that.
        QFuture<bool> future = QtConcurrent::run([&] {
            try {
                regex.exec(text, 0, flag);
                // Getting here means that exec() came back without being stopped, which the final
                // check treats as a failure.
                return false;
            } catch (const RegexStopped &) {
                return true;
            }
        });
        // Nothing waits for the search to begin, so the request may arrive before exec() is
        // entered or in the middle of it; both must end in RegexStopped.
        if (fromAnotherThread)
            requestFlag.request();
        QVERIFY(future.result());
    }

    // The rows vary what happens in each round: plain alternatives, a capture, a lazy exit test
    // and a lookahead, since each may keep its own state while the loop goes on.
    void longInputsNeedNoRecursion_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("alternation in a loop") << "(?:a|b)*c";
        QTest::newRow("group in a loop") << "(a|b)*c";
        QTest::newRow("lazy loop") << "(?:a|b)*?c";
        QTest::newRow("lookahead in a loop") << "(?:(?=[ab])[ab])*c";
    }

    void longInputsNeedNoRecursion()
    {
        QFETCH(QString, pattern);
        QString text;
        // This makes 100,000 letters, one loop round for each, followed by the only c. A matcher
        // that called itself once per round could run out of stack here.
        for (int i = 0; i < 50000; ++i)
            text += QLatin1String("ab");
        text += QLatin1Char('c');
        const auto match = EcmaRegex::compile(pattern, {}).exec(text, 0);
        QVERIFY(match);
        // The match has to cover all 100,001 characters, so giving up early or starting late in
        // the text does not pass as success.
        QCOMPARE(match->end(), text.size());
    }

    void backtrackingMemoryIsBounded()
    {
        // Every iteration leaves choice points behind; past the limit the
        // search fails with a message instead of exhausting memory.
        // (The first attempt alone overflows, so the test stays quick.)
        const EcmaRegex regex = EcmaRegex::compile(QStringLiteral("(a|b)*\\1x"), {});
        // There is no x in the text, so no attempt can succeed, and the back reference keeps the
        // pattern on the backtracking matcher.
        const QString text = QString(1'000'000, QLatin1Char('a'));
        try {
            regex.exec(text, 0);
            QFAIL("the search finished");
        } catch (const RegexStopped &) {
            QFAIL("stopped without a stop flag");
        } catch (const ToolException &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("The pattern needs too much memory to match this text."));
        }
    }

    void deepNestingIsAnErrorNotACrash()
    {
        // A hundred levels must still compile, with each pair counted as a group, so that the
        // nesting limit does not hit ordinary patterns.
        const QString fine =
            QString(100, QLatin1Char('(')) + QLatin1Char('a') + QString(100, QLatin1Char(')'));
        QCOMPARE(EcmaRegex::compile(fine, {}).captureCount(), 100);
        // The parentheses are balanced and empty groups are valid, so the depth is the only reason
        // to refuse this pattern. The error has to be a RegexSyntaxError like that of other bad
        // patterns.
        const QString deep = QString(5000, QLatin1Char('(')) + QString(5000, QLatin1Char(')'));
        QVERIFY_THROWS_EXCEPTION(RegexSyntaxError, EcmaRegex::compile(deep, {}));
    }

    void advanceSkipsWholePairsOnlyInUnicodeMode()
    {
        // One character, but two UTF-16 units: a step of 1 lands between the halves, a step of 2
        // behind the character.
        const QString text = QStringLiteral("\U0001F600");
        QCOMPARE(EcmaRegex::compile(QString(), {}).advance(text, 0), 1);
        EcmaRegex::Flags unicode;
        unicode.unicode = true;
        QCOMPARE(EcmaRegex::compile(QString(), unicode).advance(text, 0), 2);
        // The empty pattern matches at 0 and at the end, but not at 1, because render() steps with
        // advance() and so does not stop inside the pair.
        QCOMPARE(render(QString(), QStringLiteral("u"), text), QStringLiteral("[]@0 []@2"));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEcmaRegex)
#include "tst_ecma_regex.moc"
