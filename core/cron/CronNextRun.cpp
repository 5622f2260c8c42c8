/*
 * Finds the moments at which a schedule fires. nextRun walks forward day by day, skips days that
 * matchesDay rejects, and tries the selected hours, minutes and seconds in ascending order, so the
 * first candidate that holds is the earliest. That relies on the sorted value lists. nextRuns
 * repeats the search from each result. Times stay in the kind of zone the caller passed in.
 */
#include "core/cron/CronSchedule.h"

#include <QTimeZone>

namespace dexaro {
namespace {

// A wall-clock time on `date` in the same kind of zone as `like`. Local times
// that fall into a daylight-saving gap come back shifted (never invalid).
QDateTime inZoneOf(const QDateTime &like, QDate date, QTime time)
{
    switch (like.timeSpec()) {
    case Qt::UTC:
        return QDateTime(date, time, Qt::UTC);
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone:
        return QDateTime(date, time, like.timeZone());
    case Qt::LocalTime:
        break;
    }
    return QDateTime(date, time, Qt::LocalTime);
}

// Starts from an instant rather than a wall-clock time, so adding a second stays correct across a
// clock change.
QDateTime fromMSecsInZoneOf(const QDateTime &like, qint64 msecs)
{
    switch (like.timeSpec()) {
    case Qt::UTC:
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    case Qt::OffsetFromUTC:
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone:
        return QDateTime::fromMSecsSinceEpoch(msecs, like.timeZone());
    case Qt::LocalTime:
        break;
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
}

// The % operator keeps the sign of the dividend, so times before 1970 need the correction: -1500
// leaves -500, which becomes 500, and the result is -2000 rather than -1000.
qint64 floorToSecond(qint64 msecs)
{
    const qint64 remainder = msecs % 1000;
    return msecs - (remainder < 0 ? remainder + 1000 : remainder);
}

} // namespace

bool CronSchedule::matchesDay(QDate date) const
{
    if (!date.isValid() || !(*this)[CronField::month].contains(date.month()))
        return false;
    const CronFieldValue &dayOfMonth = (*this)[CronField::dayOfMonth];
    const CronFieldValue &dayOfWeek = (*this)[CronField::dayOfWeek];
    const bool dayMatches = dayOfMonth.contains(date.day());
    const bool weekdayMatches = dayOfWeek.contains(date.dayOfWeek() % 7); // Qt counts Monday 1 … Sunday 7
    // With both day fields restricted, either one is enough: "0 0 13 * 5" fires on each 13th and
    // on each Friday. Otherwise the unrestricted field contains every day, and the && below leaves
    // the decision to the other.
    if (!dayOfMonth.any() && !dayOfWeek.any())
        return dayMatches || weekdayMatches;
    return dayMatches && weekdayMatches;
}

std::optional<QDateTime> CronSchedule::nextRun(const QDateTime &after) const
{
    if (!after.isValid())
        return std::nullopt;
    // The search begins at the next whole second, so a run exactly at `after` is not returned:
    // both 10:00:00.000 and 10:00:00.500 start it at 10:00:01.
    const QDateTime earliest = fromMSecsInZoneOf(after, floorToSecond(after.toMSecsSinceEpoch()) + 1000);
    const QDate firstDay = earliest.date();
    const QTime firstTime = earliest.time();
    const QList<int> &hours = (*this)[CronField::hour].sorted();
    const QList<int> &minutes = (*this)[CronField::minute].sorted();
    const QList<int> &seconds = (*this)[CronField::second].sorted();

    // The limit ends the search for schedules that can never fire, such as 30 February.
    for (int offset = 0; offset < searchDayLimit; ++offset) {
        const QDate day = firstDay.addDays(offset);
        if (!matchesDay(day))
            continue;
        const bool first = offset == 0;
        // Lower bounds apply only while all larger units equal the start. From 10:30:15, hour 9 is
        // skipped, hour 10 starts at minute 30 and minute 30 at second 15, while hour 11 is open
        // in full.
        for (int hour : hours) {
            if (first && hour < firstTime.hour())
                continue;
            const bool firstHour = first && hour == firstTime.hour();
            for (int minute : minutes) {
                if (firstHour && minute < firstTime.minute())
                    continue;
                const bool firstMinute = firstHour && minute == firstTime.minute();
                for (int second : seconds) {
                    if (firstMinute && second < firstTime.second())
                        continue;
                    const QDateTime candidate = inZoneOf(after, day, QTime(hour, minute, second));
                    // A local time skipped by a daylight-saving jump comes back moved.
                    if (!candidate.isValid() || candidate.time().hour() != hour ||
                        candidate.time().minute() != minute)
                        continue;
                    // When clocks go back, a wall-clock time occurs twice, and the candidate may
                    // stand for the earlier pass, before `after`.
                    if (candidate > after)
                        return candidate;
                }
            }
        }
    }
    return std::nullopt;
}

// Each run is strictly later than the one before, so the list ascends without repeats. It is
// shorter than `count` when the search finds no more, and empty for a count of zero or less.
QList<QDateTime> CronSchedule::nextRuns(const QDateTime &start, int count) const
{
    QList<QDateTime> runs;
    QDateTime from = start;
    while (runs.size() < count) {
        const std::optional<QDateTime> run = nextRun(from);
        if (!run)
            break;
        runs.append(*run);
        from = *run;
    }
    return runs;
}

} // namespace dexaro
