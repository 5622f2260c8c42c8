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

} // namespace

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
