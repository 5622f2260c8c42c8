#pragma once

#include <cstdint>
#include <string_view>

namespace dexaro::ecma {

// Tight loops over UTF-16 text that the backtracking matcher runs between
// attempts: they decide where an attempt is worth starting, so they see
// every unit of the text and must cost little per unit.

// The first position in [from, to) holding a line terminator, or `to`.
std::int32_t findLineTerminator(const char16_t *text, std::int32_t from, std::int32_t to);

// The first position in [from, to) whose unit is set in `bits` (a bitmap of
// 65,536 units), or `to`.
inline std::int32_t findUnitIn(const char16_t *text, std::int32_t from, std::int32_t to,
                               const std::uint64_t *bits)
{
    while (from < to && !((bits[text[from] >> 6] >> (text[from] & 63)) & 1))
        ++from;
    return from;
}

// Where `literal` (not empty) first occurs in [from, to), or -1.
std::int32_t findLiteral(const char16_t *text, std::int32_t from, std::int32_t to,
                         std::u16string_view literal);

} // namespace dexaro::ecma
