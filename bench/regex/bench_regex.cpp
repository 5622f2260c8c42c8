// Times typical patterns over 1 MB of text in our engine and, when node is
// installed, in JavaScript's own RegExp on the same text, and prints the ratio.
// Also checks that a catastrophically backtracking run is stopped on time.
#include "core/regex_tools/RegexEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

using namespace dexaro;

namespace {

// One row of the comparison. The flags are JavaScript letters: toFlags() turns them into engine
// flags, while timeNode() passes them on with a "g" added.
struct Subject
{
    const char *name;
    QString pattern;
    QString flags;
};

// The fixed seed yields the same text on each run, so timings and match counts can be compared
// between runs. Size is counted in UTF-16 units and checked between lines, so the text ends with a
// whole line, slightly past the million.
QString makeText()
{
    static const QStringList words = {"alpha",   "beta",   "gamma",  "delta",   "error", "warning",
                                      "request", "user",   "server", "timeout", "value", "Zürich",
                                      "naïve",   "return", "while",  "const"};
    QRandomGenerator random(42);
    QString text;
    int line = 0;
    while (text.size() < 1'000'000) {
        text += QStringLiteral("2024-05-%1 12:%2:%3 [%4] ")
                    .arg(1 + line % 28, 2, 10, QLatin1Char('0'))
                    .arg(line % 60, 2, 10, QLatin1Char('0'))
                    .arg((line * 7) % 60, 2, 10, QLatin1Char('0'))
                    .arg(line % 5 == 0 ? QStringLiteral("ERROR") : QStringLiteral("INFO"));
        const int count = 6 + int(random.bounded(10));
        for (int i = 0; i < count; ++i) {
            text += words.at(int(random.bounded(words.size())));
            text += random.bounded(8) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        if (line % 3 == 0)
            text += QStringLiteral("contact %1.%2@example.org ").arg(words.at(line % 16)).arg(line);
        text += QStringLiteral("id=%1\n").arg(random.bounded(100000));
        ++line;
    }
    return text;
}

// Letters other than these four are ignored without notice. "g" is not needed, as timeEngine()
// walks through the matches itself.
EcmaRegex::Flags toFlags(const QString &letters)
{
    EcmaRegex::Flags flags;
    flags.ignoreCase = letters.contains(QLatin1Char('i'));
    flags.multiline = letters.contains(QLatin1Char('m'));
    flags.unicode = letters.contains(QLatin1Char('u'));
    flags.unicodeSets = letters.contains(QLatin1Char('v'));
    return flags;
}

struct Timing
{
    double ms = 1e18; // listing every match, the best of three runs
    // Reset in each round, so it is the count of one pass over the text, not the sum of three.
    int count = 0;
    int linear = 0; // searches the linear matcher answered
};

// Compiles once, outside the timed part, as the node script does with its RegExp, so both sides
// time the search alone.
Timing timeEngine(const Subject &subject, const QString &text)
{
    const EcmaRegex regex = EcmaRegex::compile(subject.pattern, toFlags(subject.flags));
    Timing timing;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        timing.count = 0;
        timing.linear = 0;
        qsizetype pos = 0;
        // The end of the text is a valid start too, because an empty match can lie there: a* on
        // "bbb" matches at 0, 1, 2 and 3.
        while (pos <= text.size()) {
            RegexMatcher used = RegexMatcher::backtracking;
            const auto match = regex.exec(text, pos, nullptr, RegexMatcher::automatic, &used);
            // Counts searches rather than matches, so the last one, which finds nothing, is
            // included: ten non-empty matches, all answered by the linear matcher, give 11.
            timing.linear += used == RegexMatcher::linear ? 1 : 0;
            if (!match)
                break;
            ++timing.count;
            // After an empty match the position has to move on, or the same match would be found
            // again without end. A non-empty match is followed by a search from its own end.
            pos = match->end() == match->start() ? regex.advance(text, match->end()) : match->end();
        }
        // Keeps the fastest round, since other load on the machine can only add time.
        timing.ms = std::min(timing.ms, timer.nsecsElapsed() / 1e6);
    }
    return timing;
}

// 1 MB of words in Latin, Greek, Cyrillic, Han, Arabic and emoji.
QString makeMixedScriptText()
{
    // The words differ in what \p{L}+ finds: "x-y" gives two matches, "42" and the emoji none. The
    // mathematical letters take two UTF-16 units each, so they count as letters only when
    // surrogate pairs are read as one character. The Hindi word ends in a vowel sign that is a
    // mark, not a letter, so its match stops before it.
    static const QStringList words = {
        QStringLiteral("alpha"),     QString::fromUtf8("Zürich"),   QString::fromUtf8("αλφάβητο"),
        QString::fromUtf8("Привет"), QString::fromUtf8("漢字かな"), QString::fromUtf8("مرحبا"),
        QString::fromUtf8("😀👍"),     QStringLiteral("42"),          QString::fromUtf8("𝒜𝒷𝒸"),
        QString::fromUtf8("ऋषि"),    QStringLiteral("x-y"),         QString::fromUtf8("한국어")};
    QRandomGenerator random(7);
    QString text;
    while (text.size() < 1'000'000) {
        text += words.at(int(random.bounded(words.size())));
        text += random.bounded(10) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    return text;
}

// The reference is node's pair of milliseconds and match count, or empty when there is no answer
// from node, which prints dashes. A ratio above 1 means the engine is slower: 30 ms against 20 ms
// prints 1.50x. Different counts are flagged, because the times then stand for different work.
void printRow(const char *name, const Timing &engine, const QJsonArray &reference)
{
    const QString linear =
        engine.linear ? QStringLiteral("  (linear matcher: %1 searches)").arg(engine.linear) : QString();
    if (reference.isEmpty()) {
        std::printf("%-24s %10.1f %10s %8s %8d%s\n", name, engine.ms, "-", "-", engine.count,
                    qPrintable(linear));
        return;
    }
    const double nodeMs = reference.at(0).toDouble();
    const bool same = reference.at(1).toInt() == engine.count;
    // The lower bound of 0.01 ms avoids a division by zero.
    std::printf("%-24s %10.1f %10.1f %7.2fx %8d%s%s\n", name, engine.ms, nodeMs,
                engine.ms / std::max(nodeMs, 0.01), engine.count,
                same ? "" : "  (match count differs from node!)", qPrintable(linear));
}

// Returns one pair of best time and count per subject, in the order given, because the caller
// matches them by index. The array is empty if node is not on the path.
QJsonArray timeNode(const QList<Subject> &subjects, const QString &textFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return {};
    // With -e there is no script path in process.argv, so the text file is at index 1 and the
    // subjects at index 2. matchAll() throws without the "g" flag. The result is written once, at
    // the end, so a pattern that node rejects leaves all subjects without an answer.
    static const char script[] = R"JS(
const text = require('fs').readFileSync(process.argv[1], 'utf8');
const subjects = JSON.parse(process.argv[2]);
const out = subjects.map(([pattern, flags]) => {
  const re = new RegExp(pattern, flags + 'g');
  let best = Infinity, count = 0;
  for (let round = 0; round < 3; round++) {
    const t = process.hrtime.bigint();
    count = 0;
    for (const m of text.matchAll(re)) count++;
    best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e6);
  }
  return [best, count];
});
process.stdout.write(JSON.stringify(out));
)JS";
    QJsonArray list;
    for (const Subject &s : subjects)
        list.append(QJsonArray{s.pattern, s.flags});
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral("-e"), QString::fromUtf8(script), textFile,
                QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
    // One limit of two minutes covers all subjects together. A killed process has normally written
    // nothing yet, and empty output parses to an empty array, the same answer as without node.
    if (!node.waitForFinished(120000))
        node.kill();
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString text = makeText();
    QTemporaryFile file;
    file.open();
    file.write(text.toUtf8());
    // Node reads the file from another process, so buffered text has to be written out first. The
    // file is removed when the object is destroyed, so it must outlive the call to timeNode().
    file.flush();

    // The patterns are tied to the lines of makeText(). The log line pattern accepts ERROR but not
    // INFO, so it matches each fifth line, and it needs "m" for ^ and $ to work at line breaks.
    // The lookaround pattern finds the number that ends each line.
    const QList<Subject> subjects = {
        {"e-mail", QStringLiteral("[\\w.+-]+@[\\w-]+\\.[\\w.-]+"), QString()},
        {"log line",
         QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d:\\d\\d:\\d\\d) \\[(ERROR|WARN)\\] (.*)$"),
         QStringLiteral("m")},
        {"words", QStringLiteral("\\w+"), QString()},
        {"unicode words", QStringLiteral("\\p{L}+"), QStringLiteral("u")},
        {"keywords", QStringLiteral("\\b(?:return|while|const|error|timeout)\\b"), QString()},
        {"keywords, ignore case", QStringLiteral("\\b(?:return|while|const|error|timeout)\\b"),
         QStringLiteral("i")},
        {"backtracking .*", QStringLiteral("^.*\\berror\\b.*\\btimeout\\b.*$"), QStringLiteral("m")},
        {"repeated word", QStringLiteral("\\b(\\w+) \\1\\b"), QString()},
        {"lookaround", QStringLiteral("(?<=id=)\\d+(?=\\n)"), QString()},
    };

    const QJsonArray node = timeNode(subjects, file.fileName());
    std::printf("%-24s %10s %10s %8s %8s\n", "pattern (1 MB text)", "engine ms", "node ms", "ratio",
                "matches");
    // When node gave no answer, at() is out of range and yields an undefined value, which
    // toArray() turns into the empty array printRow() expects.
    for (qsizetype i = 0; i < subjects.size(); ++i)
        printRow(subjects[i].name, timeEngine(subjects[i], text), node.at(i).toArray());

    const QString mixed = makeMixedScriptText();
    QTemporaryFile mixedFile;
    mixedFile.open();
    mixedFile.write(mixed.toUtf8());
    mixedFile.flush();
    // The same pattern under both Unicode flags; \p{L} means the same set in each, so the two rows
    // should show equal counts.
    const QList<Subject> scripts = {
        {"\\p{L}+ u, mixed scripts", QStringLiteral("\\p{L}+"), QStringLiteral("u")},
        {"\\p{L}+ v, mixed scripts", QStringLiteral("\\p{L}+"), QStringLiteral("v")}};
    const QJsonArray nodeScripts = timeNode(scripts, mixedFile.fileName());
    for (qsizetype i = 0; i < scripts.size(); ++i)
        printRow(scripts[i].name, timeEngine(scripts[i], mixed), nodeScripts.at(i).toArray());

    // Everyday mistakes that backtrack exponentially, through the tester's
    // path (a worker with the time limit), on 100,000 characters.
    const QString as(99'999, QLatin1Char('a'));
    // Each input is exactly 100,000 units long and just misses a match: a final "b" or "!" spoils
    // the first three, and the last has 24 of the 25 a's it needs. A run of n a's can be split
    // among the rounds of (a+)+ in 2^(n-1) ways, 8 for four of them, and plain backtracking would
    // try them all.
    const QList<std::pair<QString, QString>> runaway = {
        {QStringLiteral("(a+)+$"), as + QLatin1Char('b')},
        {QStringLiteral("(a|aa)+$"), as + QLatin1Char('b')},
        {QStringLiteral("^(\\w+\\s?)*$"), QStringLiteral("word ").repeated(19'999) + QStringLiteral("word!")},
        {QStringLiteral("(.*a){25}"), QString(24, QLatin1Char('a')) + QString(99'976, QLatin1Char('b'))},
    };
    std::printf("\n%-24s %10s %s\n", "pattern (100,000 chars)", "ms", "answer");
    for (const auto &[pattern, input] : runaway) {
        RegexRequest request;
        request.pattern = pattern;
        request.input = input;
        QElapsedTimer timer;
        timer.start();
        // The clock covers the whole call, including the setup of the run, unlike timeEngine(),
        // which leaves out compiling.
        const RegexOutcome outcome = RegexEngine::runWithTimeout(request).result.result();
        const double ms = timer.nsecsElapsed() / 1e6;
        // The time limit is tested first, because an empty list of matches from a stopped run
        // would otherwise read as "no match".
        std::printf("%-24s %10.1f %s\n", qPrintable(pattern), ms,
                    outcome.timedOut            ? "stopped by the time limit"
                    : outcome.matches.isEmpty() ? "no match"
                                                : "match");
    }

    RegexRequest heavy;
    heavy.pattern = QStringLiteral("(a+)+\\1$"); // the back reference needs backtracking
    // Thirty a's are enough here: they can be split in 2^29 ways, over 500 million, and the final
    // "b" makes $ fail for each.
    heavy.input = QString(30, QLatin1Char('a')) + QLatin1Char('b');
    QElapsedTimer timer;
    timer.start();
    const RegexOutcome outcome = RegexEngine::runWithTimeout(heavy).result.result();
    // The limit in this message is plain text, not read from the engine, so it has to be changed
    // by hand along with the engine's limit.
    std::printf("\n(a+)+\\1$ on 30 a's and b: %s after %.3f s (limit 1.05 s)\n",
                outcome.timedOut ? "stopped" : "finished", timer.nsecsElapsed() / 1e9);
    return 0;
}
