// Deconvolution of a 2^20-point region of the plot window to the mass domain (the charge
// states 5-15 of an 8.6 kDa protein and 300 other clusters over noise), against one pass over
// the same points in the same process: the rebuild of the displayed points, which takes every
// point through the calibration, and a plain pass that reads every intensity once. The ratios
// to both are reported; the goal is a ratio under 20 to the rebuild. The charge-ladder modes
// (poorly resolved, mixed) on the same region are timed on their own, the goal a few seconds:
// each ranked point scores its charges along the ladder of charge states, the charges shared out
// among the run's tasks, each step's point looked up on an even grid over 1/m/z and its height
// kept by point until a point near it is given to a cluster.
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "bench/bench_support.h"
#include "tests/support/cluster_spectrum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

struct Fixture {
    SpectrumRecord record;
    Fixture() {
        const AveragineTable table = ShippedAveragineTable();
        std::vector<InjectedCluster> clusters;
        for (int z = 5; z <= 15; ++z)
            clusters.push_back({8564.63, z, 3000.0 * std::exp(-0.5 * std::pow((z - 10) / 3.0, 2))});
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> mass(1000, 20000), mz(600, 1950), height(100, 1500);
        while (clusters.size() < 311) {
            const double M = mass(rng);
            const int z = static_cast<int>(std::lround(M / mz(rng)));
            if (z >= 1 && z <= 15 && M / z > 600 && M / z < 1950)
                clusters.push_back({M, z, height(rng)});
        }
        ClusterSpectrumSpec spec;
        spec.points = 1 << 20;
        spec.lowMz = 550;
        spec.highMz = 2000;
        record = MakeClusterSpectrum(spec, clusters, table);
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_PlotDeconvolutionAgainstOnePass(benchmark::State& state) {
    const SpectrumRecord& r = fixture().record;
    const double first = 0, last = (1 << 20) - 1;
    using clock = std::chrono::steady_clock;
    std::vector<double> deconv, rebuild, plain, peaks;
    for (auto _ : state) {
        const auto t0 = clock::now();
        const DisplayedPoints d = BuildDisplayedPoints(r, first, last);
        const DeconvolutionResult out = DeconvolveDisplayed(d.x, d.y, {});
        const auto t1 = clock::now();
        const DisplayedPoints again = BuildDisplayedPoints(r, first, last);
        const auto t2 = clock::now();
        float top = 0;
        for (float v : again.y)
            top = std::max(top, v);
        const auto t3 = clock::now();
        benchmark::DoNotOptimize(top);
        benchmark::DoNotOptimize(out.masses.data());
        deconv.push_back(bench_support::seconds(t1 - t0));
        rebuild.push_back(bench_support::seconds(t2 - t1));
        plain.push_back(bench_support::seconds(t3 - t2));
        peaks.push_back(static_cast<double>(out.labels.size()));
        state.SetIterationTime(bench_support::seconds(t3 - t0));
    }
    using bench_support::median;
    state.counters["deconvolution_ms"] = 1e3 * median(deconv);
    state.counters["rebuild_ms"] = 1e3 * median(rebuild);
    state.counters["plain_pass_ms"] = 1e3 * median(plain);
    state.counters["ratio_to_rebuild"] = median(deconv) / median(rebuild);
    state.counters["ratio_to_plain_pass"] = median(deconv) / median(plain);
    state.counters["clusters"] = median(peaks);
}

BENCHMARK(BM_PlotDeconvolutionAgainstOnePass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlotDeconvolutionLadderModes(benchmark::State& state) {
    const DisplayedPoints d = BuildDisplayedPoints(fixture().record, 0, (1 << 20) - 1);
    DeconvolutionSettings settings;
    settings.mode = static_cast<DeconvolutionMode>(state.range(0));
    DeconvolutionResult out;
    for (auto _ : state) {
        out = DeconvolveDisplayed(d.x, d.y, settings);
        benchmark::DoNotOptimize(out.masses.data());
    }
    state.counters["clusters"] = static_cast<double>(out.labels.size());
    // Whether the run's tasks together found what one task finds scoring in turn, to the bit
    // (worked out after the timing).
    const DeconvolutionResult inTurn = DeconvolveDisplayedInTurn(d.x, d.y, settings);
    bool same = out.masses.size() == inTurn.masses.size() && out.labels.size() == inTurn.labels.size() &&
                std::memcmp(out.masses.data(), inTurn.masses.data(), out.masses.size() * sizeof(double)) == 0 &&
                std::memcmp(out.intensities.data(), inTurn.intensities.data(),
                            out.intensities.size() * sizeof(double)) == 0;
    for (std::size_t k = 0; same && k < out.labels.size(); ++k)
        same = std::memcmp(&out.labels[k].mz, &inTurn.labels[k].mz, sizeof(double)) == 0 &&
               std::memcmp(&out.labels[k].intensity, &inTurn.labels[k].intensity, sizeof(float)) == 0 &&
               out.labels[k].charge == inTurn.labels[k].charge;
    state.counters["same_as_in_turn"] = same ? 1 : 0;
}

BENCHMARK(BM_PlotDeconvolutionLadderModes)
    ->Arg(static_cast<int>(DeconvolutionMode::PoorlyResolved))
    ->Arg(static_cast<int>(DeconvolutionMode::Mixed))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A stretch of zeros over 1.5 m/z (a thresholded or zero-filled region) of 2^14 to 2^18 points, in
// each mode: the time per point must not grow with the length (each point of the stretch has the
// whole stretch as its noise range; a run that went on through the stretch, or a threshold that
// cost its range, would grow with the square of it). The goal is a time per point that stays
// within a factor of 2 from the shortest stretch to the longest.
void BM_PlotDeconvolutionFlatStretch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(1));
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = 1001.5 - 1.5 * i / n;
    const std::vector<float> y(n, 0.0f);
    DeconvolutionSettings settings;
    settings.mode = static_cast<DeconvolutionMode>(state.range(0));
    for (auto _ : state) {
        const auto out = DeconvolveDisplayed(x, y, settings);
        benchmark::DoNotOptimize(out.masses.data());
    }
    state.counters["seconds_per_point"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PlotDeconvolutionFlatStretch)
    ->ArgsProduct({{static_cast<int>(DeconvolutionMode::WellResolved), static_cast<int>(DeconvolutionMode::Mixed),
                    static_cast<int>(DeconvolutionMode::PoorlyResolved)},
                   {1 << 14, 1 << 16, 1 << 18}})
    ->Unit(benchmark::kMillisecond);

} // namespace
