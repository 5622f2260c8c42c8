#include "core/cron/CronTimeUntil.h"

namespace dexaro {

QString cronTimeUntil(const QDateTime &run, const QDateTime &now)
{
    // Runs always lie after now; a negative difference (clock moved) reads as 0 s.
    const qint64 seconds = qMax<qint64>(0, now.msecsTo(run) / 1000);
    if (seconds < 60)
        return QStringLiteral("in %1 s").arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("in %1 min").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours > 47)
        return QStringLiteral("in %1 days").arg(hours / 24);
    return QStringLiteral("in %1 h %2 min").arg(hours).arg(minutes % 60);
}

} // namespace dexaro
