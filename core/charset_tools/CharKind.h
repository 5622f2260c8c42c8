#pragma once

#include <QString>

namespace dexaro {

// What kind of character a code point is, for the character inspector.
enum class CharKind : quint8 {
    ascii,
    letter,
    space,
    invisible,
    control,
    bidi,
    combining,
    emoji,
    privateUse,
    replacement,
    surrogate,
};

inline constexpr int charKindCount = 11;

namespace charKinds {

QString label(CharKind kind);
// Every kind but ascii, letter, emoji and combining is hidden or unusual.
bool isUnusual(CharKind kind);
// The kind of a code point; a surrogate value counts as a lone surrogate.
CharKind classify(char32_t codePoint);
// The name of a character: our own short names for the troublesome ones,
// the Unicode name otherwise, "" when there is none.
QString name(char32_t codePoint);

} // namespace charKinds
} // namespace dexaro
