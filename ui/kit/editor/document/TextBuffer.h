#pragma once

#include "ui/kit/editor/document/BreakScan.h"

#include <QString>

#include <memory>
#include <vector>

namespace dexaro::textdoc {

// One buffer the pieces of a document point into: either a text given whole
// (shared with its QString, never copied) or an append-only chunk for typed
// and pasted text. Units once written never change, so other threads may read
// any range a piece covers while the UI thread appends behind it.
//
// Each buffer keeps its own line index: the break counts before every block
// of `blockSize` units. A large text is indexed on a worker; until then only
// the blocks counted so far are known (see indexedUnits()).
class TextBuffer
{
public:
    static constexpr qsizetype blockSize = 1024;

    // Shares `text`; counts the first `indexNow` units at once (all when -1).
    static std::shared_ptr<TextBuffer> wrap(const QString &text, qsizetype indexNow = -1);
    static std::shared_ptr<TextBuffer> chunk(qsizetype capacity);

    const char16_t *data() const { return m_data; }

    // The following are for the UI thread only.
    qsizetype size() const { return m_size; }
    qsizetype room() const { return m_capacity - m_size; }
    // Appends to a chunk; returns where the units start.
    qsizetype append(QStringView text);
    // The QString this buffer shares, when it was given whole.
    const QString *whole() const { return m_chunk ? nullptr : &m_text; }

    // Offsets up to which break counts are known without waiting.
    qsizetype indexedUnits() const;
    bool isIndexed() const { return indexedUnits() >= m_size; }
    // Break counts of [0, x) in the buffer; a short scan for x up to indexedUnits().
    BreakCounts countsBefore(qsizetype x) const;
    // Breaks of [from, to) as one piece of a document: a CR at its end is a
    // break of its own, an LF at its start is not part of a pair.
    BreakCounts pieceCounts(qsizetype from, qsizetype to) const;
    // Where the `breaks`-th break of the piece [from, to) ends, or -1.
    qsizetype pieceBreakEnd(qsizetype from, qsizetype to, qint64 breaks) const;

    // The counts of each block in [first, last), for a worker: only reads units.
    static std::vector<BreakCounts> scanBlocks(const char16_t *data, qsizetype size, qsizetype first,
                                               qsizetype last);
    qsizetype blockCount() const { return (m_size + blockSize - 1) / blockSize; }
    qsizetype indexedBlocks() const { return qsizetype(m_prefix.size()) - 1; }
    // Adds the worker's counts of the blocks after those indexed so far.
    void addBlocks(const std::vector<BreakCounts> &blocks);

private:
    TextBuffer() = default;
    void indexCompleteBlocks();

    QString m_text;                      // the shared text, for a wrapped buffer
    std::unique_ptr<char16_t[]> m_chunk; // the storage of a chunk
    const char16_t *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    // Break counts before each indexed block; m_prefix[0] is zero.
    std::vector<BreakCounts> m_prefix{BreakCounts{}};
};

using BufferPtr = std::shared_ptr<TextBuffer>;

} // namespace dexaro::textdoc
