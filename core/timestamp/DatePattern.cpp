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

// Before year 1 a bare year of the era would read as AD ("1200" for 1200 BC),
// so the era follows the year: " G" after the pattern's year field, unless the
// pattern names the era already.
QString withEraBeforeYearOne(QDate date, const QString &pattern)
{
    if (date.year() >= 1)
        return pattern;
    bool quoted = false;
    qsizetype yearEnd = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'G')
            return pattern;
        else if (!quoted && c == u'y')
            yearEnd = i + 1;
    }
    if (yearEnd < 0)
        return pattern;
    return QString(pattern).insert(yearEnd, QStringLiteral(" G"));
}

// The wall-clock fields are handed to ICU as a GMT time, so ICU's own idea of
// the local zone never gets a say.
QString formatWallClock(QDate date, QTime time, const QString &pattern)
{
    icu::SimpleDateFormat *formatter =
        date.isValid() && time.isValid() ? formatterFor(withEraBeforeYearOne(date, pattern)) : nullptr;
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
