#pragma once

#include <cstddef>

namespace dexaro {

// The size of a transparent huge page where the system has them.
inline constexpr std::size_t hugePageSize = 2 * 1024 * 1024;

// Asks the system to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages when they are first written. Large buffers that are about
// to be filled take one page fault per 2 MB instead of one per 4 KB; a first
// touch is what filling fresh memory mostly costs. Only advice: where huge
// pages are not offered, nothing changes.
void adviseHugePages(void *data, std::size_t bytes);

} // namespace dexaro
