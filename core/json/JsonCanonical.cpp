/*
 * Reduces JSON values to texts that can be compared as plain strings, so that different spellings
 * of a number or orders of members and items come out the same. Numbers are split into digits and
 * a power of ten, and containers are built from the canonical texts of their children by
 * recursion. Sorting is by UTF-16 code unit throughout, which keeps the result independent of the
 * locale.
 */
#include "core/json/JsonCanonical.h"

#include "core/json/JsonTools.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

namespace dexaro::json {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Returns the index just past the digits that start at from. A result equal to from means there
// were none, which canonicalNumber uses to reject a malformed part.
qsizetype digitRun(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end;
}

// Decimal text of a 128-bit integer; exponents can leave the 64-bit range
// once the fraction digits are subtracted.
QString toDecimal(__int128 value)
{
    // The loop below writes no digits for zero, so zero needs its own answer.
    if (value == 0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    QString digits;
    while (value != 0) {
        const int digit = int(value % 10);
        // The remainder of a negative value is zero or negative, so each digit is negated instead
        // of the whole value; negating the smallest 128-bit integer would overflow.
        digits.prepend(QChar(u'0' + (negative ? -digit : digit)));
        value /= 10;
    }
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

// The exponent as an integer, or nothing when it has more digits than a
// 128-bit integer holds safely.
std::optional<__int128> parseExponent(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (text.startsWith(QLatin1Char('+')) || negative)
        text = text.sliced(1);
    // Leading zeros go first so that they don't count towards the length limit; one digit is kept,
    // so "000" becomes "0".
    while (text.size() > 1 && text.front() == QLatin1Char('0'))
        text = text.sliced(1);
    // 36 digits stay below 10^36, while the type reaches about 1.7 * 10^38. That leaves ample room
    // for adding the shift in canonicalNumber.
    if (text.size() > 36)
        return std::nullopt;
    __int128 value = 0;
    for (QChar c : text)
        value = value * 10 + (c.unicode() - u'0');
    return negative ? -value : value;
}

// The exponent text without a '+' sign or leading zeros.
QString plainExponent(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (text.startsWith(QLatin1Char('+')) || negative)
        text = text.sliced(1);
    while (text.size() > 1 && text.front() == QLatin1Char('0'))
        text = text.sliced(1);
    return (negative ? QStringLiteral("-") : QString()) + text.toString();
}

std::u16string_view units(QStringView text)
{
    return std::u16string_view(text.utf16(), size_t(text.size()));
}

// Shared by the member map and the array sort, so both follow the same order.
struct CodeUnitLess
{
    bool operator()(QStringView a, QStringView b) const { return units(a) < units(b); }
};

} // namespace

// Checks the shape from left to right and returns the text untouched at the first departure from
// it, including characters left over at the end. The number is then treated as an integer times a
// power of ten: 12.50 becomes 1250 with shift -2, loses its trailing zero to give 125 with shift
// -1, and ends as "125e-1".
QString canonicalNumber(QStringView text)
{
    // Shape: -?\d+(\.\d+)?([eE][+-]?\d+)?
    qsizetype pos = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++pos;
    const qsizetype intEnd = digitRun(text, pos);
    if (intEnd == pos)
        return text.toString();
    QStringView integer = text.sliced(pos, intEnd - pos);
    QStringView fraction;
    pos = intEnd;
    if (pos < text.size() && text[pos] == QLatin1Char('.')) {
        const qsizetype end = digitRun(text, pos + 1);
        if (end == pos + 1)
            return text.toString();
        fraction = text.sliced(pos + 1, end - pos - 1);
        pos = end;
    }
    std::optional<__int128> exponent = 0;
    QStringView exponentText;
    if (pos < text.size() && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        qsizetype start = pos + 1;
        if (start < text.size() && (text[start] == QLatin1Char('+') || text[start] == QLatin1Char('-')))
            ++start;
        const qsizetype end = digitRun(text, start);
        if (end == start)
            return text.toString();
        exponentText = text.sliced(pos + 1, end - pos - 1);
        exponent = parseExponent(exponentText);
        pos = end;
    }
    if (pos != text.size())
        return text.toString();

    QString digits = integer.toString() + fraction.toString();
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() && digits[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    digits.remove(0, firstSignificant);
    // Only zeros were found, so the sign and exponent no longer matter: -0, 0.00 and 0e5 all end
    // here.
    if (digits.isEmpty())
        return QStringLiteral("0");
    __int128 shift = -__int128(fraction.size());
    qsizetype last = digits.size();
    // Each zero dropped divides the digits by ten, so the shift grows by one: 1200 becomes 12 with
    // shift 2. The loop stops at the first digit at the latest, since that one is not zero by now.
    while (digits[last - 1] == QLatin1Char('0')) {
        --last;
        ++shift;
    }
    digits.truncate(last);
    const QString mantissa = (negative ? QStringLiteral("-") : QString()) + digits + QLatin1Char('e');
    if (exponent)
        return mantissa + toDecimal(*exponent + shift);
    // An exponent beyond any integer type keeps its digits, followed by the
    // shift, so such numbers never compare equal to ordinary ones.
    return mantissa + plainExponent(exponentText) + (shift >= 0 ? QStringLiteral("+") : QString()) +
           toDecimal(shift);
}

QString canonicalText(const JsonValue &value)
{
    switch (value.type()) {
    case JsonValue::Type::Object: {
        // The keys are views into the members, so the value must stay alive while the map is in
        // use.
        std::map<QStringView, const JsonValue *, CodeUnitLess>
            members; // sorted by code units; last duplicate wins
        for (const JsonMember &member : value.asObject()->entries())
            members[member.key] = member.value;
        QString text = QStringLiteral("{");
        bool first = true;
        for (const auto &[key, member] : members) {
            if (!first)
                text += QLatin1Char(',');
            first = false;
            text += QLatin1Char('"');
            // Escaping keeps a quote inside a key from ending it early, which could let different
            // objects give the same text.
            JsonTools::escapeInto(key, text);
            text += QLatin1String("\":");
            text += canonicalText(*member);
        }
        return text + QLatin1Char('}');
    }
    case JsonValue::Type::Array: {
        QStringList items;
        for (const JsonValue *item : value.asArray()->items())
            items.append(canonicalText(*item));
        // Items are sorted after conversion, so nested containers are already in canonical form:
        // [2, 1] and [1, 2] both give "[1e0,2e0]". Repeated items are kept, so [1, 1] differs from
        // [1].
        std::sort(items.begin(), items.end(), CodeUnitLess());
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case JsonValue::Type::String: {
        QString text = QStringLiteral("\"");
        JsonTools::escapeInto(value.asString()->value(), text);
        return text + QLatin1Char('"');
    }
    case JsonValue::Type::Number:
        return canonicalNumber(value.asNumber()->text());
    case JsonValue::Type::Bool:
        return value.asBool()->value() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Type::Null:
        break;
    }
    return QStringLiteral("null");
}

} // namespace dexaro::json
