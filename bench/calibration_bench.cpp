// Matching a 20,000-peak list against a 5,000-entry reference list and fitting the matches,
// beside sorting the peak list alone.
#include "analysis/workbench/calibration/calibration_table.h"
#include "analysis/workbench/calibration/reference_match.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Lists {
    std::vector<double> peaks, refs;
};

// The lists are built once, on first use, from a fixed seed of 11, so every run and every
// benchmark sees the same data: 20,000 peaks spread evenly over m/z 150 to 3000, and 5,000
// references, each one the peak at index 4k shifted by a normal error of 0.4 ppm standard
// deviation.
const Lists& lists() {
    static const Lists l = [] {
        Lists out;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> mass(150, 3000);
        std::normal_distribution<double> ppm(0, 0.4);
        out.peaks.resize(20000);
        for (double& m : out.peaks)
            m = mass(rng);
        out.refs.resize(5000);
        for (std::size_t k = 0; k < out.refs.size(); ++k) // every fourth peak has its reference
            out.refs[k] = out.peaks[4 * k] * (1 + ppm(rng) * 1e-6);
        return out;
    }();
    return l;
}

// This is the baseline, and its timing includes copying the 20,000 values, because the sort needs
// a fresh unsorted list in each iteration.
void BM_SortPeakList(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> peaks = lists().peaks;
        std::sort(peaks.begin(), peaks.end());
        benchmark::DoNotOptimize(peaks.data());
    }
}
BENCHMARK(BM_SortPeakList)->Unit(benchmark::kMicrosecond);

void BM_MatchAndFit(benchmark::State& state) {
    const Lists& l = lists();
    const MassTolerance tolerance{1.0, true};
    for (auto _ : state) {
        const std::vector<int> matched = MatchReferencesToPeaks(l.refs, l.peaks, tolerance);
        std::vector<CalibrantRow> rows;
        rows.reserve(matched.size());
        for (int row : matched) {
            // A negative entry marks a reference that matched no peak, so it adds no row to the
            // fit.
            if (row < 0)
                continue;
            CalibrantRow r;
            // Row numbers count from one: the peak's index plus one.
            r.number = row + 1;
            r.measured = l.peaks[row];
            // Frequency is taken as 1.5e8 / m/z; for example, m/z 1500 gives 100,000.
            r.frequency = 1.5e8 / l.peaks[row];
            rows.push_back(r);
        }
        AssignTheoretical(rows, l.refs, tolerance);
        const CalibrationFit fit = FitCalibration(rows, 1.0);
        benchmark::DoNotOptimize(fit.a);
    }
}
BENCHMARK(BM_MatchAndFit)->Unit(benchmark::kMicrosecond);

} // namespace
