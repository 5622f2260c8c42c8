// The linear-time matcher against the backtracking one: on patterns where
// both can run they must find the same matches with the same captures.
#include "RegexTestSupport.h"

#include <QRandomGenerator>
#include <QtTest>

using dexaro::EcmaRegex;
using dexaro::RegexMatcher;
using regex_test::Case;

namespace {

// Patterns from a grammar that covers what the linear matcher runs:
// alternation, greedy, lazy and counted quantifiers (also over groups that
// can match empty), classes, anchors, capturing, non-capturing and named
// groups, modifier groups, \b and \B.
class RegularPatternGenerator
{
public:
    explicit RegularPatternGenerator(quint32 seed)
        : m_random(seed)
    {}

    // Allows groups nested two deep, as each group passes a smaller depth on to its contents.
    QString pattern() { return alternation(2); }
    QString input()
    {
        static const QString alphabet = QString::fromUtf8("aaabbc AB-\n\u017F\u212A\u00DF");
        QString text;
        const int length = int(m_random.bounded(14));
        for (int i = 0; i < length; ++i)
            text += alphabet.at(int(m_random.bounded(alphabet.size())));
        // About one input in six ends in a character outside the BMP. It is appended whole,
        // because drawing it from the alphabet by UTF-16 unit could pick half of the pair.
        if (m_random.bounded(6) == 0)
            text += QString::fromUtf8("😀");
        return text;
    }
    QString flags()
    {
        static const QStringList choices = {"", "", "i", "m", "s", "u", "im", "iu", "ms", "imsu"};
        return choices.at(int(m_random.bounded(choices.size())));
    }

private:
    QString alternation(int depth)
    {
        QString result = sequence(depth);
        // One added alternative in five is empty, which gives forms such as a| whose group can
        // match nothing and still be repeated.
        while (m_random.bounded(3) == 0)
            result += QLatin1Char('|') + (m_random.bounded(5) == 0 ? QString() : sequence(depth));
        return result;
    }

    QString sequence(int depth)
    {
        QString result;
        const int terms = 1 + int(m_random.bounded(3));
        for (int i = 0; i < terms; ++i)
            result += term(depth);
        return result;
    }

    QString term(int depth)
    {
        static const QStringList atoms = {
            "a",        "b",   "c", "A", ".",   "\\w", "\\W", "\\s", "[ab]", "[^a]", "[a-c]", "\\d",
            "[\\s\\S]", "\\n", "-", "k", "\\b", "\\B", "^",   "$",   "(?:)", "()",   "s",     "\\u212A"};
        QString atom;
        // At depth 0 the test stops before the draw, so an atom is chosen without using up a
        // random number. With depth left, six terms in ten are atoms.
        if (depth == 0 || m_random.bounded(10) < 6) {
            atom = atoms.at(int(m_random.bounded(atoms.size())));
            // These can't take a quantifier. The empty groups (?:) and () can, so they go on to
            // get one and produce empty iterations.
            if (atom == QLatin1String("^") || atom == QLatin1String("$") || atom == QLatin1String("\\b") ||
                atom == QLatin1String("\\B"))
                return atom;
        } else {
            // The openers include no lookaround, and the atoms no back reference, since patterns
            // with either have no linear matcher. Each group built here may therefore be
            // quantified, and no early return is needed after it.
            static const QStringList openers = {"(",    "(",     "(?:",    "(?<n%1>",
                                                "(?i:", "(?-i:", "(?m-s:", "(?s:"};
            QString opener = openers.at(int(m_random.bounded(openers.size())));
            if (opener.contains(QLatin1String("%1")))
                opener = opener.arg(m_names++);
            atom = opener + alternation(depth - 1) + QLatin1Char(')');
        }
        // Groups nest, so counts multiply: a{2} inside a group with {2} stands for four copies.
        // {0} removes its term from matching, but a capturing group inside it keeps its number.
        static const QStringList quantifiers = {"",       "",     "",      "",       "*",     "+",
                                                "?",      "*?",   "+?",    "??",     "{2}",   "{1,2}",
                                                "{0,2}?", "{2,}", "{0,3}", "{1,3}?", "{2,}?", "{0}"};
        return atom + quantifiers.at(int(m_random.bounded(quantifiers.size())));
    }

