// Working memory of the transforms. Faulting in fresh pages for a 2^25-point buffer costs
// more than the transform itself, so one aligned buffer is kept for the life of the process
// and reused by every transform; a second concurrent user gets a private buffer.
//
// A buffer larger than the machine's physical memory is refused up front with std::bad_alloc:
// the system would hand it out and then end the program once the pages are touched, with the
// user's unsaved work, where a refused command leaves the data as they were.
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

    // The largest buffer, in bytes, that is taken (the physical memory unless set); returns
    // the previous limit. Tests lower it to meet a transform that cannot get its memory.
    static std::size_t setLimit(std::size_t bytes);

    struct Buffer;

private:
    float* data_ = nullptr;
    bool shared_ = false;
    std::unique_ptr<Buffer> private_;
};
