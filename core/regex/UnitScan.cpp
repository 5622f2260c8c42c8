/*
 * Finds the next position of interest in UTF-16 text: a unit from a set, the end of a run, a word
 * start, a line terminator or a literal. With SSE2 the scans test eight units at a time while a
 * full block remains, and a plain loop does the rest, or all of it on other targets, with the same
 * result. asciiRangesOf turns a bitmap into the ranges that the vector test compares against; it
 * has to run before the scans that take such ranges. Units from 0x80 on don't fit those ranges and
 * are looked up one by one in the bitmap or CharSet.
 */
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
    // The byte mask has two bits per unit, so 0x0030 has its lowest bit at 4 and gives unit 2. The
    // mask must not be 0, for which __builtin_ctz is undefined.
    return __builtin_ctz(static_cast<unsigned>(mask)) / 2;
}
#endif

#if defined(__SSE2__)
// One bit per unit of an 8-unit block.
unsigned laneBits(__m128i hits)
{
    // Each lane must be all ones or all zeros. Packing narrows it to one byte with the same sign,
    // and the zero operand keeps the upper eight bits clear: hits in lanes 0 and 3 give 0b1001.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(hits, _mm_setzero_si128())));
}

// Whether each unit lies in one of the ranges; 0 for units from 0x80 on.
unsigned rangeMask(__m128i units, const AsciiRanges &ascii)
{
    // Setting bit 0x20 sends 'K' (0x4B) to 'k' (0x6B). Units from 0x80 on stay above ASCII.
    if (ascii.folded)
        units = _mm_or_si128(units, _mm_set1_epi16(0x20));
    __m128i hits = _mm_setzero_si128();
    for (int i = 0; i < ascii.count; ++i) {
        // The aligned load works because each row is 16 bytes and the arrays are aligned to 16.
        const __m128i above =
            _mm_load_si128(reinterpret_cast<const __m128i *>(ascii.above[static_cast<size_t>(i)].data()));
        const __m128i below =
            _mm_load_si128(reinterpret_cast<const __m128i *>(ascii.below[static_cast<size_t>(i)].data()));
        // The compares are signed. Units from 0x8000 on count as negative and fail against
        // `above`, which is at least -1; units from 0x80 to 0x7FFF fail against `below`, which is
        // at most 0x80.
        hits =
            _mm_or_si128(hits, _mm_and_si128(_mm_cmpgt_epi16(units, above), _mm_cmpgt_epi16(below, units)));
    }
    return laneBits(hits);
}

// Whether each unit is an ASCII word character [0-9A-Za-z_]: \w holds
// these under every flag (its other members are not ASCII).
unsigned asciiWordMask(__m128i units)
{
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16('0' - 1)),
                                        _mm_cmpgt_epi16(_mm_set1_epi16('9' + 1), units));
    // Only letters are tested with the bit set. Digits need the raw unit, since the control
    // character 0x10 would otherwise turn into '0' (0x30).
    const __m128i folded = _mm_or_si128(units, _mm_set1_epi16(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(folded, _mm_set1_epi16('a' - 1)),
                                         _mm_cmpgt_epi16(_mm_set1_epi16('z' + 1), folded));
    const __m128i underscore = _mm_cmpeq_epi16(units, _mm_set1_epi16('_'));
    return laneBits(_mm_or_si128(_mm_or_si128(digit, letter), underscore));
}

// The units from 0x80 on, which the masks above leave to a table lookup.
unsigned nonAsciiMask(__m128i units)
{
    // The subtraction saturates, so 0x7F and below give 0 while 0x80 gives 1. The compare marks
    // the ASCII lanes and the final XOR flips that into the others.
    const __m128i over = _mm_subs_epu16(units, _mm_set1_epi16(0x7F));
    return laneBits(_mm_cmpeq_epi16(over, _mm_setzero_si128())) ^ 0xFFu;
}
#endif

} // namespace

namespace {

// The ranges of the ASCII units `member` accepts, keeping only units with
// bit 0x20 set when `folded`.
AsciiRanges collectRanges(const std::uint64_t *bits, bool folded)
{
    AsciiRanges result;
    result.count = 0;
    result.folded = folded;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        if (!hasUnit(bits, unit) || (folded && !(unit & 0x20)))
            continue;
        // `below` is one past the range's last unit, so equality means that `unit` extends it. For
        // the digits, `above` stays 0x2F while `below` grows from 0x31 to 0x3A.
        if (result.count > 0 && result.below[static_cast<size_t>(result.count) - 1][0] == unit) {
            result.below[static_cast<size_t>(result.count) - 1].fill(static_cast<std::int16_t>(unit + 1));
            continue;
        }
        // A range beyond the capacity makes the whole result unusable; a partial list would miss
        // members.
        if (result.count == AsciiRanges::capacity) {
            result.count = -1;
            return result;
        }
        // Unit 0 gives -1 here, which works because the bounds are signed.
        result.above[static_cast<size_t>(result.count)].fill(static_cast<std::int16_t>(unit - 1));
        result.below[static_cast<size_t>(result.count)].fill(static_cast<std::int16_t>(unit + 1));
        ++result.count;
    }
    return result;
}

} // namespace

