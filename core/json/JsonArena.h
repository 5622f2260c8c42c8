#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace dexaro {

// Bump allocator that owns every node of one parsed document together with
// the source text that unescaped strings and numbers point into. Nodes are
// trivially destructible, so the arena frees memory without visiting them.
class JsonArena
{
public:
    explicit JsonArena(QString source);
    JsonArena(const JsonArena &) = delete;
    JsonArena &operator=(const JsonArena &) = delete;

    const QString &source() const { return m_source; }

    // Inline: the parser allocates once per node.
    void *allocate(std::size_t bytes, std::size_t alignment)
    {
        const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(m_cursor) & (alignment - 1);
        const std::size_t padding = (alignment - misalignment) & (alignment - 1);
        if (padding + bytes > m_left)
            return allocateSlow(bytes);
        std::byte *result = m_cursor + padding;
        m_cursor = result + bytes;
        m_left -= padding + bytes;
        return result;
    }

    template <class T, class... Args> T *make(Args &&...args)
    {
        return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    template <class T> T *makeArray(std::size_t count)
    {
        return static_cast<T *>(allocate(sizeof(T) * count, alignof(T)));
    }

private:
    void *allocateSlow(std::size_t bytes);
    std::byte *newBlock(std::size_t bytes);

    QString m_source;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte *m_cursor = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextBlockSize;
};

} // namespace dexaro
