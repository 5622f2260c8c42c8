// The backtracking matcher skips start positions and choice points it can
// prove useless: vector scans for first units, word starts, line ends and
// required literals; guards on alternatives; a jump past the run a failed
// leading repeat read; undo records left out while no choice point exists.
// Each case here is searched from every start position (as exec() with
// lastIndex does), and the answers must equal JavaScript's and, where the
// pattern allows it, the linear matcher's (which takes none of the shortcuts).
#include "RegexTestSupport.h"

#include <QtTest>

using regex_test::Case;

namespace {

// The first match at or after each start, as [[start, end], groups...] or
// null. In Unicode mode positions inside a surrogate pair are left out:
// JavaScript steps back to the pair's start there.
QJsonArray searchFromEveryStart(const Case &c, dexaro::RegexMatcher matcher)
{
    const dexaro::EcmaRegex regex = dexaro::EcmaRegex::compile(c.pattern, regex_test::parseFlags(c.flags));
    const bool unicode = c.flags.contains(QLatin1Char('u')) || c.flags.contains(QLatin1Char('v'));
    QJsonArray result;
    for (qsizetype start = 0; start <= c.input.size(); ++start) {
        if (unicode && start > 0 && start < c.input.size() && c.input.at(start).isLowSurrogate() &&
            c.input.at(start - 1).isHighSurrogate())
            continue;
        const auto match = regex.exec(c.input, start, nullptr, matcher);
        if (!match) {
            result.append(QJsonValue::Null);
            continue;
        }
        QJsonArray spans;
        for (const dexaro::RegexSpan &span : match->spans)
            spans.append(span.matched() ? QJsonValue(QJsonArray{qint64(span.start), qint64(span.end)})
                                        : QJsonValue(QJsonValue::Null));
        result.append(spans);
    }
    return result;
}

QJsonArray nodeFromEveryStart(const Case &c)
{
    static const char script[] = R"JS(
const [pattern, flags, input] = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const re = new RegExp(pattern, flags + 'dg');
const unicode = /[uv]/.test(flags);
const out = [];
for (let start = 0; start <= input.length; start++) {
  const c = input.charCodeAt(start);
  if (unicode && start > 0 && c >= 0xDC00 && c <= 0xDFFF) {
    const p = input.charCodeAt(start - 1);
    if (p >= 0xD800 && p <= 0xDBFF) continue;
  }
  re.lastIndex = start;
  const m = re.exec(input);
  out.push(m ? m.indices.map(x => x === undefined ? null : x) : null);
}
process.stdout.write(JSON.stringify(out));
)JS";
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), QString::fromUtf8(script)});
    node.waitForStarted();
    node.write(QJsonDocument(QJsonArray{c.pattern, c.flags, c.input}).toJson(QJsonDocument::Compact));
    node.closeWriteChannel();
    node.waitForFinished(30000);
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Long enough that the eight-unit vector loops run several blocks, with the
// interesting part at or across a block edge.
QString padded(const char *utf8)
{
    return QStringLiteral("lorem ipsum ") + QString::fromUtf8(utf8) + QStringLiteral(" dolor");
}

} // namespace

class TestRegexSearchShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void everyStartAgrees_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("input");

        // A failed leading repeat lets the search jump past the run it read.
        QTest::newRow("e-mail") << "[\\w.+-]+@[\\w-]+\\.[\\w.-]+"
                                << ""
                                << "a.b@c x@y.z foo@bar.baz.@q.r -@-.-";
        QTest::newRow("run needs backtracking") << "\\w+\\d"
                                                << ""
                                                << "abcd1e2 xyz 12";
        QTest::newRow("run may be empty") << "[a-z]*x"
                                          << ""
                                          << "abc abx 9x";
        QTest::newRow("bounded run") << "\\w{2,3}!"
                                     << ""
                                     << "abcd! ab! a!";
        QTest::newRow("lazy run") << "a+?b"
                                  << ""
                                  << "aaac aab";
        QTest::newRow("run with lookbehind after") << "\\d+(?<=1\\d)x"
                                                   << ""
                                                   << "212x 3x 19x";
        QTest::newRow("long runs, non-ASCII inside")
            << "\\w+!|[^,\\s]+,"
            << ""
            << QString::fromUtf8("abcdefghijklmnopü! abcdefghijklmn! "
                                 "aé😀bcdefghijk,def, ghijklmnopqrstuvw,");
        QTest::newRow("run in a group, back reference") << "(\\w+) \\1"
                                                        << ""
                                                        << "xthe the ab b";
        QTest::newRow("run in a group, word start") << "\\b(\\w+) \\1\\b"
                                                    << ""
                                                    << "xthe the the ab b bb b";
        QTest::newRow("run in a group, no back reference") << "(\\d+)x"
                                                           << ""
                                                           << "123y 45x 6x";
        QTest::newRow("run after a line start") << "^(\\w+)\\s\\1"
                                                << "m"
                                                << "ab b\nab ab\nb b";
        QTest::newRow("run in a group, non-word run") << "\\b([a-z-]+)=\\1"
                                                      << ""
                                                      << "x-a=a-a a=a";
        QTest::newRow("run at the text's end") << "\\w+;"
                                               << ""
                                               << "abc def";
        QTest::newRow("run of pairs, u") << "\\S+x"
                                         << "u" << QString::fromUtf8("😀😀y😀x 😀");
        QTest::newRow("class of pairs, u") << "[😀a]+b"
                                           << "u" << QString::fromUtf8("a😀a😀c😀b");
        QTest::newRow("letters with a minimum, u") << "\\p{L}{2,}"
                                                   << "u" << QString::fromUtf8("ab 𝒜𝒷 漢字 😀 a𝒜 𝒜 b 𝒜😀𝒷𝒸");
        QTest::newRow("dots with a minimum, u") << ".{3,}!"
                                                << "u" << QString::fromUtf8("😀😀!\n😀😀😀! a😀!");
        QTest::newRow("class of pairs") << "[😀a]+b"
                                        << "" << QString::fromUtf8("a😀a😀c😀b");

        QTest::newRow("non-ASCII first units")
            << "[\u00E9\u4E2Da]x"
            << "" << QString::fromUtf8("bbbbbbbbbb\u00E9x bb\u4E2D\u00E9x bbbbbbbbbbbbax");

        // A guarded alternative goes straight to the next one.
        QTest::newRow("keywords") << "\\b(?:return|while|const)\\b"
                                  << "" << padded("returns while const ireturn _const return");
        QTest::newRow("keywords, i") << "\\b(?:return|while|const)\\b"
                                     << "i" << padded("RETURN While cOnSt");
        QTest::newRow("long s and Kelvin, i")
            << "(?:stop|kelvin)"
            << "i" << QString::fromUtf8("\u017Ftop \u212Aelvin stop KELVIN");
        QTest::newRow("long s and Kelvin, iu")
            << "(?:stop|kelvin)"
            << "iu" << QString::fromUtf8("\u017Ftop \u212Aelvin stop KELVIN");
        QTest::newRow("empty alternative") << "(?:ab|ac|)d"
                                           << ""
                                           << "ad abd acd d";
        QTest::newRow("alternatives in a loop") << "(?:a|b)*c"
                                                << ""
                                                << "abac bbc c";
        QTest::newRow("alternative with assertion") << "(?:x\\b|y)z"
                                                    << ""
                                                    << "x z yz xz";
        QTest::newRow("astral alternative") << "(?:😀|a)b"
                                            << "" << QString::fromUtf8("😀b ab 😀a");
        QTest::newRow("astral alternative, u") << "(?:😀|a)b"
                                               << "u" << QString::fromUtf8("😀b ab 😀a");
        QTest::newRow("negated class alternative") << "(?:[^a]|a)b"
                                                   << ""
                                                   << "ab bb \nb";
        QTest::newRow("lookahead alternative") << "(?:(?=a)\\w|b)c"
                                               << ""
                                               << "ac bc cc";
        QTest::newRow("modifier alternative") << "(?i:ab|cd)e|(?i:k)"
                                              << "u" << QString::fromUtf8("ABe cDe abE \u212A");
        QTest::newRow("captures in alternatives") << "(?:(a)|(b))+c"
                                                  << ""
                                                  << "abc bac c";
        QTest::newRow("modifier alternative") << "(?i:ab|cd)e"
                                              << ""
                                              << "ABe cDe abE";

        // Characters compared as single units, case variants included.
        QTest::newRow("sigma, i") << "\u03C3a|\u03C2b"
                                  << "i" << QString::fromUtf8("\u03A3A \u03C2a \u03C3a \u03A3b \u03C2B xa");
        QTest::newRow("sigma, iu") << "\u03C3a|\u03C2b"
                                   << "iu" << QString::fromUtf8("\u03A3A \u03C2a \u03C3a \u03A3b \u03C2B xa");
        QTest::newRow("Kelvin behind, i") << "(?<=k)\\d"
                                          << "i" << QString::fromUtf8("\u212A1 k2 K3 x4");
        QTest::newRow("Kelvin behind, iu") << "(?<=k)\\d"
                                           << "iu" << QString::fromUtf8("\u212A1 k2 K3 x4");
        QTest::newRow("character after a pair, u") << "\\uD83D|a"
                                                   << "u" << QString::fromUtf8("😀a😀");
        QTest::newRow("dotted capital I, i") << "\u0130|i"
                                             << "i" << QString::fromUtf8("I i \u0130 \u0131");

        // Word starts, found eight units at a time in ASCII text.
        QTest::newRow("word starts, non-ASCII around")
            << "\\b(?:return|while)\\b"
            << "" << QString::fromUtf8("é return über_while 1while while ñwhile whileé returnß return");
        QTest::newRow("word starts past several windows")
            << "\\b(?:return|while)\\b"
            << ""
            << QString::fromUtf8("é return über_while 1while while ñwhile whileé returnß return").repeated(4);
        QTest::newRow("word starts far apart")
            << "\\b(?:return|while)\\b"
            << ""
            << QString(70, QLatin1Char('x')) + QStringLiteral(" while ") + QString(70, QLatin1Char('y')) +
                   QStringLiteral(" return");
        QTest::newRow("word start, Kelvin, iu")
            << "\\bk\\w*"
            << "iu" << QString::fromUtf8("x\u212Aelvin kelvin a\u017Fk \u212A");
        QTest::newRow("word start, Kelvin, i")
            << "\\bk\\w*"
            << "i" << QString::fromUtf8("x\u212Aelvin kelvin a\u017Fk \u212A");
        QTest::newRow("word start after pairs") << "\\b\\d+"
                                                << "u" << QString::fromUtf8("😀12 a34 😀😀😀😀😀😀😀😀5 _6");
        QTest::newRow("repeated word") << "\\b(\\w+) \\1\\b"
                                       << "" << padded("the the then then thenx a a b bb cc c");

        // Line ends, and literals every line with a match must hold.
        QTest::newRow("line anchors")
            << "^\\d+$"
            << "m" << QString::fromUtf8("12\r\n34\u2028 56\u202957\n\n7 long line 1234567\n8");
        QTest::newRow("log line")
            << "^(\\d{4})-(\\d\\d) \\[(ERROR|WARN)\\] (.*)$"
            << "m"
            << "2024-05 [ERROR] disk full\r\n2024-06 [INFO] ok\n2024-07 [WARN] x\u2028tail";
        QTest::newRow("literals on a line")
            << "^.*\\berror\\b.*\\btimeout\\b.*$"
            << "m"
            << "x error then timeout\ntimeout error\nerrortimeout error timeout"
               "\nlong line with error and then a timeout";
        QTest::newRow("literal at the end") << "foo.*barbaz"
                                            << ""
                                            << "foo barba\nfoo xbarbaz\nfoobarbaz";
        QTest::newRow("literal after a near miss") << "x.*abab"
                                                   << ""
                                                   << "x abXbabab and more text\nx abab";
        QTest::newRow("literal across blocks") << "x.*abcdefghij"
                                               << ""
                                               << "x abcdefghi abcdefghij\nabcdefghij x abcdefghijk";

        // Undo records left out while nothing could read them.
        QTest::newRow("capture in lookahead") << "(?=(a+))a*b\\1"
                                              << ""
                                              << "baaabac";
        QTest::newRow("negative lookahead capture") << "(?!(a)b)(a)c|(a)"
                                                    << ""
                                                    << "abac a";
        QTest::newRow("captures across choices") << "(a|ab)(c|bcd)(d*)"
                                                 << ""
                                                 << "abcd abd";
        QTest::newRow("lookbehind captures") << "(?<=(\\d+)(\\d+))$"
                                             << ""
                                             << "1053";
        QTest::newRow("loop resets captures") << "(?:(a)|b)+"
                                              << ""
                                              << "ab ba";
        QTest::newRow("empty loop") << "(a*)+b"
                                    << ""
                                    << "aab b";
        QTest::newRow("lookaround numbers") << "(?<=id=)\\d+(?=\\n)"
                                            << ""
                                            << "id=12\nid=3x\nxid=45\n id=6";

        // A leading lookbehind for a literal: starts right after its occurrences.
        QTest::newRow("overlapping literal behind") << "(?<=aa)b"
                                                    << ""
                                                    << "aaab aab ab b aaaaaaaaaaab";
        QTest::newRow("literal behind, empty rest") << "(?<=ab)x*"
                                                    << ""
                                                    << "abab xab abx ab";
        QTest::newRow("literal behind at the end") << "(?<=end)"
                                                   << ""
                                                   << "the end";
        QTest::newRow("pair behind, u") << "(?<=😀)a"
                                        << "u" << QString::fromUtf8("😀a a😀a 😀");
        QTest::newRow("literal behind, i") << "(?<=id=)\\d"
                                           << "i"
                                           << "ID=1 id=2 iD=3";
        QTest::newRow("literal behind in a group") << "(?:(?<=x-)y)+"
                                                   << ""
                                                   << "x-yy x-y -y";

        // Empty matches at every position.
        QTest::newRow("empty matches") << "\\w*"
                                       << ""
                                       << "ab  cd";
        QTest::newRow("word boundaries") << "\\b"
                                         << "u" << QString::fromUtf8("a 😀b");
    }

    void everyStartAgrees()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(QString, input);
        const Case c{pattern, flags, input};
        // Modifier groups are newer than the node version the tests run with:
        // there the linear matcher is the reference.
        const bool nodeReadsIt = !pattern.contains(QLatin1String("(?i:"));
        const QJsonArray backtracking = searchFromEveryStart(c, dexaro::RegexMatcher::backtracking);
        const dexaro::EcmaRegex regex = dexaro::EcmaRegex::compile(pattern, regex_test::parseFlags(flags));
        if (regex.hasLinearMatcher())
            QCOMPARE(compact(backtracking), compact(searchFromEveryStart(c, dexaro::RegexMatcher::linear)));
        if (!nodeReadsIt)
            return;
        if (!regex_test::nodeAvailable())
            QSKIP("node is not installed");
        QCOMPARE(compact(backtracking), compact(nodeFromEveryStart(c)));
    }

    // A search the shortcuts finish within a few steps never reaches the
    // matchers' periodic look at the stop flag; one raised (or a deadline
    // passed) before the search must stop it all the same.
    void raisedStopFlagStops_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("deadlinePassed");
        QTest::newRow("leading run, raised") << "a+b" << false;
        QTest::newRow("leading run, deadline") << "a+b" << true;
        QTest::newRow("word start") << "\\ba\\b" << false;
        QTest::newRow("literal behind") << "(?<=id=)a" << false;
        QTest::newRow("plain character") << "a" << false;
    }

    void raisedStopFlagStops()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, deadlinePassed);
        const dexaro::EcmaRegex regex = dexaro::EcmaRegex::compile(pattern, {});
        const QString text(1000, QLatin1Char('a'));
        dexaro::RegexStopFlag stop(deadlinePassed ? QDeadlineTimer(0)
                                                  : QDeadlineTimer(QDeadlineTimer::Forever));
        if (!deadlinePassed)
            stop.request();
        for (const dexaro::RegexMatcher matcher :
             {dexaro::RegexMatcher::automatic, dexaro::RegexMatcher::backtracking,
              dexaro::RegexMatcher::linear})
            QVERIFY_THROWS_EXCEPTION(dexaro::RegexStopped, regex.exec(text, 0, &stop, matcher));
    }
};

QTEST_GUILESS_MAIN(TestRegexSearchShortcuts)
#include "tst_regex_search_shortcuts.moc"
