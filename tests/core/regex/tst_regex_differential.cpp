// Compares the engine with JavaScript's own RegExp (node) on a large table of
// patterns and on randomly generated ones. Skips when node is not installed.
#include "RegexTestSupport.h"

#include <QRandomGenerator>
#include <QtTest>

using regex_test::Case;

namespace {

// Patterns, flags and inputs chosen to cover the whole grammar: each line of
// the table is tried against every input of its group.
struct Group
{
    // tableGroups() fills these three lists by position. They share one type, so reordering the
    // members would still compile and would silently swap patterns, flags and inputs.
    QStringList patterns;
    QStringList flags;
    QStringList inputs;
};

QList<Group> tableGroups()
{
    // The line break gives ^ and $ something to find under m, and stops the dot unless s is set.
    const QString latin =
        QStringLiteral("The quick brown fox, jumps over the lazy dog 42 times.\nSecond line: a1b2 c3!");
    const QString mixed =
        QString::fromUtf8("Straße ſ K k \u212A ÀÉÎ àéî İı Σσς 😀x😀 \xF0\x9D\x92\x9C ab\u2028cd\r\nef");
    // Flags belong to a group because they decide which syntax is legal. Forms such as a lone } or
    // \c are accepted only without u or v, so they sit in the second group, which uses neither.
    // The third group runs its patterns with and without u, and there \p{L is an error only with
    // it. One of its inputs puts an x between the two halves of a surrogate pair, so patterns meet
    // lone surrogates as well as whole characters.
    return {
        {{"a",
          "abc",
          "a|b|c",
          "(a)|(b)",
          "a*",
          "a+",
          "a?",
          "a*?",
          "a+?",
          "a??",
          "a{2}",
          "a{2,}",
          "a{1,3}",
          "a{1,3}?",
          "a{0}",
          "(a{0})",
          "x*",
          "",
          "(?:)",
          "()",
          "(|a)+",
          "(a|ab)(c|bcd)(d*)",
          "((a)|b)+",
          "(a*)+",
          "(a*)*",
          "(a|b)*?c",
          "(?:a|b)+?",
          "(z)((a+)?(b+)?(c))*",
          "(a*?)+b",
          "(?:a*)*b",
          "(a+|b+)*c",
          "(a|)+",
          "(?:a{0,2}|b)*"},
         {"", "i"},
         {"", "a", "aaa", "baaab", "abcd", "zaacbbbcac", "abcabc aab", "AaBbCc"}},
        {{"^\\w+",
          "\\w+$",
          "^$",
          "^",
          "$",
          "^.*$",
          "\\bfox\\b",
          "\\Bo\\B",
          "\\b",
          "\\B",
          ".",
          ".+",
          "[^]",
          "[]",
          "[^\\n]+",
          "\\d+",
          "\\D+",
          "\\s+",
          "\\S+",
          "\\W",
          "[a-z]+",
          "[^a-z ]+",
          "[\\w.]+",
          "[\\d-z]",
          "[-a]",
          "[a-]",
          "[\\]]",
          "[\\\\]",
          "[.*+?]",
          "\\.",
          "l\\w*?e",
          "(\\w)\\1",
          "(?<w>\\w)\\k<w>",
          "(\\w+) (\\w+)",
          "(?:(\\w)|(\\d))+",
          "(?=(\\w+))\\1:",
          "o(?=x)",
          "o(?!x)",
          "(?<=o)\\w",
          "(?<!o)\\w",
          "(?<=(\\w)(\\w))\\s",
          "(?<=\\1(a))b",
          "(?<=^|\\s)\\w",
          "\\w+(?=\\s|$)",
          "(?<=(?<!x)o)w",
          "(?=a)*",
          "(?!a)+x",
          "\\n",
          "\\r?\\n",
          "[\\r\\n]",
          "\\t|\\v|\\f",
          "\\x41|\\u0061",
          "\\cJ",
          "\\0",
          "\\101",
          "\\1(a)",
          "(a)\\2",
          "\\8",
          "[\\1]",
          "a{,2}",
          "x{",
          "}",
          "]",
          "\\c",
          "[\\c_]",
          "\\c1",
          "\\u{2}",
          "\\k",
          "\\p{L}",
          "\\q"},
         {"", "m", "i", "s", "ims"},
         {latin, QStringLiteral("aa bb a1a xox ow oow"), QStringLiteral("line1\r\nline2\u2028line3\n\nend")}},
        {{"\\p{L}+",
          "\\P{L}+",
          "\\p{Lu}",
          "\\p{Ll}",
          "\\p{Script=Greek}+",
          "\\p{sc=Latin}+",
          "\\p{scx=Grek}",
          "\\p{General_Category=Letter}",
          "\\p{gc=Nd}",
          "\\p{ASCII}+",
          "\\p{Any}",
          "\\p{Alphabetic}+",
          "\\p{Emoji_Presentation}",
          "\\p{letter}",
          "\\p{L",
          "[\\p{Ll}\\d]+",
          "[^\\p{L}]",
          ".",
          "..",
          "[😀]",
          "[^x]",
          "\\u{1F600}",
          "\\ud83d\\ude00",
          "\\ud83d",
          "[\\ud83d\\ude00]",
          "[\\ud800-\\udfff]",
          "😀+",
          "ß",
          "ss",
          "s",
          "k",
          "K",
          "\\u212A",
          "σ",
          "Σ",
          "ς",
          "i",
          "ı",
          "İ",
          "é",
          "É",
          "[a-z]+",
          "[A-Z]+",
          "[à-î]",
          "\\w+",
          "\\W+",
          "\\b\\w",
          "[^\\W]+",
          "(?<a>.)(?<b>.)\\k<b>",
          "\\u{1d49c}",
          "[\\u{1d49c}-\\u{1d4a0}]",
          "\\x{41}",
          "\\-",
          "[\\-]",
          "(?<=😀)x",
          "(?<=.)x",
          "^.",
          "\\S+",
          "[^]+"},
         {"", "i", "u", "iu"},
         {mixed, QString::fromUtf8("\xED\xA0\xBD", 0) + QChar(0xD83D) + QStringLiteral("x") + QChar(0xDE00)}},
        // Line skipping by required literals, word-start skipping and greedy
        // runs that cannot hold their follower.
        {{"^.*\\berror\\b.*\\btimeout\\b.*$",
          "error.*timeout",
          "err(or)? .*out",
          "(?:error|timeout)",
          "[^\\n]*timeout",
          "[^\\r\\n\\u2028\\u2029]*timeout",
          "error[^]*?timeout",
          "(?=.*timeout)error",
          "(?<=error.*)timeout",
          "(?=([^]*timeout))error",
          "😀.*x",
          "^error",
          "timeout$",
          "\\b(\\w+) \\1\\b",
          "\\b(\\w+)\\s+\\1\\b",
          "\\b(?:(a)|b)\\1\\b",
          "\\b\\w+\\b",
          "\\b[a-z]+",
          "\\bk\\w*",
          "\\b\\w*",
          "\\B\\w+",
          "[\\w.+-]+@[\\w-]+\\.[\\w.-]+",
          "\\w+@",
          "\\w{1,3}@",
          "[a-z]+\\d",
          ".*x"},
         {"", "m", "i", "s", "u", "iu", "mu", "ms"},
         {QStringLiteral("error then timeout\nerr timeout\nonly error here\r\ntimeout before "
                         "error\u2028error,timeout!\u2029\n\rerror "
                         "timeout"),
          QStringLiteral("the the cat cat  sat sat\nsat on on the\u2028mat mat\rdone donE Done done b aa ab"),
          QString::fromUtf8(
              "a.b+c@ex-ample.org x@y. z@q.r.\nuser_1@host.io Zürich Zürich naïve naïve ſtraße ſtraße "
              "K\u212A kk \u212Ak"),
          QString::fromUtf8("😀error 😀 timeout x😀x\nerror\u2029timeout"), QString()}},
        // The v flag: nested classes, set operations, strings in classes and
        // properties of strings, case folding of operands and complements.
        {{"[a-z--[aeiou]]+",
          "[\\w&&\\d]+",
          "[\\p{L}--\\p{Ll}]+",
          "[[a-c][x-z]]+",
          "[^[a-c]]+",
          "[[^a-c]&&\\w]+",
          "[\\q{abc|de|f}]+",
          "[\\q{abc|ab|a}]",
          "[\\q{}a]",
          "[\\q{}]",
          "[\\q{a\\}|b}]+", // an escaped brace before '|' does not end the \q{}
          "[\\q{b|a\\}}]+",
          "\\p{RGI_Emoji}",
          "\\p{RGI_Emoji}+",
          "[\\p{RGI_Emoji}--\\q{😀}]",
          "\\p{Basic_Emoji}",
          "\\p{Emoji_Keycap_Sequence}",
          "\\p{RGI_Emoji_Flag_Sequence}",
          "[\\p{RGI_Emoji}&&\\p{Basic_Emoji}]",
          "\\P{Ll}+",
          "[^\\P{Ll}]+",
          "\\W+",
          "[\\W]",
          "[^\\W]+",
          "[\\q{SS|ss}]",
          "[\\d--5]+",
          "[a--b--c]+",
          "[\\!\\&\\-]+",
          "[a&&&b]",
          "[a&&b--c]",
          "[ab&&c]",
          "[(]",
          "[a-\\d]",
          "[^\\q{ab}]",
          "[^[\\q{ab}]]",
          "\\P{RGI_Emoji}",
          "[!!]",
          "[a-]",
          "[z-a]",
          "[]",
          "[^]",
          "k",
          "[k]",
          "[^k]+",
          "[\\u212A]",
          ".",
          "\\p{L}+"},
         {"v", "iv", "mv"},
         {QString::fromUtf8(
              "😀👍🏽 #️⃣ 🇫🇷 🏴‍☠️ 👨‍👩‍👧 abc ABC deF SS ss ſ K \u212A "
              "k "
              "12345 "
              "Ωω "
              "ab "
              "abcde"),
          QString::fromUtf8("Straße ſ K k \u212A ÀÉÎ àéî İı Σσς 😀x😀 \xF0\x9D\x92\x9C ab\u2028cd")}},
    };
}

// Flattens the groups into one list, so that a single compareWithNode() call covers the whole
// table.
QList<Case> tableCases()
{
    QList<Case> cases;
    // The case count is the product of the three lists, so one more flag or input costs a full
    // pass over the patterns. The first group gives 33 patterns x 2 flags x 8 inputs = 528 cases.
    for (const Group &group : tableGroups())
        for (const QString &pattern : group.patterns)
            for (const QString &flags : group.flags)
                for (const QString &input : group.inputs)
                    cases.append({pattern, flags, input});
    return cases;
}

// Random patterns from a small grammar over a small alphabet, so that
// matches, backtracking and empty iterations are frequent.
class PatternGenerator
{
public:
    // The seed fixes the whole run: pattern(), flags() and input() draw from the same m_random, so
    // the same calls in the same order give the same cases. The \1 atom is added whether or not
    // the pattern has a group for it to refer to, so some patterns are errors under u and legacy
    // escapes without it.
    PatternGenerator(quint32 seed, QString alphabet, const QStringList &extraAtoms)
        : m_random(seed)
        , m_alphabet(std::move(alphabet))
        , m_atoms(QStringList{"a", "b", "c", "A", ".", "\\w", "\\s", "[ab]", "[^a]", "[a-c]", "\\b", "^", "$",
                              "-", "\\1", "\\B", "[\\s\\S]", "\\n"} +
                  extraAtoms)
    {}

