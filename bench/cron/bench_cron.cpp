// What one redraw of the cron page costs: parse, describe and ten next runs,
// on the UI thread, for ordinary schedules and for the worst case (a schedule
// that never runs, so the full 10980-day search). Local time in New York,
// so every candidate goes through the time-zone conversion.
//   bench_cron [REPEATS]   (default 200)
#include "core/cron/CronSchedule.h"
#include "core/timestamp/DatePattern.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

using namespace dexaro;

int main(int argc, char **argv)
{
    qputenv("TZ", "America/New_York");
    tzset();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const QDateTime start(QDate(2026, 12, 15), QTime(10, 0, 0, 500), Qt::LocalTime);
    const struct
    {
        const char *expression;
        bool withSeconds;
    } cases[] = {
        {"0 9 * * 1-5", false}, {"*/5 * * * *", false}, {"* * * * * *", true},    {"0 0 29 2 *", false},
        {"0 0 13 * 5", false},  {"0 0 30 2 *", false},  {"59 23 31 12 *", false}, {"30 2 * * *", false},
    };
    std::printf("%-18s %12s %8s\n", "expression", "ms/redraw", "runs");
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        qsizetype runs = 0;
        for (int i = 0; i < repeats; ++i) {
            const CronSchedule schedule =
                CronSchedule::parse(QString::fromLatin1(c.expression), c.withSeconds);
            (void)schedule.describe();
            const QList<QDateTime> found = schedule.nextRuns(start);
            for (const QDateTime &run : found)
                (void)datePattern::format(run, QStringLiteral("EEE, d MMM yyyy  HH:mm"));
            runs = found.size();
        }
        std::printf("%-18s %12.3f %8lld\n", c.expression, double(timer.nsecsElapsed()) / 1e6 / repeats,
                    static_cast<long long>(runs));
    }
    return 0;
}
