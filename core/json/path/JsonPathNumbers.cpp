/*
 * Converts JSON number text to a double, and counts and orders UTF-16 strings by whole code points
 * rather than by 16-bit units. The functions are independent of each other and keep no state.
 */
#include "core/json/path/JsonPathNumbers.h"

#include <QChar>

#include <charconv>
#include <cstdlib>
#include <string>

namespace dexaro::jsonpath {

double numberValue(QStringView text)
{
    // Numbers are ASCII; most fit a small buffer.
    char small[64];
    std::string large;
    char *buffer = small;
    if (text.size() >= qsizetype(sizeof small)) {
        large.resize(size_t(text.size()) + 1);
        buffer = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        buffer[i] = char(text[i].unicode());
    // strtod below needs this terminator; from_chars works from the end pointer instead. The size
    // test above leaves room for it: 63 characters fit in small, 64 go to large.
    buffer[text.size()] = '\0';
    double value = 0;
    const std::from_chars_result result = std::from_chars(buffer, buffer + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return std::strtod(buffer, nullptr); // ±HUGE_VAL or 0, as the exponent says
    return value;
}

qsizetype scalarCount(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

int compareByCodePoint(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Surrogates (astral characters) sort after U+E000..U+FFFF.
        const auto rank = [](char16_t unit) -> int {
            // The ranks close the surrogate gap: U+FFFD becomes 0xF7FD, while 0xD83D, the first
            // half of U+1F600, becomes 0xF83D and so sorts later.
            if (unit >= 0xE000)
                return unit - 0x800;
            if (unit >= 0xD800)
                return unit + 0x2000;
            return unit;
        };
        return rank(x) < rank(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace dexaro::jsonpath
