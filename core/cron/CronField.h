#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dexaro {

// The six fields of a cron expression, in the order of a six-field expression.
enum class CronField { second, minute, hour, dayOfMonth, month, dayOfWeek };

namespace cronField {

const QList<CronField> &all();

QString label(CronField field); // "Day of month": messages and the page
QString unit(CronField field);  // "day of the week": descriptions
int minimum(CronField field);
int maximum(CronField field);
// The accepted values as shown to the user, e.g. "0–59" or "1–12 or JAN–DEC".
QString range(CronField field);
// "JAN" … "DEC" for the month, "SUN" … "SAT" for the day of week, else empty.
const QStringList &names(CronField field);
// "Sunday" for day-of-week 0 and 7, "January" for month 1, else the decimal value.
QString valueLabel(CronField field, int value);

} // namespace cronField
} // namespace dexaro