AsciiRanges asciiRangesOf(const std::uint64_t *bits)
{
    bool foldable = true;
    bool asciiWords = true;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        // Folding is allowed only if each unit and its partner with bit 0x20 set are both in or
        // both out. [A-Za-z] passes; the digits fail, because 0x30 is a member and 0x10 is not.
        foldable = foldable && hasUnit(bits, unit) == hasUnit(bits, unit | 0x20);
        const bool word = (unit >= '0' && unit <= '9') || (unit >= 'A' && unit <= 'Z') ||
                          (unit >= 'a' && unit <= 'z') || unit == '_';
        asciiWords = asciiWords && hasUnit(bits, unit) == word;
    }
    AsciiRanges result = collectRanges(bits, false);
    if (foldable) {
        const AsciiRanges folded = collectRanges(bits, true);
        // The folded form has to save ranges, as it costs an extra OR per block: [A-Za-z] goes
        // from two ranges to one.
        if (folded.usable() && (!result.usable() || folded.count < result.count))
            result = folded;
    }
    // Set last, because `result` may just have been replaced by the folded ranges.
    result.asciiWords = asciiWords;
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
            const unsigned hits = rangeMask(units, ascii);
            const int limit = hits ? __builtin_ctz(hits) : 8;
            // Only non-ASCII units before the first ASCII hit can give an earlier answer. With
            // that hit in lane 5 the mask is 0x1F; with no hit, limit 8 lets all lanes through.
            // Clearing the lowest bit each time visits them from left to right.
            for (unsigned rest = nonAsciiMask(units) & ((1u << limit) - 1); rest; rest &= rest - 1) {
                const int lane = __builtin_ctz(rest);
                if (hasUnit(bits, text[from + lane]))
                    return from + lane;
            }
            if (limit < 8)
                return from + limit;
            from += 8;
        }
    }
#else
    (void)ascii;
#endif
    // Takes the last units, fewer than eight, or the whole text when the ranges are not usable.
    while (from < to && !hasUnit(bits, text[from]))
        ++from;
    return from;
}

std::int32_t findRunEnd(const char16_t *text, std::int32_t from, std::int32_t to, const CharSet &set,
                        bool negative, const AsciiRanges &accepted, bool stopAtSurrogates)
{
    const auto accepts = [&](char16_t unit) {
        // Surrogates are refused before the set is asked, so a negated class does not take them in
        // either.
        return !(stopAtSurrogates && unit >= 0xD800 && unit <= 0xDFFF) && set.contains(unit) != negative;
    };
#if defined(__SSE2__)
    if (accepted.usable()) {
        while (to - from >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
            const unsigned other = nonAsciiMask(units);
            // The first ASCII unit outside the class ends the run at the
            // latest; the units before it that are not ASCII are looked up
            // in order (a search each), up to the first one outside.
            const unsigned outside = ~(rangeMask(units, accepted) | other) & 0xFFu;
            const int limit = outside ? __builtin_ctz(outside) : 8;
            for (unsigned rest = other & ((1u << limit) - 1); rest; rest &= rest - 1) {
                const int lane = __builtin_ctz(rest);
                if (!accepts(text[from + lane]))
                    return from + lane;
            }
            if (limit < 8)
                return from + limit;
            from += 8;
        }
    }
#else
    (void)accepted;
#endif
    while (from < to && accepts(text[from]))
        ++from;
    return from;
}

std::int32_t findWordStart(const char16_t *text, std::int32_t from, std::int32_t to,
                           const std::uint64_t *first, const AsciiRanges &firstAscii, const CharSet &word)
{
    // Looks one unit back, before `from`, so `text` must point at the start of the text and not at
    // the range to scan.
    bool afterWord = from > 0 && word.contains(text[from - 1]);
#if defined(__SSE2__)
    if (firstAscii.usable()) {
        while (to - from >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
            unsigned words = asciiWordMask(units);
            // When the ASCII members of `first` are exactly the word characters, the word mask
            // already is the answer.
            unsigned firsts = firstAscii.asciiWords ? words : rangeMask(units, firstAscii);
            for (unsigned other = nonAsciiMask(units); other; other &= other - 1) {
                const int lane = __builtin_ctz(other);
                const char16_t unit = text[from + lane];
                words |= word.contains(unit) ? 1u << lane : 0u;
                firsts |= hasUnit(first, unit) ? 1u << lane : 0u;
            }
            // The shift lays each unit's word status over its successor, and bit 0 takes the
            // status from before the block. For " cat dog" and \w, words is 0b11101110 and starts
            // is 0b00100010, so the result is lane 1.
            const unsigned starts = firsts & ~((words << 1) | (afterWord ? 1u : 0u));
            if (starts)
                return from + __builtin_ctz(starts);
            // Carries the status of the block's last unit over, so that a word crossing into the
            // next block does not start again there.
            afterWord = (words >> 7) & 1;
            from += 8;
        }
    }
#else
    (void)firstAscii;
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
    // Handles the units left after the last full block.
    while (from < to && !isTerminatorUnit(text[from]))
        ++from;
    return from;
}

std::int32_t findLiteral(const char16_t *text, std::int32_t from, std::int32_t to,
                         std::u16string_view literal)
{
    const std::int32_t length = static_cast<std::int32_t>(literal.size());
    // Falls below `from` when the literal is longer than the range; both loops are then skipped
    // and the result is -1.
    const std::int32_t last = to - length; // the last position where the literal fits
    const char16_t head = literal.front();
#if defined(__SSE2__)
    // Candidates where both the first and the last unit agree, eight at a time.
    const char16_t tail = literal.back();
    const __m128i heads = _mm_set1_epi16(static_cast<short>(head));
    const __m128i tails = _mm_set1_epi16(static_cast<short>(tail));
    // Eight candidates need from + 7 <= last. The second load then ends at from + length + 6,
    // which is at most to - 1, so neither load reads beyond the range.
    while (last - from >= 7) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
        const __m128i final = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from + length - 1));
        int mask =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(first, heads), _mm_cmpeq_epi16(final, tails)));
        while (mask) {
            // Lanes are tried from the lowest up, so the first full match is also the earliest
            // one. The two-unit test only filters; memcmp decides.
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
