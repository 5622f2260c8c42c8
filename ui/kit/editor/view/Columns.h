#pragma once

#include <QString>
#include <QStringView>

namespace dexaro::columns {

// The editor places text on a grid of character cells (the font is
// monospaced): this is what wrapping and long-line segments are computed
// from, without shaping the text.
inline constexpr int tabWidth = 4;

// Cells taken by a code point that is not a tab: 0 for combining marks
// and format characters, 2 for wide East Asian characters and emoji, else 1.
int cellsOf(char32_t codePoint);

// The code point starting at `i` and its length in units (a lone surrogate
// stands for itself).
inline char32_t codePointAt(QStringView text, qsizetype i, int *units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

// The column after `codePoint` when it starts at `column`.
inline qint64 advance(char32_t codePoint, qint64 column)
{
    if (codePoint == u'\t')
        return column + tabWidth - column % tabWidth;
    if (codePoint < 0x300)
        return column + 1;
    return column + cellsOf(codePoint);
}

// The column reached after `text`, starting at `column`.
qint64 advanceOver(QStringView text, qint64 column);

// True where a cut between `text[i - 1]` and `text[i]` keeps characters
// whole: not inside a surrogate pair, not before a combining mark or joiner.
bool isSafeCut(QStringView text, qsizetype i);

} // namespace dexaro::columns
