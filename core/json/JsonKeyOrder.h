#pragma once

#include <QStringView>

#include <algorithm>

namespace dexaro::json {

// Orders texts by Unicode code point. UTF-16 code-unit order differs only
// where a surrogate meets a unit from U+E000 up; surrogates are moved above
// those units so that pairs (code points above U+FFFF) sort last.
inline bool codePointLess(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a.utf16()[i];
        char16_t y = b.utf16()[i];
        if (x == y)
            continue;
        auto rank = [](char16_t unit) -> char32_t {
            if (unit >= 0xD800 && unit <= 0xDFFF)
                return char32_t(unit) + 0x2000;
            if (unit >= 0xE000)
                return char32_t(unit) - 0x800;
            return unit;
        };
        return rank(x) < rank(y);
    }
    return a.size() < b.size();
}

} // namespace dexaro::json
