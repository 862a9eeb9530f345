// Poorly Resolved Isotopic Peaks over m/z 400-2000, the time against the points shown. Two
// spectra: a heavy protein's (a 56 kDa protein at charges 28-50 and a 17 kDa one at 10-24,
// magnitude lines without a window over noise) on records of 2^21, 2^22 and 2^23 samples, about
// 0.8, 1.6 and 3.3 million points shown; and the shared 80 kDa spectrum (2^21 points, Hann, 1.5
// million shown) as it is and with a point put between every two (3 million shown, the same
// peaks and noise). The goal is a time in proportion to the points shown: seconds per million
// points within a factor of 1.3 from the fewest points to the most.
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>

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

// The shared 80 kDa spectrum over m/z 400-2000 at `density` points a point of the file: the
// values between two of its points laid on the straight line between them.
DisplayedPoints SharedHeavyView(int density) {
    std::ifstream in(VANTORIX_SOURCE_DIR "/../shared/cases/plot-tools-round5/large-80k-2p21-hann.f32",
                     std::ios::binary);
    std::vector<float> file;
    for (unsigned char raw[4]; in.read(reinterpret_cast<char*>(raw), 4);) {
        const std::uint32_t bits = raw[0] | raw[1] << 8 | raw[2] << 16 | static_cast<std::uint32_t>(raw[3]) << 24;
        float v;
        std::memcpy(&v, &bits, 4);
        file.push_back(v);
    }
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.detect_mode = DETECT_DIRECT;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 107492000.0;
    r.cal_b = -200000000.0;
    r.trap_voltage = 1.0;
    r.bandwidth = 300000.0;
    std::vector<float> dense;
    for (std::size_t i = 0; i + 1 < file.size(); ++i)
        for (int k = 0; k < density; ++k)
            dense.push_back(file[i] + (file[i + 1] - file[i]) * static_cast<float>(k) / static_cast<float>(density));
    r.point_count = static_cast<int32_t>(dense.size());
    r.data.assign(dense.begin(), dense.end());
    const auto [first, last] = ShownRange(r, 400, 2000);
    return BuildDisplayedPoints(r, first, last);
}

void BM_PoorlyResolvedOnTheSharedHeavyProtein(benchmark::State& state) {
    const DisplayedPoints d = SharedHeavyView(static_cast<int>(state.range(0)));
    if (d.x.size() < 1000) {
        state.SkipWithError("the shared case spectrum is not there");
        return;
    }
    DeconvolutionSettings settings;
    settings.mode = DeconvolutionMode::PoorlyResolved;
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

BENCHMARK(BM_PoorlyResolvedOnTheSharedHeavyProtein)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK(BM_PoorlyResolvedAgainstPointsShown)
    ->Arg(1 << 21)
    ->Arg(1 << 22)
    ->Arg(1 << 23)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