    QRandomGenerator m_random;
    int m_names = 0;
};

// Gives a failed comparison readable JSON on both sides. The array around the value is needed
// because a document can't hold a bare value. Qt keeps object keys sorted, so equal results give
// equal text.
QString describe(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

class TestRegexLinear : public QObject
{
    Q_OBJECT

private slots:
    void chooses_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("linear");
        QTest::newRow("plain") << "(a+)+$" << true;
        QTest::newRow("counted") << "(.*a){25}" << true;
        QTest::newRow("long count") << "a{1000}" << true;
        QTest::newRow("back reference") << "(a)\\1" << false;
        QTest::newRow("lookahead") << "a(?=b)" << false;
        QTest::newRow("lookbehind") << "(?<!a)b" << false;
        // Written out, the nested counts need 100 x 100 x 100 = 1000000 copies of a, while the
        // long count above needs 1000 and is still accepted.
        QTest::newRow("counts too large to write out") << "((a{100}){100}){100}" << false;
    }
    void chooses()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, linear);
        QCOMPARE(EcmaRegex::compile(pattern, {}).hasLinearMatcher(), linear);
    }

    // Cases where ECMAScript's rules differ from the usual leftmost-first
    // rules: empty iterations, captures reset per iteration, lazy counts.
    void tableAgrees_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("input");
        // In (z)((a+)?(b+)?(c))* on zaacbbbcac, the iterations take aac, bbbc and ac. The captures
        // are cleared at the start of each one, so (b+) ends up unset although the second
        // iteration matched bbb.
        const QStringList patterns = {"(a|ab)(c|bcd)(d*)",
                                      "(z)((a+)?(b+)?(c))*",
                                      "(a*)*",
                                      "(a*)+",
                                      "(a*?)+b",
                                      "(?:a*)*b",
                                      "(a|)+",
                                      "(|a)+",
                                      "(|a)*?b",
                                      "(?:a{0,2}|b)*",
                                      "((a)|b)+",
                                      "(a?){3}",
                                      "(a?){2,4}?b",
                                      "(?:(a)|(b)|())*c",
                                      "(?:()|a)+?$",
                                      "((?:a|b)*?)(b+)",
                                      "(\\b|a)+",
                                      "^(?:(\\w+)\\s?)*$",
                                      "(.*a){3}",
                                      "x*y+$"};
        const QStringList inputs = {"",      "a",      "aab",   "abcd",   "zaacbbbcac",
                                    "ab ab", "aaabbb", "bab c", "a b\nab"};
        // 20 patterns x 3 flags x 9 inputs make 540 rows. Each is named after its case, so a
        // failure shows which one to rerun.
        for (const QString &pattern : patterns)
            for (const QString &flags : {QString(), QStringLiteral("i"), QStringLiteral("mu")})
                for (const QString &input : inputs)
                    QTest::addRow("%s /%s on \"%s\"", qPrintable(pattern), qPrintable(flags),
                                  qPrintable(input))
                        << pattern << flags << input;
    }
    void tableAgrees()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(QString, input);
        const Case c{pattern, flags, input};
        // A pattern added to the table must have a linear matcher. This check fails the row before
        // that matcher is requested by name.
        QVERIFY(EcmaRegex::compile(pattern, regex_test::parseFlags(flags)).hasLinearMatcher());
        QCOMPARE(describe(regex_test::engineResult(c, 200, RegexMatcher::linear)),
                 describe(regex_test::engineResult(c, 200, RegexMatcher::backtracking)));
    }

    void randomPatternsAgree_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("patterns");
        // Sanitizers slow the engines tenfold; fewer patterns keep the run
        // inside the test time limit there.
#if defined(__SANITIZE_ADDRESS__)
        constexpr int patterns = 400;
#else
        // The test also uses this number as the least amount of comparing it accepts, so that
        // limit shrinks along with the run.
        constexpr int patterns = 3000;
