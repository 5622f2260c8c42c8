#pragma once

#include <QList>
#include <QString>

namespace dexaro {

// The display rows of a text for TextViewer, built in one linear pass:
// lines split at line feeds (a carriage return ending a line is dropped)
// and cut into rows of at most `rowLength` code units, never between the
// two halves of a surrogate pair.
struct TextRows
{
    static constexpr qsizetype rowLength = 1000;

    QList<qint32> starts;
    QList<qint32> ends;
    // 1-based line number of the row's line, or 0 on a continuation row.
    QList<qint32> lines;
    qint32 widest = 0;
    qint32 lineCount = 0;

    qsizetype size() const { return starts.size(); }

    static TextRows build(const QString &text);
};

} // namespace dexaro
