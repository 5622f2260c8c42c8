#pragma once

#include "core/cron/CronFieldValue.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace dexaro {

// A validated cron schedule: five fields (minute to day of week) or six with
// seconds first. Immutable; built only by parse().
class CronSchedule
{
public:
    // How far ahead the next-run search looks: about thirty years of days.
    static constexpr int searchDayLimit = 10980;
    static constexpr int defaultRunCount = 10;

    // Throws ToolException with a message for the user when the text is not a
    // valid expression.
    static CronSchedule parse(const QString &expression, bool withSeconds);
    // The trimmed text, or the expansion of a macro such as "@daily" (with a
    // leading "0 " for the seconds when withSeconds is set).
    static QString expand(const QString &expression, bool withSeconds);
    // "@yearly", "@annually", … in the order they are offered.
    static QList<std::pair<QString, QString>> macros();

    bool withSeconds() const { return m_withSeconds; }
    const CronFieldValue &operator[](CronField field) const { return m_fields[std::size_t(field)]; }

    // One English sentence, e.g. "At 09:00, on Monday through Friday".
    QString describe() const;
    bool matchesDay(QDate date) const;
    // The first run strictly after `after`, in its time zone (local, UTC, offset
    // or named zone); none when nothing matches within searchDayLimit days.
    std::optional<QDateTime> nextRun(const QDateTime &after) const;
    // Up to `count` consecutive runs after `start`.
    QList<QDateTime> nextRuns(const QDateTime &start, int count = defaultRunCount) const;

private:
    CronSchedule() = default;

    std::array<CronFieldValue, 6> m_fields;
    bool m_withSeconds = false;
};

} // namespace dexaro
