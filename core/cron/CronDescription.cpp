/*
 * Turns a parsed schedule into one English sentence. describe collects phrases for the time, the
 * days and the month, joins them with commas and capitalises the first letter. Each field passes
 * through fieldPhrase, or hourPhrase for hours, which word the single items with itemText and join
 * them with englishList. The wording depends on how a field was written as well as on which values
 * it selects.
 */
#include "core/cron/CronSchedule.h"

#include <QStringList>

namespace dexaro {
namespace {

// Adding "s" to "day of the week" would give "day of the weeks", hence the special case.
QString plural(CronField field)
{
    return field == CronField::dayOfWeek ? QStringLiteral("days of the week") : cronField::unit(field) + u's';
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "a", "a and b", "a, b and c"
QString englishList(const QStringList &texts)
{
    // value(0) yields an empty string for an empty list, where at(0) would be out of bounds.
    if (texts.size() <= 1)
        return texts.value(0);
    return texts.mid(0, texts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + texts.last();
}

// Wildcards come first because their bounds are the whole range and need no mention. A step on a
// single value is dropped: minute 59/5 runs from 59 to 59 and reads "59", while 10-30/5 reads
// "every 5 minutes from 10 through 30".
QString itemText(CronField field, const CronItem &item)
{
    if (item.wildcard) {
        // A bare "*" inside a list reads better as "every minute" than "every 1 minutes".
        return item.step == 1 ? QStringLiteral("every ") + cronField::unit(field)
                              : QStringLiteral("every %1 %2").arg(item.step).arg(plural(field));
    }
    if (item.from == item.to)
        return cronField::valueLabel(field, item.from);
    const QString from = cronField::valueLabel(field, item.from);
    const QString to = cronField::valueLabel(field, item.to);
    if (item.step > 1)
        return QStringLiteral("every %1 %2 from %3 through %4").arg(item.step).arg(plural(field), from, to);
    return QStringLiteral("%1 through %2").arg(from, to);
}

QString fieldPhrase(const CronFieldValue &value, const QString &prefix = QString())
{
    const CronField field = value.field();
    QStringList texts;
    for (const CronItem &item : value.items())
        texts.append(itemText(field, item));
    const QString text = englishList(texts);
    const QList<CronItem> &items = value.items();

    if (items.size() == 1 && items.first().wildcard)
        return text;
    // Names of months and weekdays stand without a unit word: "on Monday through Friday", not "on
    // days of the week Monday through Friday".
    if (field == CronField::month || field == CronField::dayOfWeek)
        return (prefix.isEmpty() ? QStringLiteral("in") : prefix) + u' ' + text;
    // A stepped range already names its unit ("every 5 minutes from 0 through 30"); a
    // stepped item that selects one value does not, so it takes the general form.
    if (items.size() == 1 && items.first().step > 1 && !items.first().isSingleValue())
        return text;
    // Number follows the distinct values selected, not the items written.
    const QString unitWord = value.values().size() == 1 ? cronField::unit(field) : plural(field);
    if (!prefix.isEmpty())
        return prefix + u' ' + unitWord + u' ' + text;
    if (value.singles())
        return QStringLiteral("at ") + unitWord + u' ' + text;
    return unitWord + u' ' + text;
}

QString hourPhrase(const CronFieldValue &hour)
{
    const QList<CronItem> &items = hour.items();
    if (items.size() == 1) {
        const CronItem &item = items.first();
        // The last hour counts to its final minute, so 9-17 reads "between 09:00 and 17:59".
        if (!item.wildcard && item.from != item.to && item.step == 1)
            return QStringLiteral("between %1:00 and %2:59").arg(twoDigits(item.from), twoDigits(item.to));
        if (item.isSingleValue())
            return QStringLiteral("during hour %1").arg(item.from);
    }
    // Hours are listed in ascending order without repeats: 17,9 reads "during hours 9 and 17".
    if (hour.singles()) {
        QStringList hours;
        for (int value : hour.sorted())
            hours.append(QString::number(value));
        return QStringLiteral("during hours ") + englishList(hours);
    }
    return fieldPhrase(hour, QStringLiteral("during"));
}

bool isSingleZero(const CronFieldValue &value)
{
    return value.singles() && value.values() == QList<int>{0};
}

} // namespace

QString CronSchedule::describe() const
{
    const CronFieldValue &second = (*this)[CronField::second];
    const CronFieldValue &minute = (*this)[CronField::minute];
    const CronFieldValue &hour = (*this)[CronField::hour];
    QStringList phrases;

    const auto once = [](const CronFieldValue &value) {
        return value.values().size() == 1 && value.singles();
    };
    // Three fixed values read as a clock time, so "30 9 * * *" starts "At 09:30".
    if (once(second) && once(minute) && once(hour)) {
        QString time = QStringLiteral("at ") + twoDigits(hour.values().first()) + u':' +
                       twoDigits(minute.values().first());
        if (m_withSeconds)
            time += u':' + twoDigits(second.values().first());
        phrases.append(time);
    } else {
        QList<const CronFieldValue *> walk;
        if (m_withSeconds && !(isSingleZero(second) && !minute.any()))
            walk.append(&second);
        walk.append(&minute);
        walk.append(&hour);
        // Lets an unrestricted field attach to the single values before it: "30 * * * *" gives "at
        // minute 30", then " of every hour". After a range or a step it adds nothing.
        bool previousWasSingles = false;
        for (qsizetype i = 0; i < walk.size(); ++i) {
            const CronFieldValue &value = *walk[i];
            if (value.any()) {
                if (i == 0)
                    phrases.append(QStringLiteral("every ") + cronField::unit(value.field()));
                else if (previousWasSingles && !phrases.isEmpty())
                    phrases.last() += QStringLiteral(" of every ") + cronField::unit(value.field());
                previousWasSingles = false;
            } else {
                phrases.append(value.field() == CronField::hour ? hourPhrase(value) : fieldPhrase(value));
                previousWasSingles = value.singles();
            }
        }
    }

    const CronFieldValue &dayOfMonth = (*this)[CronField::dayOfMonth];
    const CronFieldValue &dayOfWeek = (*this)[CronField::dayOfWeek];
    QStringList days;
    if (!dayOfMonth.any())
        days.append(fieldPhrase(dayOfMonth, QStringLiteral("on")) + QStringLiteral(" of the month"));
    if (!dayOfWeek.any())
        days.append(fieldPhrase(dayOfWeek, QStringLiteral("on")));
    // "or" mirrors matchesDay, where a date needs to meet just one of two restricted day fields:
    // "0 9 1 * 1" reads "At 09:00, on day 1 of the month or on Monday".
    if (!days.isEmpty())
        phrases.append(days.join(QStringLiteral(" or ")));

    const CronFieldValue &month = (*this)[CronField::month];
    if (!month.any())
        phrases.append(fieldPhrase(month, QStringLiteral("in")));

    QString sentence = phrases.join(QStringLiteral(", "));
    // An empty string has no character 0 to replace.
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence;
}

} // namespace dexaro
