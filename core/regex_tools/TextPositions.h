#pragma once

#include <QList>
#include <QString>

namespace dexaro {

struct TextPosition
{
    qsizetype line = 1;   // 1-based
    qsizetype column = 1; // 1-based, in code points from the line's start

    bool operator==(const TextPosition &) const = default;
};

// Line and column of many offsets in one pass over the text, counted as the
// editor's status line counts them: LF, CR and CRLF end a line, and a
// surrogate pair is one character. `offsets` must be ascending.
QList<TextPosition> textPositions(QStringView text, const QList<qsizetype> &offsets);

} // namespace dexaro
