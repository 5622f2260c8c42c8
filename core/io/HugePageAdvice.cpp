/*
 * Rounds the start up and the end down to 2 MB boundaries and, on Linux, advises what lies
 * between: 3 MB starting at address 1 MB gives the page from 2 MB to 4 MB.
 */
#include "core/io/HugePageAdvice.h"

#include <QtGlobal>

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace dexaro {

void adviseHugePages(void *data, std::size_t bytes)
{
#ifdef Q_OS_LINUX
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePageSize - 1) & ~std::uintptr_t(hugePageSize - 1);
    const std::uintptr_t last = (begin + bytes) & ~std::uintptr_t(hugePageSize - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace dexaro
