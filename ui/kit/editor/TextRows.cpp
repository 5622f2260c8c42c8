/*
 * Cuts a text into display rows in one forward pass and stores them as parallel lists, where one
 * index gives a row's start, end and line number. The outer loop finds lines, the inner one cuts
 * each into rows.
 */
#include "ui/kit/editor/TextRows.h"

#include <QStringView>

namespace dexaro {

TextRows TextRows::build(const QString &text)
{
    TextRows rows;
    const QStringView view(text);
    const qsizetype size = view.size();
    qsizetype lineStart = 0;
    qint32 lineNumber = 0;
    while (true) {
        qsizetype lineEnd = view.indexOf(u'\n', lineStart);
        const bool last = lineEnd < 0;
        if (last)
            lineEnd = size;
        qsizetype contentEnd = lineEnd;
        // Only a CR right before a line feed is dropped; one at the very end of the text stays in
        // its row.
        if (!last && contentEnd > lineStart && view[contentEnd - 1] == u'\r')
            --contentEnd;
        ++lineNumber;

        qsizetype rowStart = lineStart;
        bool first = true;
        // Runs at least once, so an empty line, and an empty text, still gets a row. A line of
        // 2,500 units gives rows of 1,000, 1,000 and 500, the last two numbered 0.
        do {
            qsizetype rowEnd = std::min(rowStart + rowLength, contentEnd);
            if (rowEnd < contentEnd && view[rowEnd - 1].isHighSurrogate() && view[rowEnd].isLowSurrogate())
                --rowEnd;
            rows.starts.append(qint32(rowStart));
            rows.ends.append(qint32(rowEnd));
            rows.lines.append(first ? lineNumber : 0);
            rows.widest = std::max(rows.widest, qint32(rowEnd - rowStart));
            first = false;
            rowStart = rowEnd;
        } while (rowStart < contentEnd);

        if (last)
            break;
        lineStart = lineEnd + 1;
    }
    rows.lineCount = lineNumber;
    return rows;
}

} // namespace dexaro
