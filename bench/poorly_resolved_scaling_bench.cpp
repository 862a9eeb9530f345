// Poorly Resolved Isotopic Peaks over m/z 400-2000 of a heavy protein's spectrum (a 56 kDa
// protein at charges 28-50 and a 17 kDa one at 10-24, magnitude lines without a window over
// noise) shown at about 0.8, 1.6 and 3.3 million points: the same spectrum on records of 2^21,
// 2^22 and 2^23 samples. The goal is a time in proportion to the points shown: seconds per
// million points within a factor of 1.3 from the shortest record to the longest.
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <benchmark/benchmark.h>

namespace {

DisplayedPoints HeavyProteinView(int samples) {
    TransformSpec spec;
    spec.samples = samples;
    spec.hann = false;
    spec.zeroFills = 0;
    spec.decay = 1.0;
    spec.noise = 0.02 * std::sqrt(static_cast<double>(samples) / (1 << 21));
    spec.reachBins = 3000;
    std::vector<TransientLine> lines = ProteinLines(NearAveragine(56000, 2, 1, -1), 28, 50, 1.0);
    const std::vector<TransientLine> small = ProteinLines(NearAveragine(17000, 0, 1, 1), 10, 24, 0.6);
    lines.insert(lines.end(), small.begin(), small.end());
    const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
    const auto [first, last] = ShownRange(r, 400, 2000);
    return BuildDisplayedPoints(r, first, last);
}

void BM_PoorlyResolvedAgainstPointsShown(benchmark::State& state) {
    const DisplayedPoints d = HeavyProteinView(static_cast<int>(state.range(0)));
    DeconvolutionSettings settings;
    settings.mode = DeconvolutionMode::PoorlyResolved;
    settings.maxMassKDa = 80;
    DeconvolutionResult out;
    for (auto _ : state) {
        out = DeconvolveDisplayed(d.x, d.y, settings);
        benchmark::DoNotOptimize(out.masses.data());
    }
    state.counters["points_shown"] = static_cast<double>(d.x.size());
    state.counters["labels"] = static_cast<double>(out.labels.size());
    state.counters["s_per_million_points"] =
        benchmark::Counter(static_cast<double>(d.x.size()) * state.iterations() / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PoorlyResolvedAgainstPointsShown)
    ->Arg(1 << 21)
    ->Arg(1 << 22)
    ->Arg(1 << 23)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
