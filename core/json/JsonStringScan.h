#pragma once

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dexaro {

// A code unit that cannot stand for itself inside a JSON string: the parser
// stops on it and the writer escapes it.
inline bool isStringSpecial(char16_t c)
{
    return c < 0x20 || c == u'"' || c == u'\\';
}

#if defined(__SSE2__)
// One bit pair per special unit among eight: bit 2i is set when unit i is
// special, so the first special unit is countr_zero(mask) / 2.
inline int stringSpecialMask(__m128i units)
{
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i lastControl = _mm_set1_epi16(0x1F);
    // A unit minus 0x1F, saturated at zero, is zero exactly for controls.
    const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(units, lastControl), _mm_setzero_si128());
    return _mm_movemask_epi8(_mm_or_si128(
        control, _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash))));
}
#endif

// The first special code unit in [begin, end), or `end`. Plain text is the
// bulk of most documents, so it is checked eight units at a time.
inline const char16_t *findStringSpecial(const char16_t *begin, const char16_t *end)
{
    const char16_t *p = begin;
#if defined(__SSE2__)
    for (; end - p >= 8; p += 8) {
        if (const int mask = stringSpecialMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))))
            return p + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    while (p != end && !isStringSpecial(*p))
        ++p;
    return p;
}

// Copies the plain units from `from` to `to` up to the first special one or
// `end`, and moves both pointers past what was copied. Each step stores a
// whole block of eight units before looking where the plain run ends, so up
// to eight units past the copied ones may be overwritten: `to` needs room
// for the run plus eight.
inline void copyUntilStringSpecial(const char16_t *&from, const char16_t *end, char16_t *&to)
{
#if defined(__SSE2__)
    for (; end - from >= 8; from += 8, to += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), units);
        if (const int mask = stringSpecialMask(units)) {
            const int plain = std::countr_zero(unsigned(mask)) / 2;
            from += plain;
            to += plain;
            return;
        }
    }
#endif
    while (from != end && !isStringSpecial(*from))
        *to++ = *from++;
}

} // namespace dexaro
