// dexaro-cli regex [--flags imsuv] [--replace TEMPLATE] [--json] PATTERN [FILE]
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/regex_tools/RegexEngine.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dexaro::cli {
namespace {

// Runs a JavaScript regular expression over a text and prints the matches, the replaced text or a
// JSON object. The run function builds a RegexRequest, with parseFlags translating the flag
// letters, and passes it to RegexEngine::runWithTimeout. The RegexOutcome then goes to jsonOutcome
// or plainOutcome, or its replaced text is written as it is. Empty flags leave the defaults, and a
// repeated letter changes nothing.
RegexFlags parseFlags(const QString &letters)
{
    RegexFlags flags;
    for (const QChar letter : letters) {
        switch (letter.unicode()) {
        case 'i':
            flags.ignoreCase = true;
            break;
        case 'm':
            flags.multiline = true;
            break;
        case 's':
            flags.dotAll = true;
            break;
        case 'u':
            flags.unicode = true;
            break;
        case 'v':
            flags.unicodeSets = true;
            break;
        case 'g':
            break; // every match is listed anyway
        default:
            throw UsageError(QStringLiteral("Unknown flag \"%1\": use any of i, m, s, u and v.").arg(letter));
        }
    }
    // Checked after the loop so that the order of the letters doesn't matter: "uv" and "vu" are
    // both refused.
    if (flags.unicode && flags.unicodeSets)
        throw UsageError(QStringLiteral("The flags u and v cannot be combined."));
    return flags;
}

// Keeps a missing text apart from an empty one: no value becomes JSON null and an empty string
// stays "". A null value also keeps its key in the object, so readers of the JSON find the same
// keys each time.
QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

// Builds the --json form on one line; line breaks inside matched text are escaped by the JSON
// encoding. QJsonObject sorts its keys, so the order written here isn't the order printed.
QString jsonOutcome(const RegexOutcome &outcome)
{
    QJsonArray matches;
    for (const RegexMatchInfo &match : outcome.matches) {
        // Groups are listed by position, so index 0 holds what the plain listing calls $1. A group
        // without a value still takes its place as null, otherwise later groups would shift.
        QJsonArray groups;
        for (const std::optional<QString> &group : match.groups)
            groups.append(optionalText(group));
        matches.append(QJsonObject{{QStringLiteral("start"), qint64(match.start)},
                                   {QStringLiteral("end"), qint64(match.end)},
                                   {QStringLiteral("text"), match.text},
                                   {QStringLiteral("groups"), groups}});
    }
    const QJsonObject root{{QStringLiteral("matches"), matches},
                           {QStringLiteral("truncated"), outcome.truncated},
                           {QStringLiteral("matcher"),
                            outcome.linearUsed ? QStringLiteral("linear") : QStringLiteral("backtracking")},
                           {QStringLiteral("replaced"), optionalText(outcome.replaced)}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

// Writes a line for each match, with its offsets, a tab and the text, followed by an indented line
// per group. Without matches the result is empty.
QString plainOutcome(const RegexOutcome &outcome)
{
    QString text;
    for (const RegexMatchInfo &match : outcome.matches) {
        // The matched text is filled in last, so a %1 or %2 inside it isn't taken for a
        // placeholder. The group lines below follow the same order.
        text += QStringLiteral("%1-%2\t%3\n").arg(match.start).arg(match.end).arg(match.text);
        for (qsizetype i = 0; i < match.groups.size(); ++i)
            text += QStringLiteral("  $%1: %2\n")
                        .arg(i + 1)
                        .arg(match.groups[i].value_or(QStringLiteral("(no match)")));
    }
    return text;
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption flags(
        QStringList{QStringLiteral("f"), QStringLiteral("flags")},
        QStringLiteral("Flags: i (ignore case), m (multiline), s (dot matches newline), "
                       "u (Unicode), v (Unicode sets: u with set operations in classes)."),
        QStringLiteral("imsuv"));
    const QCommandLineOption replace(QStringList{QStringLiteral("r"), QStringLiteral("replace")},
                                     QStringLiteral("Print the text with every match replaced by TEMPLATE "
                                                    "($1, $<name>, $& and $$ are expanded)."),
                                     QStringLiteral("TEMPLATE"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print the result as one JSON object."));
    parser.addOptions({flags, replace, json});
    parser.addPositionalArgument(QStringLiteral("PATTERN"), QStringLiteral("JavaScript regular expression."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Text to search (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(
            parser, QStringLiteral("Lists the matches of a JavaScript regular expression with their groups "
                                   "(at most 5000), or replaces them.\nOffsets count UTF-16 units. Put "
                                   "-- before a pattern that starts with a dash.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2)
        throw UsageError(QStringLiteral("Give a pattern and at most one file. Run dexaro-cli regex --help."));

    RegexRequest request;
    request.pattern = positional.first();
    // --flags has no default, so without it this passes an empty string.
    request.flags = parseFlags(parser.value(flags));
    RegexEngine::compile(request.pattern, request.flags); // reject a bad pattern before reading any input
    // The value call yields an empty string when no file was given, where indexing would run past
    // the end of the list.
    request.input = CliContext::readText(positional.value(1));
    // Tests isSet and not the value, because an empty template is a valid request that deletes the
    // matches.
    if (parser.isSet(replace))
        request.replacement = parser.value(replace);

    const RegexOutcome outcome = RegexEngine::runWithTimeout(request).result.result();
    // Checked before any output, so a stopped run doesn't print a partial result.
    if (outcome.timedOut)
        throw ToolException(
            QStringLiteral("Stopped after 1 second because the pattern is backtracking heavily."));
    // JSON comes first because the object already carries the replaced text and the truncated
    // flag. In the plain listing the notice about truncation goes to standard error, so that
    // standard output holds only matches.
    if (parser.isSet(json)) {
        CliContext::writeLine(jsonOutcome(outcome));
    } else if (outcome.replaced) {
        CliContext::writeOut(*outcome.replaced);
    } else {
        CliContext::writeOut(plainOutcome(outcome));
        if (outcome.truncated)
            CliContext::writeError(QStringLiteral("Only the first 5,000 matches are listed."));
    }
    return 0;
}

const CliRegistration registration({QStringLiteral("regex"),
                                    QStringLiteral("List or replace regular-expression matches"), run});

} // namespace
} // namespace dexaro::cli
