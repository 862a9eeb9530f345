// The processing chain on a 2^24-point transient (one zero-fill, Hann window, FFT magnitude)
// beside bare transforms of the same size, with measured plans from stored wisdom, beside the
// numpy equivalent, and its peak memory on a 2^25-point transient (in a process of its own).
// The ratio benchmarks time both sides in turn within each iteration, so that the load of the
// machine affects them alike, and report the medians.
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "bench/bench_support.h"
#include "platform/signal/fft.h"
#include "platform/signal/fft_plans.h"
#include "platform/signal/fft_wisdom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <fftw3.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench_support::median;
using bench_support::seconds;
using clock_type = std::chrono::steady_clock;

constexpr std::size_t kPoints = std::size_t(1) << 24;
// The wisdom the benchmarks measure once and reuse, in the working folder.
const std::string kWisdomFile = "vantorix-bench-fftw-wisdom";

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

// The chain on the record, its messages left unshown.
int process(SpectrumRecord& record) {
    ReadReport report;
    return Process_Data(record, report);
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
    record.data.assign(sampleTransient().begin(), sampleTransient().end());
}

// The zero-filled transient in a transform buffer, as the chain hands it to the transform.
void fillBuffer(std::vector<float>& buffer) {
    std::memcpy(buffer.data(), sampleTransient().data(), kPoints * sizeof(float));
    std::memset(buffer.data() + kPoints, 0, (buffer.size() - kPoints) * sizeof(float));
}

