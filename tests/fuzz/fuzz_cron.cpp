// Cron expressions: the first byte chooses five or six fields and the start
// zone, the rest is the expression. A valid schedule describes itself and its
// next runs follow one another, each on a day the schedule accepts.
#include "FuzzSupport.h"

#include "core/cron/CronSchedule.h"
#include "core/cron/CronTimeUntil.h"
#include "core/errors/ToolException.h"

#include <QTimeZone>

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool withSeconds = data[0] & 1;
    const QString expression = fuzz::utf8Text(data + 1, size - 1);

    CronSchedule::expand(expression, withSeconds);
    std::optional<CronSchedule> schedule;
    try {
        schedule = CronSchedule::parse(expression, withSeconds);
    } catch (const ToolException &) {
        return 0;
    }
    FUZZ_CHECK(schedule->withSeconds() == withSeconds, expression);
    FUZZ_CHECK(!schedule->describe().isEmpty(), expression);

    // UTC, a fixed offset, or a zone with daylight saving time.
    const QDateTime startUtc(QDate(2026, 3, 28), QTime(23, 59, 30), Qt::UTC);
    QDateTime start = startUtc;
    if (data[0] & 2)
        start = startUtc.toOffsetFromUtc(-(3 * 3600 + 1800));
    else if (data[0] & 4)
        start = startUtc.toTimeZone(QTimeZone("Europe/Berlin"));

    const QList<QDateTime> runs = schedule->nextRuns(start, 3);
    QDateTime previous = start;
    for (const QDateTime &run : runs) {
        const QString where = expression + QStringLiteral(" → ") + run.toString(Qt::ISODateWithMs);
        FUZZ_CHECK(run > previous, where);
        FUZZ_CHECK(schedule->matchesDay(run.date()), where);
        if (!withSeconds)
            FUZZ_CHECK(run.time().second() == 0, where);
        cronTimeUntil(run, start);
        previous = run;
    }
    return 0;
}
