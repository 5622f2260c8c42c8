/*
 * Formats a byte count by dividing by 1000 until the value is below 1000 or GB is reached;
 * negative counts read "0 bytes".
 */
#include "ui/kit/components/ByteCount.h"

#include <array>
#include <cmath>

namespace dexaro {

QString byteCount(qint64 n)
{
    if (n < 1000)
        return QString::number(std::max<qint64>(n, 0)) + QStringLiteral(" bytes");
    static const std::array<QString, 3> units{QStringLiteral("KB"), QStringLiteral("MB"),
                                              QStringLiteral("GB")};
    double value = n / 1000.0;
    size_t unit = 0;
    // 2500000 starts as 2500 KB, then becomes 2.5 with unit 1: "2.5 MB".
    while (value >= 1000 && unit + 1 < units.size()) {
        value /= 1000;
        ++unit;
    }
    const int decimals = value < 10 ? 1 : 0;
    return QString::number(value, 'f', decimals) + u' ' + units[unit];
}

} // namespace dexaro
