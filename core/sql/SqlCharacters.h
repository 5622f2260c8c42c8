#pragma once

namespace dexaro::sql {

// Character classes of the tokenizer, one code point each, with the meaning
// of the ECMAScript classes \p{L}, \p{N} and \s.
bool isLetter(char32_t c);
bool isNumber(char32_t c);
bool isSpace(char32_t c);

} // namespace dexaro::sql
