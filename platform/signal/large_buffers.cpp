/*
 * Reports the machine's physical memory from sysconf and allocates huge-page-aligned memory,
 * optionally advising the kernel to back it or a range of it with huge pages.
 */
#include "platform/signal/large_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace sig {

std::size_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(size);
}

void* allocateSmallPages(std::size_t bytes, std::size_t& allocated) {
    // Rounds up to whole 2 MiB pages, so 3 MiB becomes 4 MiB and the size is a multiple of the
    // alignment, as aligned_alloc expects.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p)
        allocated = rounded;
    return p;
}

void* allocateHugePages(std::size_t bytes, std::size_t& allocated) {
    void* p = allocateSmallPages(bytes, allocated);
    if (p)
        madvise(p, allocated, MADV_HUGEPAGE);
    return p;
}

void adviseHugePages(void* p, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    // The start rounds up and the end rounds down to huge-page boundaries, so only pages wholly
    // inside the range are advised; a range holding no whole page advises nothing.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace sig
