// The processing chain on a 2^24-point transient (one zero-fill, Hann window, FFT magnitude)
// beside a bare in-place real FFT of the same 2^25-point size.
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/signal/fft.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kPoints = std::size_t(1) << 24;

const std::vector<float>& sampleTransient() {
    static const std::vector<float> samples = [] {
        std::vector<float> v(kPoints);
        for (std::size_t i = 0; i < kPoints; ++i)
            v[i] = static_cast<float>(std::sin(0.0123 * double(i)) * std::exp(-double(i) / double(kPoints)) +
                                      0.01 * std::cos(0.77 * double(i)) + 3.0);
        return v;
    }();
    return samples;
}

void useChainSettings() {
    processingSettings = ProcessingSettings{};
    processingSettings.ApodizationSetting = APODIZE_HANNING;
    processingSettings.ZeroFillCount = 1;
    processingSettings.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
}

void loadTransient(SpectrumRecord& record) {
    record.domain = DOMAIN_TRANSIENT;
    record.point_count = static_cast<int32_t>(kPoints);
    record.data = sampleTransient();
}

void Process_DataChain(benchmark::State& state) {
    useChainSettings();
    SpectrumRecord record;
    loadTransient(record);
    Process_Data(record); // plans the transform and sizes the working memory once
    for (auto _ : state) {
        state.PauseTiming();
        loadTransient(record);
        state.ResumeTiming();
        Process_Data(record);
        benchmark::DoNotOptimize(record.data.data());
    }
}
BENCHMARK(Process_DataChain)->Unit(benchmark::kMillisecond)->UseRealTime();

void Process_BareRealFft(benchmark::State& state) {
    const std::size_t n = 2 * kPoints;
    std::vector<float> buffer(n + 2);
    const std::vector<float>& in = sampleTransient();
    auto fill = [&] {
        std::memcpy(buffer.data(), in.data(), kPoints * sizeof(float));
        std::memset(buffer.data() + kPoints, 0, (n + 2 - kPoints) * sizeof(float));
    };
    fill();
    sig::realForwardInPlace(buffer.data(), n);
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        sig::realForwardInPlace(buffer.data(), n);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(Process_BareRealFft)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn within each iteration, so machine load affects them alike; reports the ratio.
void Process_RatioToBareFft(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    useChainSettings();
    const std::size_t n = 2 * kPoints;
    std::vector<float> buffer(n + 2);
    SpectrumRecord record;
    loadTransient(record);
    Process_Data(record);
    sig::realForwardInPlace(buffer.data(), n);
    double chain = 0, bare = 0;
    for (auto _ : state) {
        loadTransient(record);
        std::memcpy(buffer.data(), sampleTransient().data(), kPoints * sizeof(float));
        std::memset(buffer.data() + kPoints, 0, (n + 2 - kPoints) * sizeof(float));
        const auto t0 = clock::now();
        Process_Data(record);
        const auto t1 = clock::now();
        sig::realForwardInPlace(buffer.data(), n);
        const auto t2 = clock::now();
        chain += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["chain_ms"] = 1e3 * chain / iterations;
    state.counters["bare_fft_ms"] = 1e3 * bare / iterations;
    state.counters["ratio"] = chain / bare;
}
BENCHMARK(Process_RatioToBareFft)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

} // namespace
