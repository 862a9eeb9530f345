// Working memory of the transforms. Faulting in fresh pages for a large buffer costs a good
// part of the transform itself, so one aligned buffer is shared by the transforms and kept
// between commands while it holds at most kKeptBytes (a 2^25-point transform); a larger one is
// given back to the system when its transform ends. A second concurrent user gets a private
// buffer.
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

    static constexpr std::size_t kKeptBytes = ((std::size_t(1) << 25) + 2) * sizeof(float);

    // The largest buffer, in bytes, that is taken (the physical memory unless set); returns
    // the previous limit. Tests lower it to meet a transform that cannot get its memory.
    static std::size_t setLimit(std::size_t bytes);

    struct Buffer;

private:
    float* data_ = nullptr;
    bool shared_ = false;
    std::unique_ptr<Buffer> private_;
};
