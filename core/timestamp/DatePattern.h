#pragma once

#include <QDateTime>
#include <QString>

namespace dexaro::datePattern {

// The wall-clock date and time of `dateTime` (in its own zone: local, UTC, …)
// formatted with a CLDR pattern such as "EEE, d MMM y  HH:mm:ss" in the locale
// en_US, whatever the system locale is. The proleptic Gregorian calendar is
// used for every year, as QDate does. Before year 1 the era follows the year
// ("15 February 1200 BC"), so such a date never reads as one after Christ.
QString format(const QDateTime &dateTime, const QString &pattern);
QString format(QDate date, const QString &pattern);

} // namespace dexaro::datePattern