#endif
        QTest::newRow("seed 1") << 1u << patterns;
        QTest::newRow("seed 20261216") << 20261216u << patterns;
    }
    void randomPatternsAgree()
    {
        QFETCH(quint32, seed);
        QFETCH(int, patterns);
        RegularPatternGenerator generator(seed);
        int failures = 0;
        int compared = 0;
        for (int i = 0; i < patterns; ++i) {
            // Braces evaluate from left to right, so the pattern is drawn before the flags. The
            // input stays empty here because each round below draws its own.
            const Case base{generator.pattern(), generator.flags(), QString()};
            try {
                // Patterns without a linear matcher, or with a syntax error, are skipped before an
                // input is drawn, and the generator goes straight on to the next pattern.
                if (!EcmaRegex::compile(base.pattern, regex_test::parseFlags(base.flags)).hasLinearMatcher())
                    continue;
            } catch (const dexaro::RegexSyntaxError &) {
                continue;
            }
            for (int j = 0; j < 4; ++j) {
                const Case c{base.pattern, base.flags, generator.input()};
                const QJsonValue linear = regex_test::engineResult(c, 200, RegexMatcher::linear);
                const QJsonValue backtracking = regex_test::engineResult(c, 200, RegexMatcher::backtracking);
                // toObject() gives an empty object for any other kind of value, so such results
                // simply don't contain the key and are compared.
                if (backtracking.toObject().contains(QLatin1String("stopped")))
                    continue; // a runaway backtracking case has no answer to compare with
                ++compared;
                // The counter goes up only when the results differ, as && stops before it
                // otherwise. After 20 reports it keeps counting silently.
                if (linear != backtracking && ++failures <= 20)
                    qWarning().noquote() << "pattern" << c.pattern << "flags" << c.flags << "input" << c.input
                                         << "\n  linear:      " << describe(linear)
                                         << "\n  backtracking:" << describe(backtracking);
            }
        }
        // Guards against a run that passes because nearly everything was skipped. With 3000
        // patterns there are at most 12000 comparisons, and at least 3001 must have taken place.
        QVERIFY(compared > patterns);
        QCOMPARE(failures, 0);
    }

    // Patterns that backtrack exponentially get their answer from the
    // linear matcher, well inside the deadline that would stop them.
    void runawayPatternsAnswer_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("matchStart"); // -1: no match
        // Long enough that trying each way to split the run of letters could not finish.
        const QString as = QString(100000, QLatin1Char('a'));
        QTest::newRow("nested plus") << "(a+)+$" << as + QLatin1Char('b') << -1;
        QTest::newRow("overlapping alternatives") << "(a|aa)+$" << as + QLatin1Char('b') << -1;
        // The ! is neither a word character nor a space, so $ can't be reached after 20000 words.
        QTest::newRow("words") << "^(\\w+\\s?)*$"
                               << QStringLiteral("word ").repeated(20000) + QLatin1Char('!') << -1;
        // The pattern needs 25 letters a and the input has 24, so the match fails by one.
        QTest::newRow("counted") << "(.*a){25}"
                                 << QString(24, QLatin1Char('a')) + QString(99976, QLatin1Char('b')) << -1;
        // The letters fill positions 0 to 99999, then come b at 100000 and a space at 100001, so
        // the only match, ac, starts at 100002.
        QTest::newRow("match after a long failure") << "(a+)+c" << as + QStringLiteral("b ac") << 100002;
    }
    void runawayPatternsAnswer()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(int, matchStart);
        const EcmaRegex regex = EcmaRegex::compile(pattern, {});
        // The 20 seconds start here, after compiling, so they limit the matching alone.
        const dexaro::RegexStopFlag stop(QDeadlineTimer(20000));
        // Starts as a value the last check rejects, so the test passes only if exec() reports the
        // linear matcher.
        RegexMatcher used = RegexMatcher::automatic;
        const auto match = regex.exec(input, 0, &stop, RegexMatcher::automatic, &used);
        // No match becomes -1, which can't be confused with a real position.
        QCOMPARE(match ? int(match->start()) : -1, matchStart);
        // A correct answer is not enough: it must also have come from the linear matcher under the
        // automatic choice.
        QCOMPARE(used, RegexMatcher::linear);
    }
};

QTEST_GUILESS_MAIN(TestRegexLinear)
#include "tst_regex_linear.moc"
