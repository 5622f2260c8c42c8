#pragma once

#include <QDateTime>
#include <QString>

namespace dexaro {

// A moment read from a typed Unix timestamp.
struct TimestampResult
{
    QDateTime utc;             // always Qt::UTC
    bool milliseconds = false; // read as milliseconds (true) or seconds (false)
};

class TimestampTools
{
public:
    // 253402300799: the last second of 9999-12-31, UTC.
    static constexpr qint64 largestSeconds = 253402300799LL;

    // Reads seconds or milliseconds (12 digits or more); throws ToolException.
    static TimestampResult parse(const QString &text);
    // "2023-11-14T22:13:20.000Z": the moment in UTC, astronomical year numbering.
    static QString iso8601(const QDateTime &moment);
    // "just now", "in 5 minutes", "3 days ago", relative to `now`.
    static QString relative(const QDateTime &moment, const QDateTime &now);
    static QString relative(const QDateTime &moment)
    {
        return relative(moment, QDateTime::currentDateTime());
    }

    // The local date-time that shows `time` on `date`. A time the clocks skip
    // (the hour lost when daylight saving time starts) does not exist; as the
    // platform's own clock does, it moves forward by the length of the skip,
    // 02:30 becoming 03:30.
    static QDateTime localDateTime(QDate date, QTime time);
    // True when `time` on `date` is one the local clocks skip.
    static bool isSkippedLocally(QDate date, QTime time);
    // An ISO 8601 date-time, with its offset or "Z" as given and in local time
    // without one. An invalid QDateTime when the text is not such a date-time;
    // a ToolException naming the time it would become when it is a local time
    // the clocks skip.
    static QDateTime fromIso8601(const QString &text);

    // Seconds since the epoch with the fraction dropped toward zero.
    static qint64 seconds(const QDateTime &moment) { return moment.toMSecsSinceEpoch() / 1000; }
    static qint64 milliseconds(const QDateTime &moment) { return moment.toMSecsSinceEpoch(); }
};

} // namespace dexaro
