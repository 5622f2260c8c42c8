/*
 * Converts integers between text in bases 2 to 36 and BigInteger, and shows them as fixed-width
 * two's-complement patterns. parse gathers digits into limb-sized chunks and feeds them to
 * multiplyAdd; format goes the other way through magnitudeDigits, which reads bits directly for
 * powers of two and divides by chunks otherwise. convert parses once and derives every output from
 * that one number. The base must be checked before chunkFor runs, which is why parse and format
 * both begin with checkBase.
 */
#include "core/number_base/NumberBase.h"

#include "core/errors/ToolException.h"

#include <QLocale>

#include <algorithm>
#include <bit>

namespace dexaro {

namespace {

// Indexed by digit value, so the order has to agree with digitValue.
constexpr char16_t digitChars[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return -1;
}

bool isSeparator(QChar c)
{
    return c == u'_' || c.isSpace();
}

// The largest power of `base` that fits in a limb, and its exponent:
// digits are taken and written that many at a time.
struct Chunk
{
    std::uint64_t power = 1;
    int digits = 0;
};

Chunk chunkFor(int base)
{
    Chunk chunk;
    // Dividing the limit instead of multiplying the power keeps the test itself from overflowing.
    // Base 10 ends at 10^19 with 19 digits, base 16 at 2^60 with 15.
    while (chunk.power <= ~std::uint64_t(0) / unsigned(base)) {
        chunk.power *= unsigned(base);
        ++chunk.digits;
    }
    return chunk;
}

int prefixBase(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case u'x':
        return 16;
    case u'b':
        return 2;
    case u'o':
        return 8;
    default:
        // No accepted base is 0, so a letter that is no prefix never equals the base it is
        // compared with.
        return 0;
    }
}

void checkBase(int base)
{
    // Base 0 would divide by zero in chunkFor, and base 1 would keep its loop running forever.
    if (base < NumberBase::minimumBase || base > NumberBase::maximumBase)
        throw ToolException(QStringLiteral("The base must be between 2 and 36, not %1.").arg(base));
}

QString quoted(QStringView text, qsizetype at)
{
    // A character beyond U+FFFF takes two UTF-16 units; both are quoted so that the message
    // doesn't show half of one.
    const qsizetype width = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return u'"' + text.mid(at, width).toString() + u'"';
}

QString grouped(const QString &digits, int size)
{
    QString out;
    out.reserve(digits.size() + digits.size() / size);
    // The leftmost group takes what is left over: 7 digits in threes have a lead of 1, giving "1
    // 234 567". When the lead is 0, the i > 0 test below prevents a leading space.
    const qsizetype lead = digits.size() % size;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % size == 0)
            out += u' ';
        out += digits[i];
    }
    return out;
}

// Collects digits from the least significant end and reverses them at the end. The number is taken
// by value because divideBy uses it up.
QString magnitudeDigits(BigInteger number, int base)
{
    if (number.isZero())
        return QStringLiteral("0");
    QString reversed;
    if (std::has_single_bit(unsigned(base))) {
        // Powers of two: read the bits straight off, in linear time.
        const unsigned width = unsigned(std::countr_zero(unsigned(base)));
        const std::uint64_t length = number.bitLength();
        reversed.reserve(qsizetype(length / width + 1));
        for (std::uint64_t bit = 0; bit < length; bit += width)
            reversed += QChar(digitChars[number.bits(bit, width)]);
    } else {
        const Chunk chunk = chunkFor(base);
        while (!number.isZero()) {
            std::uint64_t part = number.divideBy(chunk.power);
            // A chunk below the top one must keep its leading zeros, so digits stop early only
            // once the number has run out. For 10^19 + 5 in base 10 the first remainder is 5,
            // written as 5 and eighteen zeros, and the second is 1.
            for (int i = 0; i < chunk.digits && (part || !number.isZero()); ++i) {
                reversed += QChar(digitChars[part % unsigned(base)]);
                part /= unsigned(base);
            }
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString unsignedText(std::uint64_t value, int base, bool group)
{
    return NumberBase::format(BigInteger::fromUnsigned(value), base, group);
}

} // namespace

const QList<int> &NumberBase::twosComplementWidths()
{
    static const QList<int> widths = {8, 16, 32, 64};
    return widths;
}

int NumberBase::groupSize(int base)
{
    return base == 8 || base == 10 ? 3 : 4;
}

QString NumberBase::baseName(int base)
{
    switch (base) {
    case 2:
        return QStringLiteral("Binary");
    case 8:
        return QStringLiteral("Octal");
    case 10:
        return QStringLiteral("Decimal");
    case 16:
        return QStringLiteral("Hexadecimal");
    default:
        return QStringLiteral("Base %1").arg(base);
    }
}

// Reads sign, prefix and digits in that order, with separators skipped before and after the sign
// and between digits. Digits gather in pending and reach the big number a chunk at a time, which
// needs far fewer passes over the limbs than one multiplication per digit.
BigInteger NumberBase::parse(QStringView text, int base)
{
    checkBase(base);
    qsizetype at = 0;
    auto skipSeparators = [&] {
        while (at < text.size() && isSeparator(text[at]))
            ++at;
    };
    skipSeparators();
    bool negative = false;
    // U+2212 is the typographic minus sign, accepted alongside the ASCII hyphen.
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+' || text[at] == u'\u2212')) {
        negative = text[at] != u'+';
        ++at;
        skipSeparators();
    }
    // A prefix counts only where it names this base: in base 16, "0b1" is a number.
    if (at + 1 < text.size() && text[at] == u'0' && prefixBase(text[at + 1]) == base)
        at += 2;

    const Chunk chunk = chunkFor(base);
    BigInteger number;
    std::uint64_t pending = 0;
    int pendingDigits = 0;
    qsizetype digits = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isSeparator(c))
            continue;
        const int value = digitValue(c.unicode());
        if (value < 0 || value >= base) {
            QString message = QStringLiteral("%1 at position %2 is not a digit in base %3.")
                                  .arg(quoted(text, at))
                                  .arg(at + 1)
                                  .arg(base);
            // Explains a prefix of another base: "0x1F" read in base 10 stops at the x, which
            // follows a 0 and stands for 16.
            if (at >= 1 && text[at - 1] == u'0' && prefixBase(c) && prefixBase(c) != base)
                message += QStringLiteral(" The prefix 0%1 stands for base %2.").arg(c).arg(prefixBase(c));
            throw ToolException(message);
        }
        // Leading zeros count towards the limit, separators don't.
        if (++digits > maximumDigits)
            throw ToolException(
                QStringLiteral("The number has more than %1 digits; this tool converts up to %1.")
                    .arg(QLocale(QLocale::English).toString(maximumDigits)));
        // Can't overflow: pending is flushed after chunk.digits digits and so stays below
        // chunk.power.
        pending = pending * unsigned(base) + unsigned(value);
        if (++pendingDigits == chunk.digits) {
            number.multiplyAdd(chunk.power, pending);
            pending = 0;
            pendingDigits = 0;
        }
    }
    // Reached for empty text, a lone sign and a bare prefix such as "0x".
    if (digits == 0)
        throw ToolException(QStringLiteral("The number has no digits."));
    // The last chunk is usually short and is scaled by its own length: 21 decimal digits go in as
    // 19, then 2 with a power of 100.
    if (pendingDigits > 0) {
        std::uint64_t power = 1;
        for (int i = 0; i < pendingDigits; ++i)
            power *= unsigned(base);
        number.multiplyAdd(power, pending);
    }
    // Comes after the digits because setNegative ignores the sign of a zero; "-0" therefore gives
    // plain 0.
    number.setNegative(negative);
    return number;
}

