#pragma once

#include <QHash>
#include <QList>

namespace dexaro {

class TextDocument;

// Row breaks (soft wrap) and column checkpoints of the lines the editor
// has looked at, computed on demand from the character grid and kept until
// an edit touches the line. Only lines on screen are ever measured.
class LineShapes
{
public:
    // Longer lines are laid out piece by piece around what is visible.
    static constexpr qsizetype longLine = 1000;
    // Units between two column checkpoints of a long line.
    static constexpr qsizetype checkpointStride = 1024;
    // A wrapped row is cut here even if cells remain (runs of combining marks).
    static constexpr qsizetype longestRow = 2048;

    struct Shape
    {
        QList<qint32> rowStarts{0}; // offset of each row from the line start
        QList<qint32> checkOffsets; // long lines: offsets from the line start...
        QList<qint64> checkColumns; // ...and the column there
        qint64 columns = -1;        // cells of the whole line, when measured
    };

    void setDocument(const TextDocument *doc);
    // 0 switches wrapping off. Forgets every shape.
    void setWrapColumns(int columns);
    int wrapColumns() const { return m_wrapColumns; }
    void clear() { m_shapes.clear(); }

    const Shape &shape(qsizetype line);
    qsizetype rowCount(qsizetype line) { return shape(line).rowStarts.size(); }
    // Index of the row of `line` that holds `offset` (absolute).
    int rowOf(qsizetype line, qsizetype offset);

    // Column of an absolute offset in `line`, and the last offset whose
    // column does not pass `column` (no wrapping involved).
    qint64 columnAt(qsizetype line, qsizetype offset);
    qsizetype offsetAtColumn(qsizetype line, qint64 column);

    // After an edit: lines before `firstLine` keep their shapes, lines
    // through `lastOldLine` (old numbering) lose them, the others move by `lineDelta`.
    void edited(qsizetype firstLine, qsizetype lastOldLine, qsizetype lineDelta);

private:
    Shape measure(qsizetype line) const;

    const TextDocument *m_doc = nullptr;
    int m_wrapColumns = 0;
    QHash<qsizetype, Shape> m_shapes;
    Shape m_single;
};

} // namespace dexaro
