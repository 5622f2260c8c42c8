/*
 * Measures text in character cells without laying it out, and decides where a string may be split.
 * advanceOver walks the code points and adds up columns through advance, which asks cellsOf for
 * those from U+0300 up. isSafeCut uses the same widths, so a character of no cells stays with the
 * one before it.
 */
#include "ui/kit/editor/view/Columns.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <utility>

namespace dexaro::columns {
namespace {

// Code point ranges drawn two cells wide: East Asian wide and full-width
// characters and the emoji blocks.
constexpr std::array<std::pair<char32_t, char32_t>, 22> wideRanges{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
}};

} // namespace

int cellsOf(char32_t c)
{
    if (c < 0x300)
        return 1;
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return 0; // joiners and variation selectors join the character before
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return 0;
    default:
        break;
    }
    // Finds the first range starting after c, so only the one before it can hold c; the table must
    // stay sorted and free of overlaps. For U+AC01 that is 0xAC00 to 0xD7A3, hence 2.
    const auto it = std::upper_bound(wideRanges.begin(), wideRanges.end(), c,
                                     [](char32_t value, const auto &range) { return value < range.first; });
    if (it != wideRanges.begin() && c <= std::prev(it)->second)
        return 2;
    return 1;
}

// The starting column matters because of tabs: a letter, a tab and a letter end at column 5 from
// 0, but at 9 from 3.
qint64 advanceOver(QStringView text, qint64 column)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        column = advance(c, column);
        i += units;
    }
    return column;
}

bool isSafeCut(QStringView text, qsizetype i)
{
    if (i <= 0 || i >= text.size())
        return true;
    const QChar next = text[i];
    if (next.isLowSurrogate() && text[i - 1].isHighSurrogate())
        return false;
    if (text[i - 1].unicode() == 0x200D)
        return false; // keep a joined emoji sequence together
    int units = 1;
    const char32_t c = codePointAt(text, i, &units);
    return c < 0x300 || c == u'\t' || cellsOf(c) != 0;
}

} // namespace dexaro::columns
