// The sample arrays of spectra: std::vector<float> with an allocator of their own, for two
// reasons that matter with transients of 2^25 points.
// - Elements are value-initialised as usual, except while a `FreshSamples` scope is open on the
//   thread: a reader or transform that writes every element itself sizes its array inside that
//   scope, which spares a single-threaded clearing of 128 MiB.
// - Large arrays come from memory aligned to huge pages and, once freed, are kept for the next
//   array of about their size (at most sixteen, together at most kSampleCacheBytes and an eighth
//   of the physical memory): reading and processing transient after transient then reuses memory
//   whose pages are already there instead of having the system fault in and clear fresh pages,
//   which costs more than reading the samples.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace samples_detail {
inline thread_local int freshDepth = 0;
inline thread_local int smallPageDepth = 0;
void* allocateLarge(std::size_t bytes);
void deallocateLarge(void* p, std::size_t bytes);
// Arrays of at least this many bytes take the large path: a spectrum or search copy of 2^20
// points, which a phasing run asks for again on every GO, is reused rather than faulted in.
inline constexpr std::size_t kLargeBytes = std::size_t(4) << 20;
} // namespace samples_detail

// Most bytes the freed large arrays kept for reuse may hold together.
inline constexpr std::size_t kSampleCacheBytes = std::size_t(512) << 20;

// Gives the kept large arrays back to the system.
void ReleaseCachedSamples();

// While alive, arrays of `SampleAllocator` sized on this thread leave new elements unwritten.
class FreshSamples {
public:
    FreshSamples() { ++samples_detail::freshDepth; }
    ~FreshSamples() { --samples_detail::freshDepth; }
    FreshSamples(const FreshSamples&) = delete;
    FreshSamples& operator=(const FreshSamples&) = delete;
};

// While alive, large arrays newly allocated on this thread are backed by the system's small
// pages, not huge pages. For an array that is faulted in once, in parallel, and then read in
// order (a file's samples): on a virtual machine a fresh huge page comes from memory the host
// has not backed yet and costs up to a millisecond to fault in, several times what its 512
// small pages cost; the transforms, which stride through their arrays, keep huge pages.
class SmallPageSamples {
public:
    SmallPageSamples() { ++samples_detail::smallPageDepth; }
    ~SmallPageSamples() { --samples_detail::smallPageDepth; }
    SmallPageSamples(const SmallPageSamples&) = delete;
    SmallPageSamples& operator=(const SmallPageSamples&) = delete;
};

template <class T> struct SampleAllocator {
    using value_type = T;
    SampleAllocator() = default;
    template <class U> SampleAllocator(const SampleAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= samples_detail::kLargeBytes)
            return static_cast<T*>(samples_detail::allocateLarge(bytes));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= samples_detail::kLargeBytes)
            samples_detail::deallocateLarge(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <class U> void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U())) {
        if (samples_detail::freshDepth > 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U();
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T, class U> bool operator==(const SampleAllocator<T>&, const SampleAllocator<U>&) {
    return true;
}

using SampleArray = std::vector<float, SampleAllocator<float>>;

// Resizes an array whose every element the caller writes next: new elements are left unwritten.
inline void resizeForOverwrite(SampleArray& v, std::size_t n) {
    const FreshSamples fresh;
    v.resize(n);
}

// Sample arrays compare equal to plain float vectors holding the same values.
inline bool operator==(const SampleArray& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
