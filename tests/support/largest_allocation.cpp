/*
 * Tracks the largest single heap request through the sanitizer's malloc hooks, which are compiled
 * in only when AddressSanitizer is detected. The hooks are installed once for the process and
 * stay. The constructor resets the running maximum and turns watching on, and the destructor turns
 * it off. The state is global, so objects alive at once share one maximum.
 */
#include "support/largest_allocation.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define VANTORIX_WATCH_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORIX_WATCH_ALLOCATIONS 1
#endif
#endif

#ifdef VANTORIX_WATCH_ALLOCATIONS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

namespace {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

[[maybe_unused]] void onMalloc(const volatile void*, std::size_t size) {
    if (!watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // Raises the maximum only if this size is larger; a failed exchange reloads seen, so the loop
    // stops once some thread has stored a size at least as large.
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
[[maybe_unused]] void onFree(const volatile void*) {}

bool installed() {
#ifdef VANTORIX_WATCH_ALLOCATIONS
    static const bool ok = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return ok;
#else
    return false;
#endif
}
} // namespace

LargestAllocation::LargestAllocation() {
    installed();
    largest = 0;
    watching = true;
}

LargestAllocation::~LargestAllocation() {
    watching = false;
}

bool LargestAllocation::available() {
    return installed();
}

std::size_t LargestAllocation::inUse() {
#ifdef VANTORIX_WATCH_ALLOCATIONS
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

std::size_t LargestAllocation::bytes() const {
    return largest.load();
}

} // namespace testsupport
