#include "core/timestamp/DatePattern.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace dexaro::datePattern {
namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// A formatter per pattern and thread: building one costs far more than using it.
icu::SimpleDateFormat *formatterFor(const QString &pattern)
{
    thread_local std::unordered_map<std::u16string, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    const std::u16string key(reinterpret_cast<const char16_t *>(pattern.utf16()),
                             std::size_t(pattern.size()));
    auto found = formatters.find(key);
    if (found != formatters.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("en_US");
    const icu::UnicodeString icuPattern(reinterpret_cast<const UChar *>(pattern.utf16()),
                                        int32_t(pattern.size()));
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icuPattern, locale, status);
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    calendar->setGregorianChange(U_DATE_MIN, status);
    formatter->adoptCalendar(calendar.release());
    return formatters.emplace(key, std::move(formatter)).first->second.get();
}

// The wall-clock fields are handed to ICU as a GMT time, so ICU's own idea of
// the local zone never gets a say.
QString formatWallClock(QDate date, QTime time, const QString &pattern)
{
    icu::SimpleDateFormat *formatter = date.isValid() && time.isValid() ? formatterFor(pattern) : nullptr;
    if (!formatter)
        return QString();
    const UDate moment = UDate(QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString result;
    formatter->format(moment, result);
    return toQString(result);
}

} // namespace

QString format(const QDateTime &dateTime, const QString &pattern)
{
    if (!dateTime.isValid())
        return QString();
    return formatWallClock(dateTime.date(), dateTime.time(), pattern);
}

QString format(QDate date, const QString &pattern)
{
    return formatWallClock(date, QTime(0, 0), pattern);
}

} // namespace dexaro::datePattern