void Process_DataChain(benchmark::State& state) {
    useChainSettings();
    SpectrumRecord record;
    loadTransient(record);
    process(record); // plans the transform once
    for (auto _ : state) {
        state.PauseTiming();
        loadTransient(record);
        state.ResumeTiming();
        process(record);
        benchmark::DoNotOptimize(record.data.data());
    }
}
BENCHMARK(Process_DataChain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transform the chain runs: the 2^25 real samples as 2^24 complex values.
void Process_BareTransform(benchmark::State& state) {
    std::vector<float> buffer(2 * kPoints + 2);
    auto* z = reinterpret_cast<std::complex<float>*>(buffer.data());
    fillBuffer(buffer);
    sig::complexForward(z, z, kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        fillBuffer(buffer);
        state.ResumeTiming();
        sig::complexForward(z, z, kPoints);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(Process_BareTransform)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: the chain within 1.15x the bare transform with the same plan.
void Process_RatioToBareTransform(benchmark::State& state) {
    useChainSettings();
    std::vector<float> buffer(2 * kPoints + 2);
    auto* z = reinterpret_cast<std::complex<float>*>(buffer.data());
    SpectrumRecord record;
    loadTransient(record);
    process(record);
    sig::complexForward(z, z, kPoints);
    bench_support::pairedRatio(
        state,
        [&] {
            loadTransient(record);
            fillBuffer(buffer);
        },
        [&] { process(record); }, [&] { sig::complexForward(z, z, kPoints); }, "chain_ms", "bare_ms");
}
BENCHMARK(Process_RatioToBareTransform)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// Goal: with stored wisdom, the chain within 0.8x a bare FFTW_ESTIMATE real transform of the
// same size. The wisdom is measured once (this takes a while) into a file in the working
// folder and reused by later runs.
void Process_RatioWithWisdomToEstimate(benchmark::State& state) {
    useChainSettings();
    const std::string& wisdom = kWisdomFile;
    const std::size_t n = 2 * kPoints;
    std::vector<float> buffer(n + 2);
    SpectrumRecord record;
    loadTransient(record);

    // The bare estimated plan, made while no plan store runs (so no other planner call can
    // come at the same time).
    sig::stopPlanStore();
    sig::realForwardInPlace(buffer.data(), 16); // sets up FFTW's threads
    fftwf_plan_with_nthreads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    auto* spectrum = reinterpret_cast<fftwf_complex*>(buffer.data());
    fftwf_plan estimate = fftwf_plan_dft_r2c_1d(static_cast<int>(n), buffer.data(), spectrum, FFTW_ESTIMATE);

    sig::usePlanStore(wisdom, true);
    process(record); // meets the size: measured now unless the file holds it already
    if (!sig::waitForImprovedPlans(std::chrono::minutes(15)))
        state.SkipWithError("the background planner did not finish");
    sig::usePlanStore(wisdom, false); // a new session: the plan comes from the stored wisdom
    loadTransient(record);
    process(record);
    const bool measured = sig::detail::floatPlanMeasured(sig::detail::FftKind::ComplexForward, kPoints, true);
    fillBuffer(buffer);
    fftwf_execute_dft_r2c(estimate, buffer.data(), spectrum);

    bench_support::pairedRatio(
        state,
        [&] {
            loadTransient(record);
            fillBuffer(buffer);
        },
        [&] { process(record); }, [&] { fftwf_execute_dft_r2c(estimate, buffer.data(), spectrum); },
        "chain_ms", "bare_estimate_ms");
    sig::stopPlanStore();
    fftwf_destroy_plan(estimate);
    state.counters["measured_plan"] = measured ? 1 : 0;
}
BENCHMARK(Process_RatioWithWisdomToEstimate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

// Goal: the numpy chain at least 40x slower than Process_Data, which runs as in the program:
// on the plans stored as wisdom (measured by the benchmark above; estimated plans when the
// file is missing). The script is found through VANTORIX_NUMPY_CHAIN, else beside the
// repository in shared/bench; it runs on the python3 of the path, or VANTORIX_PYTHON (one
// with python3-numpy).
void Process_NumpyChainRatio(benchmark::State& state) {
    const char* env = std::getenv("VANTORIX_NUMPY_CHAIN");
    const std::string script = env && *env ? env : VANTORIX_NUMPY_CHAIN_DEFAULT;
    const char* pythonEnv = std::getenv("VANTORIX_PYTHON");
    const std::string python = pythonEnv && *pythonEnv ? pythonEnv : "python3";
    useChainSettings();
    sig::usePlanStore(kWisdomFile, false);
    SpectrumRecord record;
    loadTransient(record);
    process(record);
    state.counters["measured_plan"] =
        sig::detail::floatPlanMeasured(sig::detail::FftKind::ComplexForward, kPoints, true) ? 1 : 0;
    std::vector<double> chain, numpy;
    for (auto _ : state) {
        const std::string out = bench_support::capturedOutput({python, script, std::to_string(kPoints), "3"});
        if (out.empty()) {
            state.SkipWithError("the numpy chain could not be run (python3-numpy, VANTORIX_NUMPY_CHAIN)");
            break;
        }
        numpy.push_back(std::stod(out));
        std::vector<double> runs;
        for (int r = 0; r < 3; ++r) {
            loadTransient(record);
            const auto t0 = clock_type::now();
            process(record);
            runs.push_back(seconds(clock_type::now() - t0));
        }
        chain.push_back(median(runs));
        state.SetIterationTime(numpy.back() + chain.back());
    }
    sig::stopPlanStore();
    state.counters["numpy_ms"] = 1e3 * median(numpy);
    state.counters["chain_ms"] = 1e3 * median(chain);
    state.counters["numpy_over_chain"] = median(numpy) / median(chain);
}
BENCHMARK(Process_NumpyChainRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Goal: the peak memory while a 2^25-point transient is read and processed within 2x its
// zero-filled spectrum (measured in a process of its own, see peak_memory_main.cpp).
void Process_PeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const std::string out = bench_support::capturedOutput({VANTORIX_PEAK_MEMORY_PROGRAM});
        double peak = 0, spectrum = 1, after = 0;
        if (std::sscanf(out.c_str(), "peak_mib=%lf spectrum_mib=%lf after_mib=%lf", &peak, &spectrum,
                        &after) != 3) {
            state.SkipWithError("the peak-memory program failed");
            return;
        }
        state.counters["peak_mib"] = peak;
        state.counters["after_mib"] = after;
        state.counters["peak_over_spectrum"] = peak / spectrum;
    }
}
BENCHMARK(Process_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
