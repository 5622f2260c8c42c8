/*
 * Decides which type a plain scalar has and rewrites numbers in JSON spelling. Classification
 * tries the kinds in a fixed order, and the conversion relies on the kind found for the same text
 * without checking it again. Numbers are handled as strings of digits throughout, never as machine
 * numbers, so long values lose no precision.
 */
#include "core/yaml/YamlScalar.h"

#include <QStringList>

#include <vector>

namespace dexaro::yamlscalar {
namespace {

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts. A
// base other than 8 or 16 is treated as 10.
bool isDigit(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (base == 8)
        return u >= '0' && u <= '7';
    if (u >= '0' && u <= '9')
        return true;
    return base == 16 && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'));
}

// Empty text is refused, which is what keeps "0x", "+" and "1e" from counting as numbers.
bool allDigits(QStringView text, int base)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isDigit(c, base))
            return false;
    return true;
}

// Removes one sign at most, so "+-1" still starts with a sign and ends up a string.
QStringView withoutSign(QStringView text)
{
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        return text.mid(1);
    return text;
}

// [0-9]+(\.[0-9]*)? or \.[0-9]+, then an optional exponent.
bool isFloat(QStringView text)
{
    // Expects the sign to be gone already. "1.5e-3" gives one integer digit and one fraction
    // digit, skips the exponent's sign and accepts the "3" that is left.
    qsizetype i = 0;
    const qsizetype n = text.size();
    qsizetype intDigits = 0;
    while (i < n && isDigit(text[i], 10))
        ++i, ++intDigits;
    qsizetype fractionDigits = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i], 10))
            ++i, ++fractionDigits;
    }
    // Refuses a lone "." and an exponent without digits before it, such as ".e5".
    if (intDigits == 0 && fractionDigits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!allDigits(text.mid(i), 10))
            return false;
        return true;
    }
    // Without an exponent the scan must have used up the text: "1.2.3" stops at the second point
    // and is no number.
    return i == n;
}

QString stripLeadingZeros(QStringView digits)
{
    qsizetype first = 0;
    // Stops before the last digit, so "007" becomes "7" but "000" keeps one "0".
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first).toString();
}

// Exact conversion of digits in base 8 or 16 to decimal digits.
QString toDecimal(QStringView digits, int base)
{
    std::vector<quint32> chunks; // little-endian, base 10^9
    for (QChar c : digits) {
        // Reading in base 16 also covers the octal digits. Each digit multiplies the number so far
        // by the base and is added as the first carry: "1F" gives 1, then 1 * 16 + 15 = 31.
        quint64 carry = quint64(QStringView(&c, 1).toUInt(nullptr, 16));
        for (quint32 &chunk : chunks) {
            const quint64 value = quint64(chunk) * quint64(base) + carry;
            chunk = quint32(value % 1000000000u);
            carry = value / 1000000000u;
        }
        // A leading zero adds no chunk, so the list stays empty for a value of zero and is never
        // topped by a zero chunk.
        while (carry) {
            chunks.push_back(quint32(carry % 1000000000u));
            carry /= 1000000000u;
        }
    }
    if (chunks.empty())
        return QStringLiteral("0");
    QString out = QString::number(chunks.back());
    // Chunks below the top one are padded to nine digits: 1000000005 is stored as 5 and 1, and
    // without padding would read "15".
    for (auto it = chunks.rbegin() + 1; it != chunks.rend(); ++it)
        out += QStringLiteral("%1").arg(*it, 9, 10, QLatin1Char('0'));
    return out;
}

} // namespace

Kind resolve(QStringView plain)
{
    static const QStringList nulls{QStringLiteral("null"), QStringLiteral("Null"), QStringLiteral("NULL"),
                                   QStringLiteral("~")};
    static const QStringList booleans{QStringLiteral("true"),  QStringLiteral("True"),
                                      QStringLiteral("TRUE"),  QStringLiteral("false"),
                                      QStringLiteral("False"), QStringLiteral("FALSE")};
    // A value left empty in YAML is null, not an empty string.
    if (plain.isEmpty() || nulls.contains(plain))
        return Kind::null;
    if (booleans.contains(plain))
        return Kind::boolean;
    // The prefixes are tested with any sign still in place, so "-0x1F" matches neither base and
    // ends up a string.
    if (plain.startsWith(u"0o") && allDigits(plain.mid(2), 8))
        return Kind::octal;
    if (plain.startsWith(u"0x") && allDigits(plain.mid(2), 16))
        return Kind::hexadecimal;
    const QStringView unsignedPart = withoutSign(plain);
    // Must come before the float test, which accepts bare digits too and would turn "12" into a
    // floating number.
    if (allDigits(unsignedPart, 10))
        return Kind::decimal;
    if (isFloat(unsignedPart))
        return Kind::floating;
    if (unsignedPart == u".inf" || unsignedPart == u".Inf" || unsignedPart == u".INF")
        return Kind::infinity;
    // Compared with the sign still in place: "-.inf" is an infinity, but "-.nan" is a string.
    if (plain == u".nan" || plain == u".NaN" || plain == u".NAN")
        return Kind::notANumber;
    return Kind::string;
}

QString jsonNumber(QStringView text, Kind kind)
{
    // Only a minus is carried over, since JSON allows no leading plus.
    const bool negative = text.startsWith(u'-');
    const QString sign = negative ? QStringLiteral("-") : QString();
    switch (kind) {
    case Kind::decimal:
        return sign + stripLeadingZeros(withoutSign(text));
    case Kind::octal:
    case Kind::hexadecimal: {
        const QStringView digits = text.mid(2);
        // Each digit runs through all chunks, so the work grows with the square of the length. The
        // empty result stands for "too long", and callers must check for it.
        if (digits.size() > 10000)
            return {};
        return toDecimal(digits, kind == Kind::octal ? 8 : 16);
    }
    case Kind::floating: {
        const QStringView body = withoutSign(text);
        // Splits off the exponent first. For "-.5e+3" the mantissa is ".5", its empty integer part
        // becomes "0", and the result is "-0.5e+3".
        qsizetype mantissaEnd = 0;
        while (mantissaEnd < body.size() && body[mantissaEnd] != u'e' && body[mantissaEnd] != u'E')
            ++mantissaEnd;
        const QStringView mantissa = body.left(mantissaEnd);
        const qsizetype point = mantissa.indexOf(u'.');
        const QStringView integer = point < 0 ? mantissa : mantissa.left(point);
        QString out = sign + (integer.isEmpty() ? QStringLiteral("0") : stripLeadingZeros(integer));
        if (point >= 0) {
            const QStringView fraction = mantissa.mid(point + 1);
            out += QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction.toString());
        }
        // The exponent is copied as written, because JSON accepts either case of the letter, a
        // sign and leading zeros.
        return out + body.mid(mantissaEnd).toString();
    }
    default:
        return text.toString();
    }
}

// Matches these exact spellings only. The forms of true and false are absent because resolve()
// already reports them as booleans.
bool isLegacyBoolean(QStringView plain)
{
    static const QStringList words{
        QStringLiteral("y"),   QStringLiteral("Y"),   QStringLiteral("yes"), QStringLiteral("Yes"),
        QStringLiteral("YES"), QStringLiteral("n"),   QStringLiteral("N"),   QStringLiteral("no"),
        QStringLiteral("No"),  QStringLiteral("NO"),  QStringLiteral("on"),  QStringLiteral("On"),
        QStringLiteral("ON"),  QStringLiteral("off"), QStringLiteral("Off"), QStringLiteral("OFF")};
    return words.contains(plain);
}

} // namespace dexaro::yamlscalar
