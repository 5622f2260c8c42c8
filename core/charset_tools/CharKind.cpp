/*
 * Puts each code point into exactly one kind by fixed ranges, and finds a name for it. classify
 * asks the range tests in turn and the first hit wins, so where ranges overlap their order decides
 * the answer; what no test claims is a letter. name searches a small sorted table first and turns
 * to ICU only when the table has no entry. Nothing here keeps state between calls.
 */
#include "core/charset_tools/CharKind.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

namespace dexaro::charKinds {

namespace {

// Covers high and low surrogates alike. A valid pair has to be joined into one code point before
// it gets here, or each half counts as a lone surrogate.
bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool isBidi(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The range from U+200B stops at U+200D because the next two, U+200E and U+200F, are direction
// marks and belong to isBidi. U+034F also lies inside the first range of isCombining, so this test
// has to run before that one.
bool isInvisible(char32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x180E || (c >= 0x200B && c <= 0x200D) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           (c >= 0xE0000 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// The plain space U+0020 is left out since classify has already returned ascii for it. U+200B has
// no width and is found under isInvisible instead.
bool isUnusualSpace(char32_t c)
{
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Covers the blocks of general combining marks only. Marks that live inside a script's own block,
// such as the Hebrew point U+05B0, come out as letters.
bool isCombining(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool isPrivateUse(char32_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFF);
}

bool isEmoji(char32_t c)
{
    return (c >= 0x2600 && c <= 0x27BF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// An entry of the table that name searches by halving. A new entry must go in at its sorted place,
// or the search can miss it and others.
struct NamedChar
{
    char32_t codePoint;
    const char *name;
};

// Sorted by code point. Where Unicode has no name (controls) or a confusing
// one (U+FEFF), these are the names people know the characters by.
constexpr NamedChar namedChars[] = {
    {0x0000, "NULL"},
    {0x0009, "TAB"},
    {0x000A, "LINE FEED"},
    {0x000D, "CARRIAGE RETURN"},
    {0x001B, "ESCAPE"},
    {0x0020, "SPACE"},
    {0x007F, "DELETE"},
    {0x00A0, "NO-BREAK SPACE"},
    {0x00AD, "SOFT HYPHEN"},
    {0x034F, "COMBINING GRAPHEME JOINER"},
    {0x061C, "ARABIC LETTER MARK"},
    {0x1680, "OGHAM SPACE MARK"},
    {0x180E, "MONGOLIAN VOWEL SEPARATOR"},
    {0x2000, "EN QUAD"},
    {0x2001, "EM QUAD"},
    {0x2002, "EN SPACE"},
    {0x2003, "EM SPACE"},
    {0x2004, "THREE-PER-EM SPACE"},
    {0x2005, "FOUR-PER-EM SPACE"},
    {0x2006, "SIX-PER-EM SPACE"},
    {0x2007, "FIGURE SPACE"},
    {0x2008, "PUNCTUATION SPACE"},
    {0x2009, "THIN SPACE"},
    {0x200A, "HAIR SPACE"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2010, "HYPHEN"},
    {0x2011, "NON-BREAKING HYPHEN"},
    {0x2012, "FIGURE DASH"},
    {0x2013, "EN DASH"},
    {0x2014, "EM DASH"},
    {0x2018, "LEFT SINGLE QUOTATION MARK"},
    {0x2019, "RIGHT SINGLE QUOTATION MARK"},
    {0x201C, "LEFT DOUBLE QUOTATION MARK"},
    {0x201D, "RIGHT DOUBLE QUOTATION MARK"},
    {0x2026, "HORIZONTAL ELLIPSIS"},
    {0x2028, "LINE SEPARATOR"},
    {0x2029, "PARAGRAPH SEPARATOR"},
    {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x202F, "NARROW NO-BREAK SPACE"},
    {0x205F, "MEDIUM MATHEMATICAL SPACE"},
    {0x2060, "WORD JOINER"},
    {0x2066, "LEFT-TO-RIGHT ISOLATE"},
    {0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, "FIRST STRONG ISOLATE"},
    {0x2069, "POP DIRECTIONAL ISOLATE"},
    {0x2212, "MINUS SIGN"},
    {0x3000, "IDEOGRAPHIC SPACE"},
    {0xFE0F, "VARIATION SELECTOR-16"},
    {0xFEFF, "BYTE ORDER MARK (ZERO WIDTH NO-BREAK SPACE)"},
    {0xFFFD, "REPLACEMENT CHARACTER"},
};

} // namespace

QString label(CharKind kind)
{
    // There is no default case, so compilers can warn when a new kind has no label. The empty
    // string after the switch is for values outside the enum.
    switch (kind) {
    case CharKind::ascii:
        return QStringLiteral("ASCII");
    case CharKind::letter:
        return QStringLiteral("Non-ASCII");
    case CharKind::space:
        return QStringLiteral("Unusual space");
    case CharKind::invisible:
        return QStringLiteral("Invisible");
    case CharKind::control:
        return QStringLiteral("Control");
    case CharKind::bidi:
        return QStringLiteral("Direction control");
    case CharKind::combining:
        return QStringLiteral("Combining mark");
    case CharKind::emoji:
        return QStringLiteral("Emoji or symbol");
    case CharKind::privateUse:
        return QStringLiteral("Private use");
    case CharKind::replacement:
        return QStringLiteral("Replacement (decoding error)");
    case CharKind::surrogate:
        return QStringLiteral("Lone surrogate");
    }
    return QString();
}

// Written as a list of exceptions, so a kind added to the enum counts as unusual until it is named
// here.
bool isUnusual(CharKind kind)
{
    return kind != CharKind::ascii && kind != CharKind::letter && kind != CharKind::emoji &&
           kind != CharKind::combining;
}

CharKind classify(char32_t c)
{
    if (isSurrogate(c))
        return CharKind::surrogate;
    // Tab, line feed and carriage return are ordinary in text and have to be picked out before the
    // next test, which would call them controls.
    if (c == 9 || c == 10 || c == 13)
        return CharKind::ascii;
    // Besides the controls below 32 this takes DEL (127) and the C1 range up to 159. U+00A0 is
    // 160, so it passes on and is later found to be a space.
    if (c < 32 || (c >= 127 && c <= 159))
        return CharKind::control;
    if (c < 127)
        return CharKind::ascii;
    if (c == 0xFFFD)
        return CharKind::replacement;
    if (isBidi(c))
        return CharKind::bidi;
    if (isInvisible(c))
        return CharKind::invisible;
    if (isUnusualSpace(c))
        return CharKind::space;
    if (isCombining(c))
        return CharKind::combining;
    if (isPrivateUse(c))
        return CharKind::privateUse;
    if (isEmoji(c))
        return CharKind::emoji;
    return CharKind::letter;
}

QString name(char32_t codePoint)
{
    // lower_bound gives the first entry that isn't below the code point, which need not be a
    // match: U+00A1 lands on the entry for U+00AD. Hence the equality check that follows, and the
    // check for the end before it is read.
    const auto *found =
        std::lower_bound(std::begin(namedChars), std::end(namedChars), codePoint,
                         [](const NamedChar &entry, char32_t c) { return entry.codePoint < c; });
    if (found != std::end(namedChars) && found->codePoint == codePoint)
        return QString::fromLatin1(found->name);
    if (codePoint > 0x10FFFF)
        return QString();
    // A name too long for the buffer makes ICU report a failure, which ends in an empty string,
    // not a cut one. A code point without a name gives length 0 and ends the same way.
    std::array<char, 128> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_charName(UChar32(codePoint), U_UNICODE_CHAR_NAME, buffer.data(), int32_t(buffer.size()), &status);
    if (U_FAILURE(status) || length <= 0)
        return QString();
    return QString::fromLatin1(buffer.data(), qMin<qsizetype>(length, buffer.size()));
}

} // namespace dexaro::charKinds