QString NumberBase::format(const BigInteger &number, int base, bool group)
{
    checkBase(base);
    QString digits = magnitudeDigits(number, base);
    if (group)
        digits = grouped(digits, groupSize(base));
    return number.isNegative() ? u'-' + digits : digits;
}

TwosComplement NumberBase::twosComplement(const BigInteger &number, int bits, bool group)
{
    TwosComplement view;
    view.bits = bits;
    // 64 bits is a case of its own because a shift by the full width is undefined.
    const std::uint64_t mask = bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
    const std::uint64_t half = std::uint64_t(1) << (bits - 1);
    const std::optional<std::uint64_t> magnitude = number.magnitude64();
    // Fits from -2^(bits-1) (a negative pattern) up to 2^bits - 1 (read unsigned).
    view.fits = magnitude && (number.isNegative() ? *magnitude <= half : *magnitude <= mask);
    if (!view.fits) {
        view.message = QStringLiteral("Does not fit in %1 bits (-%2 to %3).").arg(bits).arg(half).arg(mask);
        return view;
    }
    // Negates modulo 2^64 and keeps the low bits: -1 in 8 bits becomes 0xFF, -128 becomes 0x80.
    const std::uint64_t pattern = (number.isNegative() ? (~*magnitude + 1) : *magnitude) & mask;
    QString binary = magnitudeDigits(BigInteger::fromUnsigned(pattern), 2);
    // magnitudeDigits gives no leading zeros, so they are added here: 5 in 8 bits goes from "101"
    // to "00000101".
    binary = QString(bits - binary.size(), u'0') + binary;
    QString hex = magnitudeDigits(BigInteger::fromUnsigned(pattern), 16);
    hex = QString(bits / 4 - hex.size(), u'0') + hex;
    view.binary = group ? grouped(binary, 4) : binary;
    view.hexadecimal = QStringLiteral("0x") + (group ? grouped(hex, 4) : hex);
    view.asUnsigned = unsignedText(pattern, 10, group);
    // A set top bit means a negative reading, whose magnitude is the pattern negated within the
    // width: 0xFF gives 1 and shows as -1, 0x80 gives 128 and shows as -128.
    if (pattern & half)
        view.asSigned = u'-' + unsignedText((~pattern + 1) & mask, 10, group);
    else
        view.asSigned = view.asUnsigned;
    return view;
}

BaseConversion NumberBase::convert(QStringView text, int fromBase, int toBase, bool group)
{
    // Checked before parsing, so that a bad output base is reported ahead of errors in the text.
    checkBase(toBase);
    const BigInteger number = parse(text, fromBase);
    BaseConversion conversion;
    conversion.binary = format(number, 2, group);
    conversion.octal = format(number, 8, group);
    conversion.decimal = format(number, 10, group);
    conversion.hexadecimal = format(number, 16, group);
    conversion.custom = format(number, toBase, group);
    for (int bits : twosComplementWidths())
        conversion.widths.append(twosComplement(number, bits, group));
    return conversion;
}

} // namespace dexaro
