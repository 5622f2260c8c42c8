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

struct Subject
{
    const char *name;
    QString pattern;
    QString flags;
};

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

EcmaRegex::Flags toFlags(const QString &letters)
{
    EcmaRegex::Flags flags;
    flags.ignoreCase = letters.contains(QLatin1Char('i'));
    flags.multiline = letters.contains(QLatin1Char('m'));
    flags.unicode = letters.contains(QLatin1Char('u'));
    return flags;
}

// Milliseconds for listing every match, the best of three runs, and the count.
std::pair<double, int> timeEngine(const Subject &subject, const QString &text)
{
    const EcmaRegex regex = EcmaRegex::compile(subject.pattern, toFlags(subject.flags));
    double best = 1e18;
    int count = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        count = 0;
        qsizetype pos = 0;
        while (pos <= text.size()) {
            const auto match = regex.exec(text, pos);
            if (!match)
                break;
            ++count;
            pos = match->end() == match->start() ? regex.advance(text, match->end()) : match->end();
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return {best, count};
}

QJsonArray timeNode(const QList<Subject> &subjects, const QString &textFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return {};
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
    file.flush();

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
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        const auto [ms, count] = timeEngine(subjects[i], text);
        const QJsonArray reference = node.at(i).toArray();
        if (reference.isEmpty()) {
            std::printf("%-24s %10.1f %10s %8s %8d\n", subjects[i].name, ms, "-", "-", count);
        } else {
            const double nodeMs = reference.at(0).toDouble();
            const bool same = reference.at(1).toInt() == count;
            std::printf("%-24s %10.1f %10.1f %7.2fx %8d%s\n", subjects[i].name, ms, nodeMs,
                        ms / std::max(nodeMs, 0.01), count, same ? "" : "  (match count differs from node!)");
        }
    }

    RegexRequest heavy;
    heavy.pattern = QStringLiteral("(a+)+$");
    heavy.input = QString(30, QLatin1Char('a')) + QLatin1Char('b');
    QElapsedTimer timer;
    timer.start();
    const RegexOutcome outcome = RegexEngine::runWithTimeout(heavy).result.result();
    std::printf("\n(a+)+$ on 30 a's and b: %s after %.3f s (limit 1.05 s)\n",
                outcome.timedOut ? "stopped" : "finished", timer.nsecsElapsed() / 1e9);
    return 0;
}
