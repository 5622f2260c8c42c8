#pragma once

#include "core/unicode/EcmaClasses.h"

namespace dexaro::sql {

// Character classes of the tokenizer, one code point each, with the meaning
// of the ECMAScript classes \p{L}, \p{N} and \s.
inline bool isLetter(char32_t c)
{
    return unicode::isLetter(c);
}
inline bool isNumber(char32_t c)
{
    return unicode::isNumber(c);
}
inline bool isSpace(char32_t c)
{
    return unicode::isWhiteSpace(c);
}

} // namespace dexaro::sql