    // Depth 3 allows groups nested three deep. Each group lowers the depth by one, and at 0 term()
    // produces only atoms, which ends the recursion.
    QString pattern() { return alternation(3); }
    QString input()
    {
        QString text;
        // bounded() excludes its upper limit, so the length is 0 to 11 and empty inputs do occur.
        const int length = int(m_random.bounded(12));
        for (int i = 0; i < length; ++i)
            text += m_alphabet.at(int(m_random.bounded(m_alphabet.size())));
        // Characters are drawn by position, so repeating one in the alphabet makes it more
        // frequent: with "aabbc AB-\n" an a comes up 2 times in 10. Drawing takes single UTF-16
        // units, so a character outside the BMP would be split into halves.
        return text;
    }
    QString flags()
    {
        // Two of the eight choices contain u, so about a quarter of the patterns follow the strict
        // Unicode syntax.
        static const QStringList choices = {"", "i", "m", "s", "u", "im", "iu", "ms"};
        return choices.at(int(m_random.bounded(choices.size())));
    }

private:
    QString alternation(int depth)
    {
        QString result = sequence(depth);
        // Another alternative follows with a chance of one in four, so three alternations in four
        // have no | at all.
        while (m_random.bounded(4) == 0)
            result += QLatin1Char('|') + sequence(depth);
        return result;
    }

