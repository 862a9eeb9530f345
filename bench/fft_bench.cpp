// Real single-precision transforms at the sizes of zero-filled long transients.
#include "platform/signal/fft.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <complex>
#include <vector>

static void BM_RealForwardFloat(benchmark::State& state) {
    // Arg 24 and Arg 25 give 2^24 and 2^25 points.
    const std::size_t n = std::size_t(1) << state.range(0);
    std::vector<float> x(n);
    for (std::size_t t = 0; t < n; ++t)
        x[t] = float(std::sin(0.001 * double(t)) * std::exp(-1e-7 * double(t)));
    // A real transform of n points yields n/2 + 1 complex bins; for 2^24 points that is 8,388,609.
    std::vector<std::complex<float>> spec(n / 2 + 1);
    sig::realForward(x.data(), spec.data(), n); // plans once, outside the timing
    for (auto _ : state) {
        sig::realForward(x.data(), spec.data(), n);
        benchmark::DoNotOptimize(spec.data());
    }
    // Items are input points, so the reported rate reads as points transformed per second.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(n));
}
BENCHMARK(BM_RealForwardFloat)->Arg(24)->Arg(25)->Unit(benchmark::kMillisecond);
