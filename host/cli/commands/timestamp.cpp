// dexaro-cli timestamp: reads a Unix timestamp, or turns a date into one.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/timestamp/DatePattern.h"
#include "core/timestamp/TimestampTools.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

namespace dexaro::cli {
namespace {

// Shows what a Unix timestamp means, or with --date turns an ISO 8601 date-time into seconds and
// milliseconds. Arguments that look like negative numbers are set aside before option parsing and
// rejoin the positional values afterwards. Both directions print their answer as labelled rows
// through writeRow.
void writeRow(const QString &label, const QString &value)
{
    // The width -16 pads the label on the right: "Seconds" has 7 characters and gets 9 spaces, so
    // the values line up. A label longer than 16 would push its value out of the column.
    CliContext::writeLine(QStringLiteral("%1%2").arg(label, -16).arg(value));
}

int run(CliContext &context)
{
    // "-1" is a timestamp, not an option: keep negative numbers away from the option parser.
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9.]"));
    QStringList arguments;
    QStringList negatives;
    // "-1" and "-.5" match and are held back; "--date" and "-h" do not, because their second
    // character is neither a digit nor a dot.
    for (const QString &argument : context.arguments())
        (negativeNumber.match(argument).hasMatch() ? negatives : arguments).append(argument);
    // A second context carries the filtered list. Parsing and the exit code must both go through
    // it, since the original context still contains the negative numbers.
    CliContext options(context.command(), arguments);

    QCommandLineParser parser;
    const QCommandLineOption date(
        QStringLiteral("date"),
        QStringLiteral("Convert this date-time to a timestamp instead, e.g. 2023-11-14T22:13:20Z "
                       "(without an offset it is local time)."),
        QStringLiteral("ISO-8601"));
    parser.addOption(date);
    parser.addPositionalArgument(
        QStringLiteral("VALUE"),
        QStringLiteral("Unix timestamp in seconds, or in milliseconds with 12 digits or more."));
    if (!options.parse(parser,
                       QStringLiteral("Shows a Unix timestamp in UTC, local time and relative to now.")))
        return options.exitCode();

    if (parser.isSet(date)) {
        // A local time the clocks skip gets its own message, naming the time it becomes.
        const QDateTime moment = TimestampTools::fromIso8601(parser.value(date));
        // Checked before the first row, so a date that cannot be read produces no partial output.
        if (!moment.isValid())
            throw ToolException(
                QStringLiteral(
                    "--date: \"%1\" is not an ISO 8601 date-time, for example 2023-11-14T22:13:20Z.")
                    .arg(parser.value(date)));
        writeRow(QStringLiteral("Seconds"), QString::number(TimestampTools::seconds(moment)));
        writeRow(QStringLiteral("Milliseconds"), QString::number(TimestampTools::milliseconds(moment)));
        writeRow(QStringLiteral("UTC (ISO 8601)"), TimestampTools::iso8601(moment));
        return 0;
    }

    // The held-back numbers count as values too: "5 -1" makes two and is refused, as is an empty
    // command line, while "-1" alone passes.
    const QStringList values = parser.positionalArguments() + negatives;
    if (values.size() != 1)
        throw ToolException(
            QStringLiteral("Give one timestamp, for example: dexaro-cli timestamp 1700000000"));
    const TimestampResult result = TimestampTools::parse(values.first());
    // The unit is printed first because it was inferred from the value: by the rule in the help
    // text, 1700000000 with 10 digits is seconds and 1700000000000 with 13 is milliseconds.
    writeRow(QStringLiteral("Read as"),
             result.milliseconds ? QStringLiteral("milliseconds") : QStringLiteral("seconds"));
    writeRow(QStringLiteral("UTC (ISO 8601)"), TimestampTools::iso8601(result.utc));
    writeRow(QStringLiteral("Local"),
             datePattern::format(result.utc.toLocalTime(), QStringLiteral("EEEE, d MMMM y, HH:mm:ss")));
    writeRow(QStringLiteral("Relative"), TimestampTools::relative(result.utc));
    return 0;
}

const CliRegistration registration({QStringLiteral("timestamp"),
                                    QStringLiteral("Convert Unix timestamps to dates and back"), run});

} // namespace
} // namespace dexaro::cli
