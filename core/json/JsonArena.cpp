#include "core/json/JsonArena.h"

#include <algorithm>
#include <cstdint>

namespace dexaro {

void *JsonArena::allocate(std::size_t bytes, std::size_t alignment)
{
    auto misalignment = [&] { return reinterpret_cast<std::uintptr_t>(m_cursor) & (alignment - 1); };
    std::size_t padding = m_cursor ? (alignment - misalignment()) & (alignment - 1) : 0;
    if (!m_cursor || padding + bytes > m_left) {
        // Large requests get a block of their own so the current one is not wasted.
        if (bytes > m_nextBlockSize / 4) {
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
            return m_blocks.back().get();
        }
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_nextBlockSize));
        m_cursor = m_blocks.back().get();
        m_left = m_nextBlockSize;
        m_nextBlockSize = std::min<std::size_t>(m_nextBlockSize * 2, 1024 * 1024);
        padding = 0;
    }
    std::byte *result = m_cursor + padding;
    m_cursor = result + bytes;
    m_left -= padding + bytes;
    return result;
}

} // namespace dexaro
