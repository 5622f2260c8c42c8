/*
 * Classifies single code points by ICU category masks, a white-space test or short literal lists,
 * without keeping any state.
 */
#include "core/text_stats/UnicodeClasses.h"

#include "core/unicode/EcmaClasses.h"

#include <unicode/uchar.h>

namespace dexaro::text_stats {

bool isSpace(char32_t c)
{
    return unicode::isWhiteSpace(c);
}

bool isLetterOrNumber(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// Marks count here too, so a letter followed by a combining accent stays in one word.
bool isWordCharacter(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0;
}

bool isWordJoiner(char32_t c)
{
    return c == U'\'' || c == U'\u2019' || c == U'_' || c == U'-';
}

bool endsSentence(char32_t c)
{
    return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026';
}

} // namespace dexaro::text_stats
