#pragma once

namespace dexaro::text_stats {

// One code point against the ECMAScript classes the counter is defined by.
bool isSpace(char32_t c);          // \s
bool isLetterOrNumber(char32_t c); // [\p{L}\p{N}]
bool isWordCharacter(char32_t c);  // [\p{L}\p{N}\p{M}]
bool isWordJoiner(char32_t c);     // ['’_-]
bool endsSentence(char32_t c);     // [.!?…]

} // namespace dexaro::text_stats
