/*
 * Hands out transform scratch memory: whoever wins the mutex borrows the one process-wide buffer
 * and keeps it locked until destruction, while a contender allocates a private buffer. Both refuse
 * requests above a byte limit that defaults to physical memory.
 */
#include "platform/signal/transform_scratch.h"

#include "platform/signal/large_buffers.h"

#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

namespace {
std::size_t& limitBytes() {
    // Computed once on first use; when physical memory cannot be read, no limit applies.
    static std::size_t limit = [] {
        const std::size_t memory = sig::physicalMemory();
        return memory > 0 ? memory : std::numeric_limits<std::size_t>::max();
    }();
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
        // Checked before the capacity test, so a lowered limit also refuses a request the existing
        // buffer could meet; dividing the limit avoids overflowing count * sizeof(float).
        if (count > limitBytes() / sizeof(float))
            throw std::bad_alloc();
        if (count <= capacity)
            return;
        // Contents need not survive, so the old buffer is freed before the new allocation.
        std::free(data);
        data = nullptr;
        capacity = 0;
        // Large buffers are aligned to huge pages and asked to be backed by them: a transform
        // of 2^25 points strides over 128 MiB, and with 4 KiB pages much of its time goes to
        // address translation.
        const std::size_t bytes = count * sizeof(float);
        std::size_t allocated = 0;
        data = static_cast<float*>(bytes >= sig::kHugePage ? sig::allocateHugePages(bytes, allocated)
                                                           : std::aligned_alloc(64, (bytes + 63) / 64 * 64));
        if (!data)
            throw std::bad_alloc();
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
    // A buffer over kKeptBytes is freed before unlocking, so the next user allocates afresh.
    if (sharedBuffer()->capacity * sizeof(float) > kKeptBytes)
        sharedBuffer()->release();
    sharedMutex.unlock();
}
