#pragma once

namespace dexaro::unicode {

// One code point against the ECMAScript character classes that the tools'
// text rules are written in.
bool isLetter(char32_t c);     // \p{L}
bool isNumber(char32_t c);     // \p{N}
bool isWhiteSpace(char32_t c); // \s

} // namespace dexaro::unicode
