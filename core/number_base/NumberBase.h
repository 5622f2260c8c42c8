#pragma once

#include "core/number_base/BigInteger.h"

#include <QList>
#include <QString>

namespace dexaro {

// One fixed width of the two's-complement views.
struct TwosComplement
{
    int bits = 0;
    bool fits = false;
    QString binary;      // the bit pattern, all `bits` digits
    QString hexadecimal; // with 0x, all bits/4 digits
    QString asSigned;    // the pattern read as a signed number
    QString asUnsigned;  // the pattern read as an unsigned number
    QString message;     // why it does not fit, when it does not
};

// A number in every base the page shows.
struct BaseConversion
{
    QString binary;
    QString octal;
    QString decimal;
    QString hexadecimal;
    QString custom; // in the chosen output base
    QList<TwosComplement> widths;
};

// Integers of any size between bases 2 to 36.
//
// Input: an optional sign, an optional prefix naming the base (0x for 16,
// 0b for 2, 0o for 8, any letter case), then digits 0-9 and a-z in either
// case; "_" and white space may separate digits anywhere. Output digits
// above 9 are upper-case letters.
class NumberBase
{
public:
    static constexpr int minimumBase = 2;
    static constexpr int maximumBase = 36;
    // Conversion between bases takes time quadratic in the length, so the
    // input is bounded to keep every conversion well under a second.
    static constexpr qsizetype maximumDigits = 50000;
    static const QList<int> &twosComplementWidths(); // 8, 16, 32, 64

    // Throws ToolException naming the first character that is not a digit
    // of `base` and its position (1-based, in characters of `text`).
    static BigInteger parse(QStringView text, int base);
    // With `group`, digits are grouped from the right by a space: by four in
    // bases 2 and 16 (and other bases), by three in bases 8 and 10.
    static QString format(const BigInteger &number, int base, bool group = false);
    static TwosComplement twosComplement(const BigInteger &number, int bits, bool group = false);
    static BaseConversion convert(QStringView text, int fromBase, int toBase, bool group);

    static int groupSize(int base);
    static QString baseName(int base); // "Binary", ..., or "Base 36"
};

} // namespace dexaro
