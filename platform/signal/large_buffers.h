// Memory for large sample buffers: the machine's memory size, and memory backed by huge pages,
// which a transform or a transient of 2^25 points needs to spare the system one page fault and
// one address translation per 4 KiB.
#pragma once

#include <cstddef>

namespace sig {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The machine's physical memory in bytes; 0 when it cannot be had.
std::size_t physicalMemory();

// At least `bytes`, rounded up to whole huge pages (the size goes to `allocated`), aligned to a
// huge page and asked to be backed by huge pages; null when there is no such memory. Given back
// with std::free.
void* allocateHugePages(std::size_t bytes, std::size_t& allocated);
// The same memory and alignment, left to the system's default (small) pages.
void* allocateSmallPages(std::size_t bytes, std::size_t& allocated);

// Asks the whole huge pages inside [p, p + bytes), memory not touched yet, to be backed by huge
// pages where the system allows it.
void adviseHugePages(void* p, std::size_t bytes);

} // namespace sig
