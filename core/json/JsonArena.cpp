#include "core/json/JsonArena.h"
#include "core/io/HugePageAdvice.h"

#include <algorithm>

namespace dexaro {

namespace {

constexpr std::size_t smallestBlock = 16 * 1024;
constexpr std::size_t largestBlock = 256 * 1024 * 1024;
constexpr std::size_t hugePageBlock = 4 * 1024 * 1024;

} // namespace

JsonArena::JsonArena(QString source)
    : m_source(std::move(source))
{
    // A document's nodes take about as many bytes as its text, often somewhat
    // more; reserving that up front keeps a large parse to one or two blocks.
    // Only the pages actually written are ever backed by memory.
    const std::size_t textBytes = std::size_t(m_source.size()) * sizeof(char16_t);
    m_nextBlockSize = std::clamp(textBytes + textBytes / 2, smallestBlock, largestBlock);
}

// Blocks start aligned for any node, so the padding of a fresh block is zero.
void *JsonArena::allocateSlow(std::size_t bytes)
{
    // A large request gets a block of its own so the current one is not wasted.
    if (bytes > m_nextBlockSize / 4)
        return newBlock(bytes);
    std::byte *block = newBlock(m_nextBlockSize);
    m_cursor = block + bytes;
    m_left = m_nextBlockSize - bytes;
    m_nextBlockSize = std::min(m_nextBlockSize * 2, largestBlock);
    return block;
}

std::byte *JsonArena::newBlock(std::size_t bytes)
{
    std::byte *block = m_blocks.emplace_back(std::make_unique_for_overwrite<std::byte[]>(bytes)).get();
    if (bytes >= hugePageBlock)
        adviseHugePages(block, bytes);
    return block;
}

} // namespace dexaro
