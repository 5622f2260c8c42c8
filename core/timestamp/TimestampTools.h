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

    // Seconds since the epoch with the fraction dropped toward zero.
    static qint64 seconds(const QDateTime &moment) { return moment.toMSecsSinceEpoch() / 1000; }
    static qint64 milliseconds(const QDateTime &moment) { return moment.toMSecsSinceEpoch(); }
};

} // namespace dexaro
