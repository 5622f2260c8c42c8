#include "core/unicode/EcmaClasses.h"

#include <unicode/uchar.h>

namespace dexaro::unicode {

bool isLetter(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) != 0;
}

bool isNumber(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_N_MASK) != 0;
}

bool isWhiteSpace(char32_t c)
{
    // \s is the ECMAScript white space and line terminators: the Zs category
    // plus tab, the line breaks, vertical tab, form feed and the byte-order mark.
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x2028:
    case 0x2029:
    case 0xFEFF:
        return true;
    default:
        return u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
    }
}

} // namespace dexaro::unicode
