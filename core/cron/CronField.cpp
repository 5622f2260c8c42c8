/*
 * Holds the fixed facts about the six cron fields: their order, value ranges, accepted names and
 * wording. The parser checks input against the ranges and names and builds its messages from the
 * labels, while the description takes its units and value labels from here. The functions keep no
 * state beyond constant static tables, so they can be called in any order.
 */
#include "core/cron/CronField.h"

namespace dexaro::cronField {

// The order carries meaning: the parser pairs these entries with the parts of an expression by
// position and drops the first one when there are no seconds.
const QList<CronField> &all()
{
    static const QList<CronField> fields{CronField::second,     CronField::minute, CronField::hour,
                                         CronField::dayOfMonth, CronField::month,  CronField::dayOfWeek};
    return fields;
}

QString label(CronField field)
{
    switch (field) {
    case CronField::second:
        return QStringLiteral("Second");
    case CronField::minute:
        return QStringLiteral("Minute");
    case CronField::hour:
        return QStringLiteral("Hour");
    case CronField::dayOfMonth:
        return QStringLiteral("Day of month");
    case CronField::month:
        return QStringLiteral("Month");
    case CronField::dayOfWeek:
        return QStringLiteral("Day of week");
    }
    // Reached only by a value outside the enum. As the switch has no default, compilers can warn
    // when a new enumerator lacks a case.
    return QString();
}

// Singular form. Descriptions add an "s" for the plural, except for the day of the week, so a new
// unit needs a regular plural or its own case there.
QString unit(CronField field)
{
    switch (field) {
    case CronField::second:
        return QStringLiteral("second");
    case CronField::minute:
        return QStringLiteral("minute");
    case CronField::hour:
        return QStringLiteral("hour");
    case CronField::dayOfMonth:
        return QStringLiteral("day");
    case CronField::month:
        return QStringLiteral("month");
    case CronField::dayOfWeek:
        return QStringLiteral("day of the week");
    }
    return QString();
}

int minimum(CronField field)
{
    return field == CronField::dayOfMonth || field == CronField::month ? 1 : 0;
}

// Upper bound for typed values and for open stepped items. Weekday 7 is a second Sunday, so 5/2
// covers 5 and 7, that is Friday and Sunday. Day 31 holds for every month; shorter months need no
// check here because the search walks real dates.
int maximum(CronField field)
{
    switch (field) {
    case CronField::second:
    case CronField::minute:
        return 59;
    case CronField::hour:
        return 23;
    case CronField::dayOfMonth:
        return 31;
    case CronField::month:
        return 12;
    case CronField::dayOfWeek:
        return 7;
    }
    return 0;
}

QString range(CronField field)
{
    // The texts for month and weekday are written out, so they must be changed by hand along with
    // the bounds and the names.
    if (field == CronField::month)
        return QStringLiteral("1–12 or JAN–DEC");
    if (field == CronField::dayOfWeek)
        return QStringLiteral("0–7 or SUN–SAT");
    return QStringLiteral("%1–%2").arg(minimum(field)).arg(maximum(field));
}

// Position gives the value: the parser takes the index for weekdays and the index plus 1 for
// months. Entries must be upper case, as input is upper-cased before an exact comparison.
const QStringList &names(CronField field)
{
    static const QStringList months{QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                    QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                    QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                    QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    static const QStringList days{QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"),
                                  QStringLiteral("WED"), QStringLiteral("THU"), QStringLiteral("FRI"),
                                  QStringLiteral("SAT")};
    static const QStringList none;
    if (field == CronField::month)
        return months;
    if (field == CronField::dayOfWeek)
        return days;
    return none;
}

QString valueLabel(CronField field, int value)
{
    static const QStringList dayNames{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                      QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                      QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                      QStringLiteral("Saturday")};
    static const QStringList monthNames{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // The double modulo keeps the index within 0 to 6 for negative values too: 7 gives 0, Sunday,
    // and -1 gives 6, Saturday.
    if (field == CronField::dayOfWeek)
        return dayNames.at(((value % 7) + 7) % 7);
    if (field == CronField::month && value >= 1 && value <= 12)
        return monthNames.at(value - 1);
    return QString::number(value);
}

} // namespace dexaro::cronField
