#include "analysis/data/sample_array.h"

#include "platform/signal/large_buffers.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

// A phasing run of a 2^24-point transient frees six large arrays of three sizes (the two parts
// of its spectrum, the search window's dispersion and its two arrays of scoring points, the
// baseline), and its search copy and the processing chain's arrays come beside them, which the
// next run asks for again; with room for all of them its memory is all reused. What bounds the memory kept is its byte total (kSampleCacheBytes, and an eighth of
// the physical memory), not this count.
constexpr std::size_t kKeptBlocks = 16;

// Kept arrays are marked unaddressable for the address sanitizer while they wait, so a use of an
// array after it was freed is still caught in the sanitizer builds.
#if defined(__SANITIZE_ADDRESS__)
#define VANTORIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORIX_ASAN 1
#endif
#endif
#ifdef VANTORIX_ASAN
extern "C" void __asan_poison_memory_region(void const volatile* addr, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size);
void markKept(void* p, std::size_t bytes) {
    __asan_poison_memory_region(p, bytes);
}
void markInUse(void* p, std::size_t bytes) {
    __asan_unpoison_memory_region(p, bytes);
}
#else
void markKept(void*, std::size_t) {}
void markInUse(void*, std::size_t) {}
#endif

std::size_t keptLimit() {
    static const std::size_t limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || size <= 0)
            return std::size_t(0);
        return std::min(kSampleCacheBytes,
                        static_cast<std::size_t>(pages) * static_cast<std::size_t>(size) / 8);
    }();
    return limit;
}

struct Block {
    void* p = nullptr;
    std::size_t bytes = 0; // as allocated: a multiple of the huge page
};

struct LargeArrays {
    std::mutex mutex;
    std::unordered_map<void*, std::size_t> live; // array -> allocated bytes
    std::vector<Block> kept;                     // freed arrays, ready for reuse
    std::size_t keptBytes = 0;

    // A kept block that holds `bytes` without wasting more than half of itself.
    bool takeKept(std::size_t bytes, Block& out) {
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->bytes >= bytes && it->bytes / 2 <= bytes &&
                (best == kept.end() || it->bytes < best->bytes))
                best = it;
        if (best == kept.end())
            return false;
        out = *best;
        keptBytes -= best->bytes;
        kept.erase(best);
        return true;
    }

    // Frees kept blocks, oldest first, until `room` more bytes fit under the limit.
    std::vector<Block> makeRoom(std::size_t room) {
        std::vector<Block> dropped;
        while (!kept.empty() && (kept.size() >= kKeptBlocks || keptBytes + room > keptLimit())) {
            dropped.push_back(kept.front());
            keptBytes -= kept.front().bytes;
            kept.erase(kept.begin());
        }
        return dropped;
    }
};

LargeArrays& large() {
    static LargeArrays* arrays = new LargeArrays; // outlives every static array
    return *arrays;
}

void freeAll(const std::vector<Block>& blocks) {
    for (const Block& b : blocks) {
        markInUse(b.p, b.bytes);
        std::free(b.p);
    }
}

} // namespace

namespace samples_detail {

void* allocateLarge(std::size_t bytes) {
    LargeArrays& a = large();
    const std::size_t rounded = (bytes + sig::kHugePage - 1) / sig::kHugePage * sig::kHugePage;
    {
        const std::lock_guard lock(a.mutex);
        Block b;
        if (a.takeKept(rounded, b)) {
            markInUse(b.p, b.bytes);
            a.live.emplace(b.p, b.bytes);
            return b.p;
        }
    }
    std::size_t allocated = 0;
    void* p = smallPageDepth > 0 ? sig::allocateSmallPages(bytes, allocated)
                                 : sig::allocateHugePages(bytes, allocated);
    if (!p)
        throw std::bad_alloc();
    try {
        const std::lock_guard lock(a.mutex);
        a.live.emplace(p, allocated);
    } catch (...) {
        std::free(p);
        throw;
    }
    return p;
}

void deallocateLarge(void* p, std::size_t) {
    if (!p)
        return;
    LargeArrays& a = large();
    std::vector<Block> dropped;
    {
        const std::lock_guard lock(a.mutex);
        const auto it = a.live.find(p);
        const Block b{p, it == a.live.end() ? 0 : it->second};
        if (it != a.live.end())
            a.live.erase(it);
        if (b.bytes > 0 && b.bytes <= keptLimit()) {
            dropped = a.makeRoom(b.bytes);
            try {
                a.kept.push_back(b);
                a.keptBytes += b.bytes;
                markKept(b.p, b.bytes);
            } catch (...) {
                dropped.push_back(b);
            }
        } else {
            dropped.push_back(b);
        }
    }
    freeAll(dropped);
}

} // namespace samples_detail

void ReleaseCachedSamples() {
    LargeArrays& a = large();
    std::vector<Block> dropped;
    {
        const std::lock_guard lock(a.mutex);
        dropped.swap(a.kept);
        a.keptBytes = 0;
    }
    freeAll(dropped);
}
