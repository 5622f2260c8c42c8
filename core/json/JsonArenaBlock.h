#pragma once

#include <cstddef>

namespace dexaro {

// One block of arena memory. Small blocks come from the heap. Large ones are
// mapped straight from the system, aligned to 2 MB and offered transparent
// huge pages where the system has them: the first touch of every page costs
// a fault, and a huge page takes one fault where small pages take 512.
// Untouched parts of a block cost address space only.
class JsonArenaBlock
{
public:
    static constexpr std::size_t largeBlockSize = 4 * 1024 * 1024;

    explicit JsonArenaBlock(std::size_t size);
    ~JsonArenaBlock();
    JsonArenaBlock(JsonArenaBlock &&other) noexcept;
    JsonArenaBlock(const JsonArenaBlock &) = delete;
    JsonArenaBlock &operator=(const JsonArenaBlock &) = delete;
    JsonArenaBlock &operator=(JsonArenaBlock &&) = delete;

    std::byte *data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    std::byte *m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace dexaro
