/*
 * Tests a key one code point at a time and stops at the first that is not allowed; position does
 * not matter, so 1a passes.
 */
#include "core/json/JsonTools.h"

#include <unicode/uchar.h>

namespace dexaro {

bool JsonTools::isIdentifier(QStringView key)
{
    if (key.isEmpty())
        return false;
    const char16_t *units = key.utf16();
    for (qsizetype i = 0; i < key.size(); ++i) {
        char32_t codePoint = units[i];
        // An unpaired surrogate stays as it is and fails the category test below.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < key.size() && QChar::isLowSurrogate(units[i + 1])) {
            codePoint = QChar::surrogateToUcs4(units[i], units[i + 1]);
            ++i;
        }
        if (codePoint == U'_')
            continue;
        // Letters and numbers of every script: the general categories L* and N*.
        if ((U_GET_GC_MASK(UChar32(codePoint)) & (U_GC_L_MASK | U_GC_N_MASK)) == 0)
            return false;
    }
    return true;
}

} // namespace dexaro
