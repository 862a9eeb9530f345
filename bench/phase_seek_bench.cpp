// The batch phase seeker on one file: a 21 x 21 grid of sweep rates and delays with the default
// zero-order angle search over a window of 2,000,000 points, the rotation identity
// a(C) = cos C x A0 - sin C x D0 on the worker pool against the literal form that evaluates a
// cosine and a sine per point for every trial (on the same pool), in the same run. The goal is
// a ratio of at least 20 with the same optimum; the counters give seconds per file of each.
#include "analysis/phase/phase_seek_grid.h"
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr std::size_t kCount = std::size_t(1) << 22; // spectrum points
constexpr long long kWindow = 2000000;
constexpr double kBandwidth = 1e6;
constexpr double kFinal = 900000, kInitial = 100000;

struct Spectrum {
    std::vector<float> re, im;
};

// Lorentzian lines whose absorption appears under the model at 150.3 Hz/us, 0.5013 ms and 31
// degrees, over a floor dense enough that about a third of the window can pass the threshold
// (the rotation form scores only the points whose magnitude can).
const Spectrum& spectrum() {
    static const Spectrum s = [] {
        Spectrum sp;
        sp.re.resize(kCount);
        sp.im.resize(kCount);
        const double hz = kBandwidth / kCount, pi = std::numbers::pi;
        std::vector<double> lines;
        for (int i = 0; i < 60; ++i)
            lines.push_back(150000 + i * 11937.7);
        for (std::size_t k = 0; k < kCount; ++k) {
            const double f = k * hz;
            double a = 0, d = 0;
            for (double l : lines) {
                const double x = (f - l) / (2 * hz);
                if (std::fabs(x) > 2000)
                    continue;
                a += 1000 / (1 + x * x);
                d += 1000 * x / (1 + x * x);
            }
            a += 60 * std::sin(0.37 * double(k)); // a dense floor: about a third of the points can score
            const double phi =
                pi * (f - kFinal) * (f - kFinal) / 150.3 / 1e6 - 2 * pi * f * 0.5013e-3 + 31 * pi / 180;
            sp.re[k] = static_cast<float>(a * std::cos(phi) + d * std::sin(phi));
            sp.im[k] = static_cast<float>(d * std::cos(phi) - a * std::sin(phi));
        }
        return sp;
    }();
    return s;
}

PhaseSeekSettings settings() {
    PhaseSeekSettings g;
    g.sweep_low = 149;
    g.sweep_high = 151;
    g.sweep_pts = 20;
    g.delay_low_ms = 0.49;
    g.delay_high_ms = 0.51;
    g.delay_pts = 20;
    g.final_frequency = kFinal;
    g.initial_frequency = kInitial;
    g.centre = 2100000;
    g.lower = kWindow / 2;
    g.upper = kWindow / 2;
    g.fit = 0.05;
    return g;
}

void PhaseSeek_RotationAgainstLiteral(benchmark::State& state) {
    const Spectrum& sp = spectrum();
    const PhaseSeekSettings g = settings();
    using clock = std::chrono::steady_clock;
    double fast = 0, literal = 0;
    bool same = true;
    for (auto _ : state) {
        // The rotation form three times (median), on a machine others share.
        std::vector<double> times;
        PhaseSeekResult r;
        for (int k = 0; k < 3; ++k) {
            const auto a = clock::now();
            r = SeekPhaseGrid(sp.re.data(), sp.im.data(), kCount, kBandwidth, g, SeekForm::RotationPool);
            times.push_back(bench_support::seconds(clock::now() - a));
        }
        const auto t1 = clock::now();
        const PhaseSeekResult l =
            SeekPhaseGrid(sp.re.data(), sp.im.data(), kCount, kBandwidth, g, SeekForm::LiteralPool);
        const auto t2 = clock::now();
        fast = bench_support::median(times);
        literal = bench_support::seconds(t2 - t1);
        same = same && r.opt_sweep == l.opt_sweep && r.opt_delay_ms == l.opt_delay_ms &&
               r.opt_cterm_deg == l.opt_cterm_deg && r.points_done == 441 && l.points_done == 441;
        state.SetIterationTime(fast);
        state.counters["opt_sweep"] = r.opt_sweep;
        state.counters["opt_delay_ms"] = r.opt_delay_ms;
        state.counters["opt_deg"] = r.opt_cterm_deg;
        state.counters["live_fraction"] = double(r.live_points) / kWindow;
    }
    state.counters["rotation_s_per_file"] = fast;
    state.counters["literal_s_per_file"] = literal;
    state.counters["ratio"] = literal / fast;
    state.counters["same_optimum"] = same ? 1 : 0;
    if (!same)
        state.SkipWithError("the two forms found different optima");
}
BENCHMARK(PhaseSeek_RotationAgainstLiteral)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// The rotation form alone, for repeated timing.
void PhaseSeek_RotationPerFile(benchmark::State& state) {
    const Spectrum& sp = spectrum();
    const PhaseSeekSettings g = settings();
    for (auto _ : state) {
        const PhaseSeekResult r =
            SeekPhaseGrid(sp.re.data(), sp.im.data(), kCount, kBandwidth, g, SeekForm::RotationPool);
        benchmark::DoNotOptimize(r.best_score);
    }
}
BENCHMARK(PhaseSeek_RotationPerFile)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace
