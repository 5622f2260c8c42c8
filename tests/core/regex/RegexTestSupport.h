#pragma once

// Helpers shared by the regex engine tests: listing every match the way
// JavaScript's String.prototype.matchAll does, and asking node for its answer.

#include "core/regex/EcmaRegex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace regex_test {

struct Case
{
    QString pattern;
    QString flags; // any of "imsuv"
    QString input;
};

inline dexaro::EcmaRegex::Flags parseFlags(const QString &letters)
{
    dexaro::EcmaRegex::Flags flags;
    flags.ignoreCase = letters.contains(QLatin1Char('i'));
    flags.multiline = letters.contains(QLatin1Char('m'));
    flags.dotAll = letters.contains(QLatin1Char('s'));
    flags.unicode = letters.contains(QLatin1Char('u'));
    flags.unicodeSets = letters.contains(QLatin1Char('v'));
    return flags;
}

// Every match as [start, end, group spans...] with null for unset groups,
// or {"e": message} for a rejected pattern: the same shape node produces.
// `matcher` picks the matcher that runs (automatic as in the product).
inline QJsonValue engineResult(const Case &c, int limit = 200,
                               dexaro::RegexMatcher matcher = dexaro::RegexMatcher::automatic)
{
    try {
        const dexaro::EcmaRegex regex = dexaro::EcmaRegex::compile(c.pattern, parseFlags(c.flags));
        const dexaro::RegexStopFlag stop(QDeadlineTimer(5000)); // a runaway case fails instead of hanging
        QJsonArray matches;
        qsizetype pos = 0;
        while (pos <= c.input.size() && matches.size() < limit) {
            const auto match = regex.exec(c.input, pos, &stop, matcher);
            if (!match)
                break;
            QJsonArray entry;
            for (const dexaro::RegexSpan &span : match->spans) {
                if (span.matched())
                    entry.append(QJsonArray{qint64(span.start), qint64(span.end)});
                else
                    entry.append(QJsonValue::Null);
            }
            matches.append(entry);
            pos = match->end() == match->start() ? regex.advance(c.input, match->end()) : match->end();
        }
        return QJsonObject{{QStringLiteral("m"), matches}};
    } catch (const dexaro::RegexSyntaxError &error) {
        return QJsonObject{{QStringLiteral("e"), error.message()}};
    } catch (const dexaro::RegexStopped &) {
        return QJsonObject{{QStringLiteral("stopped"), true}};
    }
}

inline bool nodeAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty();
}

// One node process for the whole batch.
inline QJsonArray nodeResults(const QList<Case> &cases, int limit = 200)
{
    static const char script[] = R"JS(
const cases = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const limit = Number(process.argv[1]);
const out = cases.map(([pattern, flags, input]) => {
  let re;
  try { re = new RegExp(pattern, flags + 'dg'); } catch (e) { return { e: e.message.split('/' + pattern + '/dg').join('/' + pattern + '/') }; }
  const m = [];
  for (const r of input.matchAll(re)) {
    m.push(r.indices.map(x => x === undefined ? null : x));
    if (m.length >= limit) break;
  }
  return { m };
});
process.stdout.write(JSON.stringify(out));
)JS";
    QJsonArray input;
    for (const Case &c : cases)
        input.append(QJsonArray{c.pattern, c.flags, c.input});
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral("-e"), QString::fromUtf8(script), QString::number(limit)});
    node.waitForStarted();
    node.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    node.closeWriteChannel();
    node.waitForFinished(60000);
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

} // namespace regex_test
