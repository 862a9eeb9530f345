// Phasing a 2^24-point chirp-excited transient (phased transform, chirp model, zero-order
// search on the rotation identity, absorption and baseline correction) beside the processing
// chain on the same transient, timed in turn within each iteration; the goal is a ratio of at
// most 2, without zero fills (the PHASE panel's defaults) and with one on both sides. Two
// transients: two lines (few points above the search threshold) and a dense one,
// whose spectrum is above the threshold at most points of the excited band as a crude oil's
// is. Also the search alone on the transformed spectrum.
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/phase/zero_order_search.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "bench/bench_support.h"
#include "platform/runtime/popups.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr std::size_t kPoints = std::size_t(1) << 24;
constexpr double kBandwidth = 1e6;

std::vector<float> makeTransient(bool dense) {
    std::vector<float> v(kPoints);
    const double tau = kPoints / (2 * kBandwidth) / 4;
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < kPoints; ++i) {
        const double t = i / (2 * kBandwidth);
        double x = std::exp(-t / tau) * (std::cos(2 * std::numbers::pi * 123456.7 * t + 0.3) +
                                         0.5 * std::cos(2 * std::numbers::pi * 456789.1 * t + 1.1)) +
                   0.001 * std::sin(0.77 * double(i));
        if (dense) {
            // Broadband signal (a fixed pseudo-random sequence) strong enough that its spectrum
            // stands above 5 % of the largest magnitude almost everywhere.
            noise = noise * 1664525u + 1013904223u;
            x += 800.0 * (static_cast<double>(noise >> 8) / double(1u << 24) - 0.5);
        }
        v[i] = static_cast<float>(x);
    }
    return v;
}

const std::vector<float>& chirpTransient(bool dense) {
    static const std::vector<float> twoLines = makeTransient(false);
    if (!dense)
        return twoLines;
    static const std::vector<float> crowded = makeTransient(true);
    return crowded;
}

// The experiment script the run reads: a chirp over most of the band.
const std::string& scriptFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "vantorix-bench-chirp-script.dat";
        std::ofstream(p) << "time: 0.001\nexcite:\nemode: chirp\nlowfreq: 50000\nhighfreq: 900000\n"
                            "sweeprate: 100\nendevent:\ntime: 0.0002\nendevent:\ntime: 0.5\ndetect:\nData:\n";
        return p.string();
    }();
    return path;
}

void load(SpectrumRecord& r, bool dense) {
    Set_Default_Parameters(r);
    r.bandwidth = kBandwidth;
    r.domain = DOMAIN_TRANSIENT;
    r.point_count = static_cast<int32_t>(kPoints);
    r.data.assign(chirpTransient(dense).begin(), chirpTransient(dense).end());
    r.phase_re.clear();
    r.phase_im.clear();
    r.path = scriptFile();
}

PhasingSettings settings(int fills) {
    PhasingSettings s;
    s.apod_first = true; // no window; the zero fills of the processing chain beside it
    s.fills = fills;
    s.rollcorrect = true;
    return s;
}

void Phasing_RatioToProcessData(benchmark::State& state) {
    const bool dense = state.range(0) != 0;
    const int fills = static_cast<int>(state.range(1));
    ui::ScopedScriptedResponder quiet; // the run's console lines
    processingSettings = ProcessingSettings{};
    processingSettings.ApodizationSetting = APODIZE_HANNING;
    processingSettings.ZeroFillCount = fills;
    processingSettings.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    SpectrumSlot slot;
    slot.in_use = 1;
    SpectrumRecord chain;
    load(slot.spectrum, dense);
    RunPhasing(settings(fills), {&slot}); // plans the transforms once
    load(chain, dense);
    ReadReport report;
    Process_Data(chain, report);
    bench_support::pairedRatio(
        state,
        [&] {
            load(slot.spectrum, dense);
            load(chain, dense);
        },
        [&] { benchmark::DoNotOptimize(RunPhasing(settings(fills), {&slot}).status); },
        [&] { benchmark::DoNotOptimize(Process_Data(chain, report)); }, "phasing_ms", "process_data_ms");
}
BENCHMARK(Phasing_RatioToProcessData)
    ->ArgNames({"dense", "fills"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

void Phasing_ZeroOrderSearch(benchmark::State& state) {
    SpectrumRecord r;
    load(r, state.range(0) != 0);
    Fourier_Transform_Phased(r, false);
    const std::size_t n = r.point_count;
    const double hz = kBandwidth / n;
    ChirpTerms t{900000, 50000, 100, 2e-4, 0, 1e-6, 0};
    const ChirpModel model = MakeChirpModel(t, ChirpVariant::Standard);
    const std::size_t d = std::size_t(50000 / hz), e = std::size_t(900000 / hz);
    const double thr = ScoreThreshold(r.phase_re.data(), r.phase_im.data(), d, e);
    std::size_t live = 0;
    for (auto _ : state) {
        const RotationWindow w =
            BuildRotationWindow(r.phase_re.data(), r.phase_im.data(), model, hz, d, e, thr);
        const ZeroOrderResult z = SearchZeroOrder(
            [&](const std::vector<int>& a, std::vector<PhaseScores>& out) { ScoreAngles(w, a, out); }, false);
        benchmark::DoNotOptimize(z.best_degrees);
        live = w.gathered ? w.liveA.size() : w.count;
    }
    state.counters["window_points"] = double(e - d);
    state.counters["live_fraction"] = double(live) / double(e - d);
}
BENCHMARK(Phasing_ZeroOrderSearch)
    ->ArgName("dense")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
