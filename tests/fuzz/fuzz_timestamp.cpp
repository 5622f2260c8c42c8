// Timestamp parsing. The input is a typed timestamp; a parsed moment prints as
// Qt prints it, reads back from its own seconds, and formats with the date
// patterns the tools show (years before 1 included).
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/timestamp/DatePattern.h"
#include "core/timestamp/TimestampTools.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::utf8Text(data, size);
    const QDateTime now(QDate(2026, 6, 1), QTime(8, 30), Qt::UTC);

    TimestampResult result;
    try {
        result = TimestampTools::parse(text);
    } catch (const ToolException &) {
        return 0;
    }
    FUZZ_CHECK(result.utc.isValid() && result.utc.timeSpec() == Qt::UTC, text);
    const qint64 seconds = TimestampTools::seconds(result.utc);
    FUZZ_CHECK(qAbs(seconds) <= TimestampTools::largestSeconds, text);

    const QString iso = TimestampTools::iso8601(result.utc);
    const int year = result.utc.date().year();
    if (year >= 1 && year <= 9999)
        FUZZ_CHECK(iso == result.utc.toString(Qt::ISODateWithMs), text + QStringLiteral(" → ") + iso);

    FUZZ_CHECK(!TimestampTools::relative(result.utc, now).isEmpty(), text);
    for (const QString &pattern :
         {QStringLiteral("EEEE, d MMMM y, HH:mm:ss"), QStringLiteral("d MMM y, HH:mm")})
        FUZZ_CHECK(!datePattern::format(result.utc, pattern).isEmpty(), text);

    // Whole seconds typed with fewer than twelve digits read back the same.
    if (!result.milliseconds && result.utc.time().msec() == 0 && qAbs(seconds) < 100'000'000'000LL) {
        const TimestampResult again = TimestampTools::parse(QString::number(seconds));
        FUZZ_CHECK(again.utc == result.utc && !again.milliseconds, text);
    }
    return 0;
}
