// The peak search in S/N mode with the rolling noise window over a 2^24-point magnitude
// spectrum, beside a real FFT of 2^25 points (the transform that makes such a spectrum).
#include "analysis/workbench/peaks/peak_picking.h"
#include "platform/signal/fft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1 << 24;

// A magnitude spectrum: the modulus of complex Gaussian noise plus 3000 Lorentzian peaks,
// under the default calibration (1 MHz bandwidth), searched from m/z 100 to 5000.
const SpectrumRecord& spectrum() {
    static const SpectrumRecord record = [] {
        SpectrumRecord r;
        r.point_count = kPoints;
        r.domain = DOMAIN_FREQUENCY_MZ;
        r.data.resize(kPoints);
        std::mt19937 rng(42);
        std::normal_distribution<float> gauss(0.0f, 1.0f);
        for (float& v : r.data)
            v = std::hypot(gauss(rng), gauss(rng));
        std::uniform_int_distribution<int> where(160000, 7900000);
        std::uniform_real_distribution<float> height(5.0f, 500.0f), width(1.5f, 6.0f);
        for (int p = 0; p < 3000; ++p) {
            const int c = where(rng);
            const float h = height(rng), w = width(rng);
            for (int i = -40; i <= 40; ++i)
                r.data[c + i] += h / (1 + (i / w) * (i / w));
        }
        return r;
    }();
    return record;
}

PeakSearchSettings snSettings() {
    PeakSearchSettings s;
    s.SearchLowMz = 100;
    s.SearchHighMz = 5000;
    s.SnModeFlag = 1;
    s.SnRatio = 3;
    s.ShoulderSnRatio = 2;
    s.MinPeakWidth = 3;
    s.NoiseWindowWidth = 100; // the default window
    return s;
}

void BM_FindPeaksSnRolling(benchmark::State& state) {
    const SpectrumRecord& r = spectrum();
    const PeakSearchSettings s = snSettings();
    int found = 0;
    for (auto _ : state) {
        const PeakSearchOutcome o = SearchPeaks(r, s, {});
        found = o.result;
        benchmark::DoNotOptimize(o.peaks.data());
    }
    state.counters["peaks"] = found;
}
BENCHMARK(BM_FindPeaksSnRolling)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The program's transform (platform/signal: cached plan, all hardware threads at this size).
void BM_RealFft2p25Threaded(benchmark::State& state) {
    const std::size_t n = std::size_t(1) << 25;
    std::vector<float> in(n);
    std::mt19937 rng(1);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    for (float& v : in)
        v = gauss(rng);
    std::vector<std::complex<float>> out(n / 2 + 1);
    sig::realForward(in.data(), out.data(), n); // plans once
    for (auto _ : state) {
        sig::realForward(in.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RealFft2p25Threaded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A bare single-threaded FFTW real transform (estimated plan), for a like-for-like comparison
// with the single-threaded search.
void BM_RealFft2p25SingleThread(benchmark::State& state) {
    const int n = 1 << 25;
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    fftwf_init_threads();
    fftwf_plan_with_nthreads(1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    std::mt19937 rng(1);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    for (int i = 0; i < n; ++i)
        in[i] = gauss(rng);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_RealFft2p25SingleThread)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
