#include "core/json/JsonArenaBlock.h"

#include <QtGlobal>

#include <cstdint>
#include <new>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace dexaro {

namespace {

#ifdef Q_OS_LINUX
constexpr std::size_t hugePageSize = 2 * 1024 * 1024;

// Maps `size` bytes at a 2 MB boundary (so every full 2 MB of the block can be
// one huge page), or returns nullptr when the system refuses the mapping.
std::byte *mapAligned(std::size_t size)
{
    const std::size_t span = size + hugePageSize;
    void *raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + hugePageSize - 1) & ~std::uintptr_t(hugePageSize - 1);
    const std::size_t head = aligned - start;
    if (head > 0)
        munmap(raw, head);
    const std::size_t tail = span - head - size;
    if (tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    // Only advice: without huge pages the block simply uses small ones.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<std::byte *>(aligned);
}
#endif

} // namespace

JsonArenaBlock::JsonArenaBlock(std::size_t size)
    : m_size(size)
{
#ifdef Q_OS_LINUX
    if (size >= largeBlockSize) {
        m_data = mapAligned(size);
        m_mapped = m_data != nullptr;
    }
#endif
    if (!m_data)
        m_data = static_cast<std::byte *>(::operator new(size));
}

JsonArenaBlock::JsonArenaBlock(JsonArenaBlock &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{}

JsonArenaBlock::~JsonArenaBlock()
{
    if (!m_data)
        return;
#ifdef Q_OS_LINUX
    if (m_mapped) {
        munmap(m_data, m_size);
        return;
    }
#endif
    ::operator delete(m_data);
}

} // namespace dexaro