    QString sequence(int depth)
    {
        QString result;
        // One to three terms.
        const int terms = 1 + int(m_random.bounded(3));
        for (int i = 0; i < terms; ++i)
            result += term(depth);
        return result;
    }

    QString term(int depth)
    {
        const QStringList &atoms = m_atoms;
        QString atom;
        // With depth left the draw is 0 to 9, giving an atom six times in ten and a group
        // otherwise. At depth 0 it is 0 to 5, so the group branch below cannot be reached.
        const quint32 kind = m_random.bounded(depth > 0 ? 10 : 6);
        if (kind < 6) {
            atom = atoms.at(int(m_random.bounded(atoms.size())));
            // The grammar allows no quantifier after these assertions, so they are returned before
            // one is added. Otherwise many patterns would be plain syntax errors and test no
            // matching. An extra atom that is an assertion would have to be listed here too.
            if (atom == QLatin1String("^") || atom == QLatin1String("$") || atom == QLatin1String("\\b") ||
                atom == QLatin1String("\\B"))
                return atom;
        } else {
            static const QStringList openers = {"(", "(?:", "(?=", "(?!", "(?<=", "(?<!", "(?<n%1>"};
            QString opener = openers.at(int(m_random.bounded(openers.size())));
            // Only the named group has a placeholder. The counter gives n0, n1 and so on and is
            // not reset between patterns, so no name occurs twice in a pattern, which could make
            // it a syntax error.
            if (opener.contains(QLatin1String("%1")))
                opener = opener.arg(m_names++);
            atom = opener + alternation(depth - 1) + QLatin1Char(')');
            // Lookarounds also go without a quantifier: lookbehinds can't take one at all, and
            // lookaheads only in the legacy syntax. A named group starts with "(?<n", so it passes
            // these tests and can still be repeated.
            if (opener.startsWith(QLatin1String("(?<=")) || opener.startsWith(QLatin1String("(?<!")) ||
                opener.startsWith(QLatin1String("(?=")) || opener.startsWith(QLatin1String("(?!")))
                return atom;
        }
        // The three empty entries leave a quarter of the terms unquantified.
        static const QStringList quantifiers = {"",   "",   "",   "*",   "+",     "?",
                                                "*?", "+?", "??", "{2}", "{1,2}", "{0,2}?"};
        return atom + quantifiers.at(int(m_random.bounded(quantifiers.size())));
    }

