#include "core/regex/UnitScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

namespace dexaro::ecma {
namespace {

bool isTerminatorUnit(char16_t u)
{
    return u == u'\n' || u == u'\r' || (u | 1) == 0x2029;
}

#if defined(__SSE2__)
// The lowest unit of an 8-unit block whose mask bit pair is set.
int firstLane(int mask)
{
    return __builtin_ctz(static_cast<unsigned>(mask)) / 2;
}
#endif

#if defined(__SSE2__)
// One bit per unit of an 8-unit block whose units are all ASCII: whether the
// unit lies in one of the ranges.
unsigned rangeMask(__m128i units, const AsciiRanges &ascii)
{
    __m128i hits = _mm_setzero_si128();
    for (int i = 0; i < ascii.count; ++i) {
        const auto [low, high] = ascii.ranges[static_cast<size_t>(i)];
        if (low == high) {
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(units, _mm_set1_epi16(static_cast<short>(low))));
        } else {
            const __m128i above = _mm_cmpgt_epi16(units, _mm_set1_epi16(static_cast<short>(low - 1)));
            const __m128i below = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(high + 1)), units);
            hits = _mm_or_si128(hits, _mm_and_si128(above, below));
        }
    }
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(hits, _mm_setzero_si128())));
}

// Whether every unit of the block is below 0x80.
bool allAscii(__m128i units)
{
    const __m128i over = _mm_subs_epu16(units, _mm_set1_epi16(0x7F));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xFFFF;
}
#endif

} // namespace

AsciiRanges asciiRangesOf(const std::uint64_t *bits)
{
    AsciiRanges result;
    result.count = 0;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        if (!hasUnit(bits, unit))
            continue;
        if (result.count > 0 && result.ranges[static_cast<size_t>(result.count) - 1].second + 1 == unit) {
            result.ranges[static_cast<size_t>(result.count) - 1].second = unit;
            continue;
        }
        if (result.count == AsciiRanges::capacity) {
            result.count = -1;
            return result;
        }
        result.ranges[static_cast<size_t>(result.count++)] = {unit, unit};
    }
    return result;
}

std::int32_t findUnitIn(const char16_t *text, std::int32_t from, std::int32_t to, const std::uint64_t *bits,
                        const AsciiRanges &ascii)
{
    if (from < to && hasUnit(bits, text[from])) // dense sets: the common answer, at once
        return from;
#if defined(__SSE2__)
    if (ascii.usable()) {
        while (to - from >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
            if (allAscii(units)) {
                if (const unsigned mask = rangeMask(units, ascii))
                    return from + __builtin_ctz(mask);
            } else {
                for (std::int32_t i = 0; i < 8; ++i)
                    if (hasUnit(bits, text[from + i]))
                        return from + i;
            }
            from += 8;
        }
    }
#else
    (void)ascii;
#endif
    while (from < to && !hasUnit(bits, text[from]))
        ++from;
    return from;
}

std::int32_t findWordStart(const char16_t *text, std::int32_t from, std::int32_t to,
                           const std::uint64_t *first, const AsciiRanges &firstAscii, const CharSet &word,
                           const AsciiRanges &wordAscii)
{
    bool afterWord = from > 0 && word.contains(text[from - 1]);
#if defined(__SSE2__)
    if (firstAscii.usable() && wordAscii.usable()) {
        while (to - from >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
            if (allAscii(units)) {
                const unsigned words = rangeMask(units, wordAscii);
                const unsigned starts =
                    rangeMask(units, firstAscii) & ~((words << 1) | (afterWord ? 1u : 0u));
                if (starts)
                    return from + __builtin_ctz(starts);
                afterWord = (words >> 7) & 1;
            } else {
                for (std::int32_t i = 0; i < 8; ++i) {
                    const char16_t unit = text[from + i];
                    if (!afterWord && hasUnit(first, unit))
                        return from + i;
                    afterWord = word.contains(unit);
                }
            }
            from += 8;
        }
    }
#else
    (void)firstAscii;
    (void)wordAscii;
#endif
    for (; from < to; ++from) {
        const char16_t unit = text[from];
        if (!afterWord && hasUnit(first, unit))
            return from;
        afterWord = word.contains(unit);
    }
    return to;
}

std::int32_t findLineTerminator(const char16_t *text, std::int32_t from, std::int32_t to)
{
#if defined(__SSE2__)
    // Eight units per step; (u | 1) == 0x2029 covers U+2028 and U+2029.
    const __m128i newline = _mm_set1_epi16(u'\n');
    const __m128i carriage = _mm_set1_epi16(u'\r');
    const __m128i separator = _mm_set1_epi16(0x2029);
    const __m128i one = _mm_set1_epi16(1);
    while (to - from >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, newline), _mm_cmpeq_epi16(units, carriage)),
                         _mm_cmpeq_epi16(_mm_or_si128(units, one), separator));
        const int mask = _mm_movemask_epi8(hits);
        if (mask)
            return from + firstLane(mask);
        from += 8;
    }
#endif
    while (from < to && !isTerminatorUnit(text[from]))
        ++from;
    return from;
}

std::int32_t findLiteral(const char16_t *text, std::int32_t from, std::int32_t to,
                         std::u16string_view literal)
{
    const std::int32_t length = static_cast<std::int32_t>(literal.size());
    const std::int32_t last = to - length; // the last position where the literal fits
    const char16_t head = literal.front();
#if defined(__SSE2__)
    // Candidates where both the first and the last unit agree, eight at a time.
    const char16_t tail = literal.back();
    const __m128i heads = _mm_set1_epi16(static_cast<short>(head));
    const __m128i tails = _mm_set1_epi16(static_cast<short>(tail));
    while (last - from >= 7) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
        const __m128i final = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from + length - 1));
        int mask =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(first, heads), _mm_cmpeq_epi16(final, tails)));
        while (mask) {
            const std::int32_t at = from + firstLane(mask);
            if (std::memcmp(text + at, literal.data(), static_cast<size_t>(length) * sizeof(char16_t)) == 0)
                return at;
            mask &= mask - 1;
            mask &= mask - 1; // each unit sets two mask bits
        }
        from += 8;
    }
#endif
    for (; from <= last; ++from)
        if (text[from] == head &&
            std::memcmp(text + from, literal.data(), static_cast<size_t>(length) * sizeof(char16_t)) == 0)
            return from;
    return -1;
}

} // namespace dexaro::ecma
