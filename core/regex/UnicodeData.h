#pragma once

#include "core/regex/CharSet.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace dexaro::ecma {

// Case folding as the matcher needs it for the i flag. Without the u flag a
// character is folded by its full upper-case mapping (kept only when that is
// one unit and does not turn non-ASCII into ASCII); with the u flag by simple
// case folding.
char32_t canonicalize(char32_t c, bool unicode);

// The set extended so that it holds canonicalize(c) for each of its members:
// a character then matches when its canonical form is in the result.
CharSet canonicalized(const CharSet &set, bool unicode);

// Every unit whose canonical form is `canonical` (used to find candidate
// first characters of a case-insensitive pattern).
std::vector<char32_t> caseVariants(char32_t canonical, bool unicode);

// Every member replaced by its simple case folding, and every character
// that folding leaves unchanged: the operands and the universe of class set
// operations under the v and i flags.
CharSet simpleFolded(const CharSet &set);
CharSet foldedCharacters();

CharSet digitSet();
CharSet spaceSet();
// \w; with both u and i it also holds the characters that fold into it.
CharSet wordSet(bool unicode, bool ignoreCase);
// Inline: the matcher's hot loops call it for every unit they pass.
inline bool isLineTerminator(char32_t c)
{
    return c == u'\n' || c == u'\r' || (c | 1) == 0x2029;
}

// \p{name} or \p{name=value} in Unicode mode; nothing for an unknown name.
std::optional<CharSet> propertySet(const QString &name, const QString &value);

// \p{name} for a property of strings such as RGI_Emoji (v flag only): its
// single characters and its sequences of several. False for another name.
bool propertyOfStrings(const QString &name, CharSet &characters, std::vector<std::u32string> &strings);

bool isIdentifierStart(char32_t c);
bool isIdentifierPart(char32_t c);

} // namespace dexaro::ecma