    QRandomGenerator m_random;
    QString m_alphabet;
    QStringList m_atoms;
    // Lives as long as the generator, so names stay distinct across all its patterns.
    int m_names = 0;
};

// Asks node for all the answers in one call, then runs the engine on each case with both matchers.
// The QCOMPAREs here return only from this helper, not from the test that called it, so callers
// should have nothing left to do afterwards.
void compareWithNode(const QList<Case> &cases)
{
    const QJsonArray expected = regex_test::nodeResults(cases);
    // Results are paired with cases by index alone. A short answer must end the function here,
    // before the loop reads expected[i].
    QCOMPARE(expected.size(), cases.size());
    // Counts case and matcher pairs, so a case that both matchers get wrong counts twice.
    int failures = 0;
    // Both the product's choice of matcher and the linear matcher alone
    // (which runs every pattern without back references and lookarounds).
    for (qsizetype i = 0; i < cases.size(); ++i) {
        for (const dexaro::RegexMatcher matcher :
             {dexaro::RegexMatcher::automatic, dexaro::RegexMatcher::linear}) {
            const QJsonValue actual = regex_test::engineResult(cases[i], 200, matcher);
            if (actual == expected[i])
                continue;
            // The count goes on after the twentieth report, so 25 mismatches print 20 warnings and
            // the final check still shows 25. The value is wrapped in an array for printing
            // because a QJsonDocument holds only an array or an object.
            if (++failures <= 20)
                qWarning().noquote() << "pattern" << cases[i].pattern << "flags" << cases[i].flags << "input"
                                     << cases[i].input << "\n  engine"
                                     << (matcher == dexaro::RegexMatcher::linear ? "(linear):" : ":")
                                     << QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact)
                                     << "\n  node:  "
                                     << QJsonDocument(QJsonArray{expected[i]}).toJson(QJsonDocument::Compact);
        }
    }
    // Checked once after the loop, since a QCOMPARE inside it would stop at the first mismatch and
    // hide the others.
    QCOMPARE(failures, 0);
}

} // namespace

