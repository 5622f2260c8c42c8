#include "core/timestamp/TimestampTools.h"

#include "core/errors/ToolException.h"

#include <cmath>
#include <cstdlib>

namespace dexaro {
namespace {

struct CivilDate
{
    qint64 year;
    int month;
    int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date with a year 0
// (H. Hinnant's civil_from_days).
CivilDate civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

qint64 floorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

qint64 roundHalfAway(double value)
{
    return qint64(std::round(value));
}

} // namespace

TimestampResult TimestampTools::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw ToolException(QStringLiteral("Enter a numeric Unix timestamp."));

    int digits = 0;
    for (QChar c : trimmed)
        digits += c >= u'0' && c <= u'9' ? 1 : 0;
    const bool milliseconds = digits >= 12;
    const double seconds = milliseconds ? number / 1000.0 : number;
    if (std::abs(seconds) > double(largestSeconds))
        throw ToolException(QStringLiteral("Timestamp is out of the supported range."));

    // Milliseconds are rounded directly so that dividing and multiplying by 1000
    // cannot introduce an error of its own.
    const qint64 msecs = milliseconds ? roundHalfAway(number) : roundHalfAway(number * 1000.0);
    return {QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC), milliseconds};
}

QString TimestampTools::iso8601(const QDateTime &moment)
{
    const qint64 msecs = moment.toMSecsSinceEpoch();
    const qint64 days = floorDiv(msecs, 86400000);
    const qint64 msOfDay = msecs - days * 86400000;
    const CivilDate date = civilFromDays(days);
    const QString year = date.year < 0 ? QStringLiteral("-%1").arg(-date.year, 4, 10, QLatin1Char('0'))
                                       : QStringLiteral("%1").arg(date.year, 4, 10, QLatin1Char('0'));
    const auto pad = [](qint64 value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    return year + u'-' + pad(date.month, 2) + u'-' + pad(date.day, 2) + u'T' + pad(msOfDay / 3600000, 2) +
           u':' + pad(msOfDay / 60000 % 60, 2) + u':' + pad(msOfDay / 1000 % 60, 2) + u'.' +
           pad(msOfDay % 1000, 3) + u'Z';
}

QString TimestampTools::relative(const QDateTime &moment, const QDateTime &now)
{
    const qint64 differenceMs = moment.toMSecsSinceEpoch() - now.toMSecsSinceEpoch();
    const qint64 absolute = std::llabs(differenceMs / 1000);
    if (absolute <= 44)
        return QStringLiteral("just now");

    struct Unit
    {
        qint64 below; // first A that no longer uses this unit
        qint64 length;
        qint64 most;
        const char16_t *name;
    };
    static constexpr Unit units[] = {
        {3600, 60, 59, u"minute"},         {86400, 3600, 23, u"hour"}, {2592000, 86400, 29, u"day"},
        {31536000, 2592000, 11, u"month"}, {0, 31536000, 0, u"year"},
    };
    for (const Unit &unit : units) {
        if (unit.below != 0 && absolute >= unit.below)
            continue;
        qint64 count = roundHalfAway(double(absolute) / double(unit.length));
        if (unit.most != 0)
            count = qBound<qint64>(1, count, unit.most);
        const QString text = QStringLiteral("%1 %2%3")
                                 .arg(count)
                                 .arg(QString::fromUtf16(unit.name))
                                 .arg(count == 1 ? QString() : QStringLiteral("s"));
        return differenceMs < 0 ? text + QStringLiteral(" ago") : QStringLiteral("in ") + text;
    }
    return QString();
}

bool TimestampTools::isSkippedLocally(QDate date, QTime time)
{
    // Qt gives no valid local date-time for a wall-clock time in a gap.
    return date.isValid() && time.isValid() && !QDateTime(date, time, Qt::LocalTime).isValid();
}

QDateTime TimestampTools::localDateTime(QDate date, QTime time)
{
    if (!isSkippedLocally(date, time))
        return QDateTime(date, time, Qt::LocalTime);
    // Read the wall-clock time with the offset in force before the gap (a day
    // earlier lies before any change of this day): the moment it gives shows
    // the time moved forward by the gap.
    const QDateTime wall(date, time, Qt::UTC);
    const int offsetBefore = wall.addDays(-1).toLocalTime().offsetFromUtc();
    return wall.addSecs(-offsetBefore).toLocalTime();
}

QDateTime TimestampTools::fromIso8601(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment;
    // Without an offset it is local time; the same fields read as UTC tell
    // whether the text was well formed and only the local clock lacks it.
    const QDateTime fields = QDateTime::fromString(trimmed + u'Z', Qt::ISODateWithMs);
    if (!fields.isValid() || !isSkippedLocally(fields.date(), fields.time()))
        return QDateTime();
    const QDateTime moved = localDateTime(fields.date(), fields.time());
    throw ToolException(
        QStringLiteral("The local time %1 does not exist: the clocks skip it. Did you mean %2?")
            .arg(trimmed, moved.toString(Qt::ISODate)));
}

} // namespace dexaro
