#include "ui/kit/editor/document/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace dexaro::textdoc {

std::shared_ptr<TextBuffer> TextBuffer::wrap(const QString &text, qsizetype indexNow)
{
    std::shared_ptr<TextBuffer> buffer(new TextBuffer);
    buffer->m_text = text;
    buffer->m_data = reinterpret_cast<const char16_t *>(buffer->m_text.constData());
    buffer->m_size = buffer->m_capacity = text.size();
    const qsizetype blocks = buffer->blockCount();
    const qsizetype now = indexNow < 0 ? blocks : std::min(blocks, (indexNow + blockSize - 1) / blockSize);
    buffer->addBlocks(scanBlocks(buffer->m_data, buffer->m_size, 0, now));
    return buffer;
}

std::shared_ptr<TextBuffer> TextBuffer::chunk(qsizetype capacity)
{
    std::shared_ptr<TextBuffer> buffer(new TextBuffer);
    buffer->m_chunk.reset(new char16_t[std::size_t(capacity)]);
    buffer->m_data = buffer->m_chunk.get();
    buffer->m_capacity = capacity;
    return buffer;
}

qsizetype TextBuffer::append(QStringView text)
{
    Q_ASSERT(m_chunk && text.size() <= room());
    const qsizetype start = m_size;
    std::memcpy(m_chunk.get() + start, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    m_size += text.size();
    indexCompleteBlocks();
    return start;
}

void TextBuffer::indexCompleteBlocks()
{
    // A block of a growing chunk is final once the unit after it exists:
    // a CR at its end may still be joined by an LF.
    const qsizetype complete = m_size > 0 ? (m_size - 1) / blockSize : 0;
    if (complete > indexedBlocks())
        addBlocks(scanBlocks(m_data, m_size, indexedBlocks(), complete));
}

qsizetype TextBuffer::indexedUnits() const
{
    // Counts inside the block after the indexed ones are a short scan away.
    return std::min(m_size, (indexedBlocks() + 1) * blockSize);
}

BreakCounts TextBuffer::countsBefore(qsizetype x) const
{
    const qsizetype block = std::min(x / blockSize, indexedBlocks());
    return m_prefix[std::size_t(block)] + countBreaks(m_data, m_size, block * blockSize, x);
}

BreakCounts TextBuffer::pieceCounts(qsizetype from, qsizetype to) const
{
    if (to - from <= 2 * blockSize)
        return countBreaks(m_data + from, to - from, 0, to - from);
    BreakCounts counts = countsBefore(to) - countsBefore(from);
    if (from > 0 && m_data[from] == u'\n' && m_data[from - 1] == u'\r') {
        --counts.crlf; // its CR lies before the piece
        ++counts.lf;
    }
    if (to < m_size && m_data[to - 1] == u'\r' && m_data[to] == u'\n')
        ++counts.cr; // its LF lies after the piece
    return counts;
}

qsizetype TextBuffer::pieceBreakEnd(qsizetype from, qsizetype to, qint64 breaks) const
{
    if (breaks <= 0)
        return breaks == 0 ? from : -1;
    qsizetype scanFrom = from;
    qint64 wanted = breaks;
    const auto first = m_prefix.begin() + from / blockSize + 1;
    const auto last = m_prefix.begin() + std::min(indexedBlocks(), (to - 1) / blockSize) + 1;
    if (last > first) {
        // Jump to the last indexed block inside the piece that starts before the break.
        const qint64 target = countsBefore(from).total() + breaks;
        const auto after = std::lower_bound(first, last, target,
                                            [](const BreakCounts &c, qint64 t) { return c.total() < t; });
        if (after != first) {
            const qsizetype block = (after - m_prefix.begin()) - 1;
            scanFrom = block * blockSize;
            wanted = target - m_prefix[std::size_t(block)].total();
        }
    }
    // The piece ends the text it is read in: a CR at its end is a break.
    return findBreakEnd(m_data, to, scanFrom, to, wanted);
}

std::vector<BreakCounts> TextBuffer::scanBlocks(const char16_t *data, qsizetype size, qsizetype first,
                                                qsizetype last)
{
    std::vector<BreakCounts> blocks;
    blocks.reserve(std::size_t(std::max<qsizetype>(0, last - first)));
    for (qsizetype block = first; block < last; ++block)
        blocks.push_back(countBreaks(data, size, block * blockSize, std::min(size, (block + 1) * blockSize)));
    return blocks;
}

void TextBuffer::addBlocks(const std::vector<BreakCounts> &blocks)
{
    m_prefix.reserve(m_prefix.size() + blocks.size());
    for (const BreakCounts &block : blocks)
        m_prefix.push_back(m_prefix.back() + block);
}

} // namespace dexaro::textdoc
