// dexaro-cli cron: checks a cron expression, describes it and lists its next runs.
#include "host/cli/CliCommand.h"

#include "core/cron/CronSchedule.h"
#include "core/cron/CronTimeUntil.h"
#include "core/errors/ToolException.h"
#include "core/timestamp/DatePattern.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Gives the moment after which runs are listed, already in the zone used for display. Empty text,
// which is what an absent --from yields, means now.
QDateTime startTime(const QString &from, bool utc)
{
    if (from.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        return utc ? now.toUTC() : now;
    }
    // Text with a Z or an offset such as +02:00 keeps that offset; text without one comes back as
    // local time, which the test for LocalTime below relies on.
    QDateTime start = QDateTime::fromString(from, Qt::ISODateWithMs);
    if (!start.isValid())
        throw UsageError(
            QStringLiteral("--from: \"%1\" is not an ISO 8601 date-time, for example 2026-03-08T09:30:00.")
                .arg(from));
    // setTimeSpec keeps the clock reading and changes the zone, while toUTC keeps the moment and
    // changes the reading. With --utc, 09:30 stays 09:30 UTC, but 09:30+02:00 becomes 07:30 UTC.
    if (start.timeSpec() == Qt::LocalTime && utc)
        start.setTimeSpec(Qt::UTC); // a time without an offset is read in the zone asked for
    return utc ? start.toUTC() : start.toLocalTime();
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("The expression has six fields, seconds first."));
    const QCommandLineOption next(QStringLiteral("next"),
                                  QStringLiteral("How many runs to list (0 to 1000, default 10)."),
                                  QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption from(
        QStringLiteral("from"),
        QStringLiteral("List runs after this time instead of now, e.g. 2026-03-08T09:30:00."),
        QStringLiteral("ISO-8601"));
    const QCommandLineOption utc(QStringLiteral("utc"), QStringLiteral("Compute and show run times in UTC."));
    parser.addOptions({seconds, next, from, utc});
    parser.addPositionalArgument(
        QStringLiteral("EXPR"),
        QStringLiteral("The cron expression (quote it), e.g. \"0 9 * * 1-5\" or @daily."));
    if (!context.parse(parser,
                       QStringLiteral("Checks a cron expression, describes it and lists its next runs.")))
        return context.exitCode();

    // Fields that arrive as separate words are joined again with spaces. Quoting is still advised,
    // since a shell may replace a bare * with file names.
    const QString expression = parser.positionalArguments().join(u' ');
    bool countOk = false;
    const int count = parser.value(next).toInt(&countOk);
    // Text that is no number, or one too large for an int, clears countOk and is refused like a
    // value out of range.
    if (!countOk || count < 0 || count > 1000)
        throw UsageError(
            QStringLiteral("--next: \"%1\" is not a number from 0 to 1000.").arg(parser.value(next)));
    const bool withSeconds = parser.isSet(seconds);
    const bool inUtc = parser.isSet(utc);
    // Fixed once and used both to find the runs and to tell how far off they are, so the two
    // agree.
    const QDateTime start = startTime(parser.value(from), inUtc);

    // Has to come before "Valid" is written, so that an expression parse refuses by throwing
    // leaves no such line.
    const CronSchedule schedule = CronSchedule::parse(expression, withSeconds);
    CliContext::writeLine(QStringLiteral("Valid"));
    CliContext::writeLine(schedule.describe());
    // --next 0 ends after the description, without a heading or the notice for an empty list.
    if (count == 0)
        return 0;

    const QList<QDateTime> runs = schedule.nextRuns(start, count);
    const QString zone = inUtc ? QStringLiteral("UTC") : start.timeZoneAbbreviation();
    CliContext::writeLine(QString());
    CliContext::writeLine(QStringLiteral("Next runs (%1):").arg(zone));
    // The count is above 0 here, so an empty list means that no run was found, not that none was
    // asked for.
    if (runs.isEmpty())
        CliContext::writeLine(
            QStringLiteral("This schedule never runs (no matching date in the next 30 years)."));
    // Five-field schedules run on whole minutes, so seconds are shown only for six fields.
    const QString pattern =
        withSeconds ? QStringLiteral("EEE, d MMM yyyy  HH:mm:ss") : QStringLiteral("EEE, d MMM yyyy  HH:mm");
    for (const QDateTime &runTime : runs)
        CliContext::writeLine(datePattern::format(runTime, pattern) + QStringLiteral("   ") +
                              cronTimeUntil(runTime, start));
    return 0;
}

const CliRegistration registration({QStringLiteral("cron"),
                                    QStringLiteral("Check, describe and schedule a cron expression"), run});

} // namespace
} // namespace dexaro::cli
