#pragma once

#include "core/regex/CharSet.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dexaro::ecma {

// Tight loops over UTF-16 text that the backtracking matcher runs between
// attempts: they decide where an attempt is worth starting, so they see
// every unit of the text and must cost little per unit.

// The first position in [from, to) holding a line terminator, or `to`.
std::int32_t findLineTerminator(const char16_t *text, std::int32_t from, std::int32_t to);

// The ASCII members of a set of units as a few inclusive ranges, so that
// runs of ASCII text can be tested eight units at a time.
struct AsciiRanges
{
    static constexpr int capacity = 12;
    // Per range, its bounds widened by one and repeated for the eight lanes
    // of a vector compare: a unit u is inside when above < u < below.
    alignas(16) std::array<std::array<std::int16_t, 8>, capacity> above{};
    alignas(16) std::array<std::array<std::int16_t, 8>, capacity> below{};
    int count = -1; // -1: more ranges than fit, the vector test is not used
    // The ranges hold only units with bit 0x20 set and the unit is tested
    // with that bit set: ASCII letters then need one range for both cases.
    bool folded = false;
    bool asciiWords = false; // the ASCII members are exactly [0-9A-Z_a-z]

    bool usable() const { return count >= 0; }
};

// The ASCII ranges of the units set in `bits`, a bitmap of units of which
// only the first two words (units below 0x80) are read.
AsciiRanges asciiRangesOf(const std::uint64_t *bits);

inline bool hasUnit(const std::uint64_t *bits, char16_t unit)
{
    return (bits[unit >> 6] >> (unit & 63)) & 1;
}

// The first position in [from, to) whose unit is set in `bits`, or `to`.
// `ascii` holds the ASCII members of the same set.
std::int32_t findUnitIn(const char16_t *text, std::int32_t from, std::int32_t to, const std::uint64_t *bits,
                        const AsciiRanges &ascii);

// The first position in [from, to) whose unit is not accepted by a class,
// or `to`: the class accepts units in `set` (outside it when `negative`),
// and `accepted` holds the ASCII units it accepts. With `stopAtSurrogates`
// (Unicode mode, where a pair is one character) the run also ends at any
// surrogate, which the caller then reads as a character.
std::int32_t findRunEnd(const char16_t *text, std::int32_t from, std::int32_t to, const CharSet &set,
                        bool negative, const AsciiRanges &accepted, bool stopAtSurrogates = false);

// The first position in [from, to) where a unit set in `first` follows a
// unit that is not a word character (or the text's start), or `to`. Every
// unit in `first` is a word character; `word` is \w as the pattern reads it.
std::int32_t findWordStart(const char16_t *text, std::int32_t from, std::int32_t to,
                           const std::uint64_t *first, const AsciiRanges &firstAscii, const CharSet &word);

// Where `literal` (not empty) first occurs in [from, to), or -1.
std::int32_t findLiteral(const char16_t *text, std::int32_t from, std::int32_t to,
                         std::u16string_view literal);

} // namespace dexaro::ecma