class TestRegexDifferential : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, and a skip here keeps that
    // test from running.
    void init()
    {
        if (!regex_test::nodeAvailable())
            QSKIP("node is not installed");
    }

    void tableAgreesWithNode() { compareWithNode(tableCases()); }

    void randomPatternsAgreeWithNode_data()
    {
        // Column names and types must match the QFETCH calls in the test. That is why the seeds
        // carry the u suffix: a plain int would not fit a quint32 column.
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<QStringList>("extraAtoms");
        QTest::addColumn<int>("patterns");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("ascii") << QStringLiteral("aabbc AB-\n") << QStringList() << 3000 << 20241215u;
        // Characters whose case folding differs between the i and iu rules.
        // (No astral characters: node also tries start positions inside a
        // surrogate pair in Unicode mode, which the standard rules out.)
        QTest::newRow("case folding")
            << QString::fromUtf8("aAbcsS\u017FkK\u212A \u00DF-\n\u03C3\u03A3\u03C2\u0130i")
            << QStringList{"k",       "s",       "[^k]",    "[k-s]",   "\\W",
                           "\\u03C3", "\\u03C2", "\\u212A", "\\p{Lu}", "\\u0130"}
            << 1500 << 2u;
    }

    void randomPatternsAgreeWithNode()
    {
        QFETCH(QString, alphabet);
        QFETCH(QStringList, extraAtoms);
        QFETCH(int, patterns);
        QFETCH(quint32, seed);
        PatternGenerator generator(seed, alphabet, extraAtoms);
        QList<Case> cases;
        // Each pattern gets three inputs, so the ascii row builds 3000 x 3 = 9000 cases, and
        // compareWithNode() runs the engine 18000 times on them. Patterns that turn out to be
        // invalid stay in, so the handling of syntax errors is compared too.
        for (int i = 0; i < patterns; ++i) {
            // The order of draws is part of what a seed means. Moving or adding a call changes
            // every later case of the row.
            const QString pattern = generator.pattern();
            const QString flags = generator.flags();
            for (int j = 0; j < 3; ++j)
                cases.append({pattern, flags, generator.input()});
        }
        compareWithNode(cases);
    }
};

// Runs the tests without a GUI application, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRegexDifferential)
#include "tst_regex_differential.moc"
