#pragma once
// The plan cache behind fft.h (internal to the signal folder).
#include <cstddef>
#include <fftw3.h>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace sig::detail {

enum class FftKind { RealForward, RealInverse, ComplexForward, ComplexInverse, SplitForward };

// A cached plan, held for as long as a transform runs on it: a better plan made in the
// background replaces the cached one, and the old one is destroyed once its last transform
// has ended.
using FloatPlan = std::shared_ptr<std::remove_pointer_t<fftwf_plan>>;
using DoublePlan = std::shared_ptr<std::remove_pointer_t<fftw_plan>>;

// Returns the cached plan for a transform of n points of the given kind, making it on first use.
// The arrays are those the caller will run the plan on; they tell the cache whether the
// transform is in place and which alignment class it needs, and are never read or written.
// Split transforms pass their real and imaginary input in a and c, output in b and d.
FloatPlan planFloat(FftKind kind, std::size_t n, void* a, void* b, void* c = nullptr, void* d = nullptr);
DoublePlan planDouble(FftKind kind, std::size_t n, void* a, void* b);

// True when a cached single-precision plan for this transform (for aligned or unaligned arrays)
// was measured (made with FFTW_MEASURE or taken from stored wisdom) rather than estimated.
bool floatPlanMeasured(FftKind kind, std::size_t n, bool inPlace);

// The measuring program's work: plans the transform with FFTW_MEASURE in this process and returns
// the wisdom FFTW then holds; nothing when it cannot be planned.
std::optional<std::string> measureWisdom(FftKind kind, std::size_t n, bool inPlace, bool aligned);

// Tests: while set, making a plan that is not cached fails as FFTW's planner can (std::runtime_error).
void setPlanningFailsForTesting(bool fails);

// The program the background planner runs to measure (see fft_wisdom.h): a given path (empty:
// measure within this process), or with nothing the one found beside the executable or in the
// build.
void setMeasuringProgram(std::optional<std::string> program);

} // namespace sig::detail
