// Working memory of the transforms. Faulting in fresh pages for a 2^25-point buffer costs
// more than the transform itself, so one aligned buffer is kept for the life of the process
// and reused by every transform; a second concurrent user gets a private buffer.
#pragma once

#include <cstddef>
#include <memory>

class TransformScratch {
public:
    // At least `count` floats, 64-byte aligned, contents unspecified.
    explicit TransformScratch(std::size_t count);
    ~TransformScratch();
    TransformScratch(const TransformScratch&) = delete;
    TransformScratch& operator=(const TransformScratch&) = delete;
    float* data() const { return data_; }

    struct Buffer;

private:
    float* data_ = nullptr;
    bool shared_ = false;
    std::unique_ptr<Buffer> private_;
};
