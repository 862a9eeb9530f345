// The batch run over 20 transients of 2^20 int16 points (read, process, peak search, peak list
// written beside each file) against the same 20 files read, processed and searched by direct
// calls, and the batch on every core against the batch on one. Both sides of a ratio are timed
// in turn within each iteration and the medians reported.
#include "analysis/batch/batch_run.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/workbench/processing/apodisation.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "bench/bench_support.h"
#include "support/quarn_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 20;
constexpr int kPoints = 1 << 20;

// Twenty transients of a dozen decaying ions each, written once into a scratch folder that is
// removed when the program ends.
const std::vector<std::string>& batchFiles() {
    static const testsupport::ScratchDir folder;
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        std::vector<int16_t> samples(kPoints);
        for (int f = 0; f < kFiles; ++f) {
            for (int k = 0; k < kPoints; ++k) {
                double s = 0;
                for (int ion = 0; ion < 12; ++ion) {
                    const double freq = 60000.0 + 25000.0 * ion + 37.0 * f; // Hz
                    s += (300 + 100 * ion) * std::sin(2 * M_PI * freq * k / 2e6) *
                         std::exp(-double(k) / kPoints);
                }
                // A little dither; k * 7919 passes the range of an int past k = 271 000.
                const auto dither = static_cast<int>((std::int64_t{k} * 7919) % 17) - 8;
                samples[static_cast<std::size_t>(k)] = static_cast<int16_t>(s + dither);
            }
            const std::string path = folder.path().string() + "/run_" + std::to_string(100 + f) + ".dat";
            std::ofstream out(path, std::ios::binary);
            out << "QUARN Data File v3.0\r\nData Parameters:\r\nData Points: " << kPoints
                << "\r\nStorage Type: int\r\nBandwidth: 1000000\r\nData:\r\n";
            out.write(reinterpret_cast<const char*>(samples.data()),
                      static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
            v.push_back(path);
        }
        return v;
    }();
    return files;
}

BatchRunSettings settings() {
    BatchRunSettings s;
    s.apodization = APODIZE_HANNING;
    s.zeroFills = 1;
    s.peaks.searchLowMz = 150;
    s.peaks.searchHighMz = 2000;
    s.peaks.peakThreshold = 1;
    s.peaks.noiseThreshold = 0.5f;
    s.decimals = 4;
    return s;
}

// What the batch does for each file, called directly: read, process, pick.
std::size_t direct(const BatchRunSettings& s) {
    processingSettings.BaselineSetting = s.baseline;
    processingSettings.TruncationCount = s.truncations;
    processingSettings.ApodizationSetting = s.apodization;
    processingSettings.ZeroFillCount = s.zeroFills;
    std::size_t peaks = 0;
    for (const std::string& path : batchFiles()) {
        SpectrumRecord r;
        if (ReadQuarnFile(path, r, false).status != 0)
            std::abort();
        ReadReport report;
        Process_Data(r, report);
        peaks += BatchFindPeaks(r, s.peaks).peaks.size();
    }
    return peaks;
}

std::size_t batch(const BatchRunSettings& s, int workers) {
    BatchHooks hooks;
    hooks.workers = workers;
    const BatchReport report = RunBatch(batchFiles(), s, hooks);
    std::size_t peaks = 0;
    for (const auto& f : report.files) {
        if (f.skipped)
            std::abort();
        peaks += static_cast<std::size_t>(f.peakCount);
    }
    return peaks;
}

// Times `first` and `second` in each iteration, the one that runs first alternating (whichever
// runs first meets colder memory), and reports the medians and the median of first / second.
template <class First, class Second>
void alternating(benchmark::State& state, First&& first, Second&& second, const char* firstName,
                 const char* secondName) {
    using clock = std::chrono::steady_clock;
    std::vector<double> a, b, ratio;
    bool firstLeads = true;
    for (auto _ : state) {
        double ta = 0, tb = 0;
        for (int k = 0; k < 2; ++k) {
            const auto t0 = clock::now();
            (k == 0) == firstLeads ? first() : second();
            ((k == 0) == firstLeads ? ta : tb) = bench_support::seconds(clock::now() - t0);
        }
        firstLeads = !firstLeads;
        a.push_back(ta);
        b.push_back(tb);
        ratio.push_back(ta / tb);
        state.SetIterationTime(ta + tb);
    }
    state.counters[firstName] = 1e3 * bench_support::median(a);
    state.counters[secondName] = 1e3 * bench_support::median(b);
    state.counters["ratio"] = bench_support::median(ratio);
}

// The batch one file at a time against the direct calls: what the run loop adds (ratio =
// batch / direct).
void BM_BatchOneFileAtATimeVsDirectCalls(benchmark::State& state) {
    batchFiles();
    const BatchRunSettings s = settings();
    std::size_t a = 0, b = 0;
    alternating(
        state, [&] { a = batch(s, 1); }, [&] { b = direct(s); }, "batch_ms", "direct_ms");
    if (a != b)
        state.SkipWithError("the batch and the direct calls found different peaks");
    state.counters["peaks"] = static_cast<double>(a);
}

// The batch with files on every core against the direct calls (ratio = batch / direct).
void BM_BatchAllCoresVsDirectCalls(benchmark::State& state) {
    batchFiles();
    const BatchRunSettings s = settings();
    alternating(
        state, [&] { benchmark::DoNotOptimize(batch(s, 0)); }, [&] { benchmark::DoNotOptimize(direct(s)); },
        "batch_ms", "direct_ms");
    state.counters["cores"] = std::thread::hardware_concurrency();
}

// The speed-up of files on every core over one file at a time (ratio = one / all).
void BM_BatchAllCoresVsOneAtATime(benchmark::State& state) {
    batchFiles();
    const BatchRunSettings s = settings();
    alternating(
        state, [&] { benchmark::DoNotOptimize(batch(s, 1)); }, [&] { benchmark::DoNotOptimize(batch(s, 0)); },
        "one_at_a_time_ms", "all_cores_ms");
}

} // namespace

BENCHMARK(BM_BatchOneFileAtATimeVsDirectCalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_BatchAllCoresVsDirectCalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_BatchAllCoresVsOneAtATime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
