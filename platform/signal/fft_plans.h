#pragma once
// The plan cache behind fft.h (internal to the signal folder).
#include <cstddef>
#include <fftw3.h>

namespace sig::detail {

enum class FftKind { RealForward, RealInverse, ComplexForward, ComplexInverse, SplitForward };

// Returns the cached plan for a transform of n points of the given kind, making it on first use.
// The arrays are those the caller will run the plan on; they tell the cache whether the
// transform is in place and which alignment class it needs, and are never read or written.
// Split transforms pass their real and imaginary input in a and c, output in b and d.
fftwf_plan planFloat(FftKind kind, std::size_t n, void* a, void* b, void* c = nullptr, void* d = nullptr);
fftw_plan planDouble(FftKind kind, std::size_t n, void* a, void* b);

} // namespace sig::detail
