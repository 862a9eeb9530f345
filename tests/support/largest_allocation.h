// The largest single heap allocation made while an object of LargestAllocation lives, as the
// sanitizer runtime reports it; tells whether a reader sized an allocation by what a file
// claims instead of by what it holds. Only sanitizer builds can watch: available() is false
// elsewhere.
#pragma once

#include <cstddef>

namespace testsupport {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    static bool available();
    std::size_t bytes() const;
    // The bytes the heap holds now, as the sanitizer runtime counts them (0 where it cannot).
    static std::size_t inUse();
};

} // namespace testsupport
