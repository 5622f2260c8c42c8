/*
 * Parses the text of a cron expression into a CronSchedule. parse replaces a macro by its fields,
 * splits at white space and checks the number of parts; each part then goes through parseField,
 * which splits at commas, parseItem, which handles steps and ranges, and readValue, which accepts
 * numbers and names. The first problem throws a ToolException with a message for the user, so no
 * half-filled schedule is returned.
 */
#include "core/cron/CronSchedule.h"

#include "core/errors/ToolException.h"

#include <QRegularExpression>

#include <limits>

namespace dexaro {
namespace {

// noreturn lets callers such as readValue end with this call instead of a return.
[[noreturn]] void fail(const QString &message)
{
    throw ToolException(message);
}

// An integer as the usual integer reading accepts it: an optional sign, then
// decimal digits or 0x and hexadecimal digits. None on overflow.
std::optional<qint64> readInteger(const QString &text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    int base = 10;
    // A leading zero alone does not change the base: "08" is 8. A bare "0x" leaves no digits and
    // is refused below.
    if (pos + 1 < text.size() && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    if (pos >= text.size())
        return std::nullopt;
    quint64 magnitude = 0;
    // The negative side reaches one further, to 2^63.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Tests before multiplying, so the product cannot wrap. At 922337203685477580 a further 7
        // just fits the positive limit, while an 8 is refused.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    // Negating as unsigned avoids signed overflow for the lowest value, whose magnitude has no
    // positive qint64.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

int readValue(CronField field, const QString &text)
{
    const QString label = cronField::label(field);
    if (const std::optional<qint64> number = readInteger(text)) {
        if (*number < cronField::minimum(field) || *number > cronField::maximum(field))
            fail(QStringLiteral("%1: %2 is out of range (%3)")
                     .arg(label)
                     .arg(*number)
                     .arg(cronField::range(field)));
        // The range check above makes the narrowing lossless.
        return int(*number);
    }
    const QString upper = text.toUpper();
    const qsizetype index = cronField::names(field).indexOf(upper);
    if (index >= 0)
        return int(index) + (field == CronField::month ? 1 : 0);
    // Must follow the name lookup, since JUL contains an L and WED a W.
    if (upper.contains(u'L') || upper.contains(u'W') || upper.contains(u'#'))
        fail(QStringLiteral("%1: \"%2\" uses a Quartz extension (L, W or #), which isn't supported")
                 .arg(label, text));
    fail(QStringLiteral("%1: \"%2\" is not a valid value (%3)").arg(label, text, cronField::range(field)));
}

CronItem parseItem(CronField field, const QString &item)
{
    const QString label = cronField::label(field);
    const QStringList pieces = item.split(u'/');
    if (pieces.size() > 2)
        fail(QStringLiteral("%1: \"%2\" has more than one \"/\"").arg(label, item));
    const bool hasStep = pieces.size() == 2;
    qint64 step = 1;
    if (hasStep) {
        const std::optional<qint64> number = readInteger(pieces[1]);
        if (!number)
            fail(QStringLiteral("%1: step \"%2\" is not a number").arg(label, pieces[1]));
        if (*number < 1)
            fail(QStringLiteral("%1: step must be at least 1").arg(label));
        step = *number;
    }

    const QString &base = pieces[0];
    if (base == u"?" && field != CronField::dayOfMonth && field != CronField::dayOfWeek)
        fail(QStringLiteral("%1: \"?\" is only allowed for day of month and day of week").arg(label));
    if (base == u"*" || base == u"?") {
        // Weekdays stop at 6 here although 7 is accepted as input, because 7 would name Sunday a
        // second time.
        const int last = field == CronField::dayOfWeek ? 6 : cronField::maximum(field);
        return CronItem{cronField::minimum(field), last, step, true};
    }

    const QStringList bounds = base.split(u'-');
    // Splitting at "-" leaves an empty piece for "-5", "5-" and an empty base as in "/5", so all
    // of these fail here and a minus sign never reaches readValue.
    if (bounds.size() > 2 || bounds.contains(QString()))
        fail(QStringLiteral("%1: \"%2\" is not a valid range").arg(label, item));
    const int from = readValue(field, bounds[0]);
    // A single value with a step runs to the field's maximum: minute 5/15 covers 5 to 59 and
    // selects 5, 20, 35 and 50. Without a step it stays one value.
    const int to = bounds.size() == 2 ? readValue(field, bounds[1])
                   : hasStep          ? cronField::maximum(field)
                                      : from;
    // Ranges do not wrap around: FRI-SUN is 5 to 0 and fails, while FRI-7 passes.
    if (to < from)
        fail(QStringLiteral("%1: range %2 goes backwards").arg(label, base));
    return CronItem{from, to, step, false};
}

CronFieldValue parseField(CronField field, const QString &part)
{
    const QStringList texts = part.split(u',');
    // split keeps empty pieces, so "1,,2" and "1," are caught here.
    if (texts.contains(QString()))
        fail(QStringLiteral("%1: empty item in \"%2\"").arg(cronField::label(field), part));
    QList<CronItem> items;
    for (const QString &text : texts)
        items.append(parseItem(field, text));
    return CronFieldValue(field, items);
}

} // namespace

QList<std::pair<QString, QString>> CronSchedule::macros()
{
    // Expansions have five fields; expand puts the seconds in front where needed. Keys must be
    // lower case, because input is lower-cased before the comparison.
    static const QList<std::pair<QString, QString>> table{
        {QStringLiteral("@yearly"), QStringLiteral("0 0 1 1 *")},
        {QStringLiteral("@annually"), QStringLiteral("0 0 1 1 *")},
        {QStringLiteral("@monthly"), QStringLiteral("0 0 1 * *")},
        {QStringLiteral("@weekly"), QStringLiteral("0 0 * * 0")},
        {QStringLiteral("@daily"), QStringLiteral("0 0 * * *")},
        {QStringLiteral("@midnight"), QStringLiteral("0 0 * * *")},
        {QStringLiteral("@hourly"), QStringLiteral("0 * * * *")},
    };
    return table;
}

QString CronSchedule::expand(const QString &expression, bool withSeconds)
{
    const QString trimmed = expression.trimmed();
    const QString lower = trimmed.toLower();
    // With seconds, "@daily" becomes "0 0 0 * * *". Text that matches no macro comes back trimmed
    // but otherwise unchanged.
    for (const auto &[macro, expansion] : macros()) {
        if (macro == lower)
            return withSeconds ? QStringLiteral("0 ") + expansion : expansion;
    }
    return trimmed;
}

CronSchedule CronSchedule::parse(const QString &expression, bool withSeconds)
{
    const QString trimmed = expression.trimmed();
    if (trimmed.isEmpty())
        fail(QStringLiteral("Enter a cron expression"));
    const QString lower = trimmed.toLower();
    if (lower == u"@reboot")
        fail(QStringLiteral("@reboot runs once at startup, so it has no schedule to show"));
    // Caught before splitting, as an unknown macro would otherwise be reported as a wrong number
    // of fields.
    if (trimmed.startsWith(u'@')) {
        QStringList known;
        for (const auto &macro : macros())
            known.append(macro.first);
        if (!known.contains(lower))
            fail(QStringLiteral("Unknown macro %1. Supported: %2")
                     .arg(trimmed, known.join(QStringLiteral(", "))));
    }

    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList parts = expand(trimmed, withSeconds).split(whiteSpace, Qt::SkipEmptyParts);
    // A copy, so removing the seconds leaves the shared list intact.
    QList<CronField> expected = cronField::all();
    if (!withSeconds)
        expected.removeFirst();
    if (parts.size() != expected.size()) {
        QStringList names;
        for (CronField field : expected)
            names.append(cronField::label(field).toLower());
        QString hint;
        // The hint appears only when switching the seconds option would make the count fit.
        if (parts.size() == 6 && !withSeconds)
            hint = QStringLiteral(" Turn on “Include seconds” for 6-field expressions.");
        else if (parts.size() == 5 && withSeconds)
            hint = QStringLiteral(" Turn off “Include seconds” for 5-field expressions.");
        fail(QStringLiteral("Expected %1 fields (%2), found %3.%4")
                 .arg(expected.size())
                 .arg(names.join(QStringLiteral(", ")))
                 .arg(parts.size())
                 .arg(hint));
    }

    CronSchedule schedule;
    schedule.m_withSeconds = withSeconds;
    // Pins the seconds to 0, so describe and nextRun can read all six fields without a separate
    // case for five-field expressions.
    if (!withSeconds)
        schedule.m_fields[std::size_t(CronField::second)] =
            CronFieldValue(CronField::second, {CronItem{0, 0, 1, false}});
    // Pairs parts and fields by position, which the count check above makes possible. Storage goes
    // by enum value, so without seconds the first part still lands in the minute slot.
    for (qsizetype i = 0; i < expected.size(); ++i)
        schedule.m_fields[std::size_t(expected[i])] = parseField(expected[i], parts[i]);
    return schedule;
}

} // namespace dexaro
