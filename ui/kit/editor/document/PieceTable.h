#pragma once

#include "ui/kit/editor/document/TextBuffer.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace dexaro::textdoc {

// A stretch of one buffer. No two neighbouring pieces meet between a CR and
// an LF, so every break lies inside one piece and counts simply add up.
struct Piece
{
    BufferPtr buffer;
    qsizetype start = 0;
    qsizetype length = 0;
    BreakCounts breaks; // valid when `counted`
    bool counted = false;

    QStringView view() const { return QStringView(buffer->data() + start, length); }
    char16_t first() const { return buffer->data()[start]; }
    char16_t last() const { return buffer->data()[start + length - 1]; }
};
using Pieces = std::vector<Piece>;

// Up to `maxRun` pieces with their sums. Runs are never changed once built,
// so a snapshot shares them with the document.
struct Run
{
    Pieces pieces;
    qsizetype length = 0;
    BreakCounts breaks; // of the counted pieces
    qsizetype uncounted = 0;
};
using RunPtr = std::shared_ptr<const Run>;

// The text as a sequence of pieces, kept in runs with running sums so that
// offsets and lines are found by bisection. Copying it is cheap (the runs
// are shared); reading it is safe from any thread.
class PieceTable
{
public:
    static constexpr qsizetype maxRun = 128;

    qsizetype length() const { return m_starts.back(); }
    QChar at(qsizetype offset) const;
    // Calls `visit` with consecutive views of [from, to) until it returns false.
    void forEachChunk(qsizetype from, qsizetype to, const std::function<bool(QStringView)> &visit) const;
    QString slice(qsizetype from, qsizetype to) const;
    // The whole text; shares the given QString when it is one whole buffer.
    QString flatten() const;
    const QString *wholeBuffer() const;

    // What follows needs the UI thread (it reads the buffers' line indexes).

    // Replaces [from, to) by `inserted`; the pieces taken out go to `removed`.
    // `scratch` receives the CRLF pairs that edits bring together.
    void replace(qsizetype from, qsizetype to, const Pieces &inserted, Pieces *removed,
                 const std::function<Piece(QStringView)> &scratch);
    // Counts, now, pieces whose buffers have been indexed since.
    bool countPieces();
    bool isCounted() const { return m_uncounted == 0; }
    // Breaks of the whole text; of the counted pieces while some are not.
    BreakCounts breaks() const { return m_breaks; }

    // The offset where the line after the `breaks`-th break starts, or
    // -1 when that needs counts not yet known or the text has fewer breaks.
    qsizetype breakEnd(qint64 breaks) const;
    // The number of breaks that end at or before `offset`, or -1 when unknown.
    qint64 breaksBefore(qsizetype offset) const;
    // The breaks of the whole text, guessed from the parts counted so far.
    double estimatedBreaks() const;
    std::vector<BufferPtr> uncountedBuffers() const;

    static void countPiece(Piece &piece);

private:
    qsizetype runAt(qsizetype offset) const;
    void rebuildSums(qsizetype fromRun);
    static RunPtr makeRun(Pieces pieces);

    std::vector<RunPtr> m_runs;
    std::vector<qsizetype> m_starts{0};                   // offset of each run, and the length last
    std::vector<BreakCounts> m_breaksUpTo{BreakCounts{}}; // counted breaks before each run
    qsizetype m_firstUncountedRun = 0;                    // runs before it are fully counted
    qsizetype m_uncounted = 0;
    BreakCounts m_breaks;
};

} // namespace dexaro::textdoc
