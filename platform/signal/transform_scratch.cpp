#include "platform/signal/transform_scratch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0)
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(size);
}

std::size_t& limitBytes() {
    static std::size_t limit = physicalMemory();
    return limit;
}
} // namespace

std::size_t TransformScratch::setLimit(std::size_t bytes) {
    return std::exchange(limitBytes(), bytes);
}

struct TransformScratch::Buffer {
    float* data = nullptr;
    std::size_t capacity = 0;
    void reserve(std::size_t count) {
        if (count > limitBytes() / sizeof(float))
            throw std::bad_alloc();
        if (count <= capacity)
            return;
        std::free(data);
        data = nullptr;
        capacity = 0;
        // Large buffers are aligned to huge pages and asked to be backed by them: a transform
        // of 2^25 points strides over 128 MiB, and with 4 KiB pages much of its time goes to
        // address translation.
        const std::size_t align = count * sizeof(float) >= kHugePage ? kHugePage : 64;
        const std::size_t bytes = ((count * sizeof(float) + align - 1) / align) * align;
        data = static_cast<float*>(std::aligned_alloc(align, bytes));
        if (!data)
            throw std::bad_alloc();
        if (align == kHugePage)
            madvise(data, bytes, MADV_HUGEPAGE);
        capacity = count;
    }
    void release() {
        std::free(data);
        data = nullptr;
        capacity = 0;
    }
    ~Buffer() { std::free(data); }
};

namespace {
std::mutex sharedMutex;
TransformScratch::Buffer* sharedBuffer() {
    static TransformScratch::Buffer buffer;
    return &buffer;
}
} // namespace

TransformScratch::TransformScratch(std::size_t count) {
    if (sharedMutex.try_lock()) {
        shared_ = true;
        try {
            sharedBuffer()->reserve(count);
        } catch (...) {
            sharedMutex.unlock();
            throw;
        }
        data_ = sharedBuffer()->data;
    } else {
        private_ = std::make_unique<Buffer>();
        private_->reserve(count);
        data_ = private_->data;
    }
}

TransformScratch::~TransformScratch() {
    if (!shared_)
        return;
    if (sharedBuffer()->capacity * sizeof(float) > kKeptBytes)
        sharedBuffer()->release();
    sharedMutex.unlock();
}
