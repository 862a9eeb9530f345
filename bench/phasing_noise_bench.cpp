// How a phasing run at the PHASE panel's defaults spends the noise: over noisy chirp transients
// drawn per layout class (two pairs one point apart or lone lines, on or between points, with or
// without Hanning) and signal to noise (10, 30, 100), with lengths 2^13-2^22, Zerofills 0-2 and
// decays none, partial and full over the draws, the error of the constant the run applied
// against the Cramér-Rao bound of each draw (every line's frequency, amplitude and decay
// unknown). Reported: the rms error and the rms bound and their ratio (the goal is at most 1.5),
// the mean error (a lean; the goal is at most half the rms bound), the worst error, and the
// draws off by more than three times their bound or 2 degrees, whichever is wider (the goal is
// none). Also the four layouts of the shared phasing-in-noise cases over noise seeds, and two
// named layouts: 50 lines between points at 2^17, S/N 10, one zero fill, and five lines between
// points decaying to 30 % at 2^18, S/N 30. And lines that die away within a thirtieth to a
// hundredth of the record, lines decayed to nothing 1-10 points inside the ends of the sweep (in
// noise and without), and the three layouts of the round-6 cases (with their noise-free error).
//
// Each benchmark runs its draws once; `--benchmark_filter` picks classes.
#include "platform/runtime/popups.h"
#include "support/case_file_samples.h"
#include "support/noisy_chirp_draws.h"
#include "support/quarn_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace testsupport;

namespace {

struct Tally {
    double squares = 0, sum = 0, bounds = 0, worst = 0;
    int draws = 0, beyond = 0, failed = 0;

    void add(const PhasedDraw& p, double bound) {
        if (!p.ran) {
            ++failed;
            return;
        }
        squares += p.error_deg * p.error_deg;
        sum += p.error_deg;
        bounds += bound * bound;
        worst = std::max(worst, std::abs(p.error_deg));
        if (std::abs(p.error_deg) > std::max(3 * bound, 2.0))
            ++beyond;
        ++draws;
    }
    void report(benchmark::State& state) const {
        const double n = std::max(1, draws), rms = std::sqrt(squares / n), b = std::sqrt(bounds / n);
        state.counters["rms_deg"] = rms;
        state.counters["bound_deg"] = b;
        state.counters["rms_over_bound"] = b > 0 ? rms / b : 0;
        state.counters["mean_deg"] = sum / n;
        state.counters["mean_over_bound"] = b > 0 ? sum / n / b : 0;
        state.counters["worst_deg"] = worst;
        state.counters["beyond"] = beyond;
        state.counters["failed"] = failed;
    }
};

constexpr int kDraws = 20;

// Args: pairs, on points, Hanning, S/N.
void Phasing_InNoise(benchmark::State& state) {
    ui::ScopedScriptedResponder quiet;
    DrawClass c;
    c.pairs = state.range(0) != 0;
    c.on_points = state.range(1) != 0;
    c.hanning = state.range(2) != 0;
    c.signal_to_noise = static_cast<double>(state.range(3));
    ScratchDir dir;
    for (auto _ : state) {
        Tally t;
        for (int i = 0; i < kDraws; ++i) {
            const std::uint64_t seed = 1000 * static_cast<std::uint64_t>(state.range(3)) +
                                       100 * state.range(0) + 10 * state.range(1) + i;
            const NoisyDraw d = MakeNoisyDraw(c, i, seed);
            const PhasedDraw p = PhaseDraw(d, dir / "draw.dat");
            if (std::getenv("VANTORIX_BENCH_DRAWS"))
                std::fprintf(stderr, "draw %d 2^%d fills %d: error %.2f bound %.2f\n", i,
                             static_cast<int>(std::log2(d.experiment.points)), d.fills, p.error_deg,
                             d.bound_deg);
            t.add(p, d.bound_deg);
        }
        t.report(state);
    }
}
BENCHMARK(Phasing_InNoise)
    ->ArgNames({"pairs", "on_points", "hanning", "sn"})
    ->ArgsProduct({{1, 0}, {1, 0}, {0, 1}, {10, 30, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Arg: the shared case's index; the case's own seed and 19 more.
void Phasing_InNoiseSharedLayouts(benchmark::State& state) {
    ui::ScopedScriptedResponder quiet;
    const CaseLayout& c = NoiseCaseLayouts()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    const double bound = ConstantBoundDegrees(CaseBoundInput(c));
    ScratchDir dir;
    for (auto _ : state) {
        Tally t;
        for (int i = 0; i < kDraws; ++i) {
            const PhasedDraw p =
                PhaseCaseDraw(c, c.seed + 1009 * static_cast<std::uint64_t>(i), dir / "case.dat");
            if (std::getenv("VANTORIX_BENCH_DRAWS"))
                std::fprintf(stderr, "%s seed %d: error %.2f shown %d\n", c.name.c_str(), i, p.error_deg,
                             p.shown);
            t.add(p, bound);
        }
        t.report(state);
    }
}
BENCHMARK(Phasing_InNoiseSharedLayouts)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

// Lines that die away within a thirtieth to a hundredth of the record: the class's draws with
// that decay, at every length, zero fill and window. Args: on points, Hanning, S/N.
void Phasing_InNoiseStrongDecay(benchmark::State& state) {
    ui::ScopedScriptedResponder quiet;
    DrawClass c;
    c.pairs = false;
    c.on_points = state.range(0) != 0;
    c.hanning = state.range(1) != 0;
    c.signal_to_noise = static_cast<double>(state.range(2));
    c.decay = 3;
    ScratchDir dir;
    for (auto _ : state) {
        Tally t;
        for (int i = 0; i < kDraws; ++i) {
            const NoisyDraw d = MakeNoisyDraw(c, i, 9000 + 100 * state.range(0) + 10 * state.range(1) + i);
            const PhasedDraw p = PhaseDraw(d, dir / "decayed.dat");
            if (std::getenv("VANTORIX_BENCH_DRAWS"))
                std::fprintf(stderr, "draw %d 2^%d fills %d: error %.3f bound %.3f\n", i,
                             static_cast<int>(std::log2(d.experiment.points)), d.fills, p.error_deg,
                             d.bound_deg);
            t.add(p, d.bound_deg);
        }
        t.report(state);
    }
}
BENCHMARK(Phasing_InNoiseStrongDecay)
    ->ArgNames({"on_points", "hanning", "sn"})
    ->ArgsProduct({{1, 0}, {0, 1}, {30, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Lines decayed to nothing 1-10 points inside either end of the sweep (ordinary sweeps, sweeps
// that end near the Nyquist frequency and sweeps from near zero), at S/N 100 over 30 draws. Arg:
// 0 draws them without noise (the error is then against 0.1 degree in place of the bound).
void Phasing_InNoiseSweepEnds(benchmark::State& state) {
    ui::ScopedScriptedResponder quiet;
    ScratchDir dir;
    for (auto _ : state) {
        Tally t;
        for (int i = 0; i < 30; ++i) {
            const NoisyDraw d = MakeSweepEndDraw(i, 11000 + i, static_cast<double>(state.range(0)));
            const PhasedDraw p = PhaseDraw(d, dir / "ends.dat");
            if (std::getenv("VANTORIX_BENCH_DRAWS"))
                std::fprintf(stderr, "draw %d 2^%d fills %d apod %d sweep %d: error %.3f bound %.3f\n", i,
                             static_cast<int>(std::log2(d.experiment.points)), d.fills, d.apod, i % 3,
                             p.error_deg, d.bound_deg);
            t.add(p, d.bound_deg > 0 ? d.bound_deg : 0.1 / 3);
        }
        t.report(state);
    }
}
BENCHMARK(Phasing_InNoiseSweepEnds)->Arg(100)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// The three layouts of the round-6 cases (decayed lines at the sweep's ends, strong decays,
// three lines on consecutive points) over the case's seed and 19 more.
void Phasing_InNoiseDecayAndEdgeLayouts(benchmark::State& state) {
    ui::ScopedScriptedResponder quiet;
    const CaseLayout& c = DecayAndEdgeCaseLayouts()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    const double bound = ConstantBoundDegrees(CaseBoundInput(c));
    ScratchDir dir;
    for (auto _ : state) {
        Tally t;
        for (int i = 0; i < kDraws; ++i) {
            const PhasedDraw p =
                PhaseCaseDraw(c, c.seed + 1009 * static_cast<std::uint64_t>(i), dir / "case.dat");
            if (std::getenv("VANTORIX_BENCH_DRAWS"))
                std::fprintf(stderr, "%s seed %d: error %.3f shown %d\n", c.name.c_str(), i, p.error_deg,
                             p.shown);
            t.add(p, bound);
        }
        CaseLayout noiseless = c;
        noiseless.noiseAmp = 0;
        state.counters["noise_free_deg"] = PhaseCaseDraw(noiseless, c.seed, dir / "case.dat").error_deg;
        t.report(state);
    }
}
BENCHMARK(Phasing_InNoiseDecayAndEdgeLayouts)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

// Arg 0: 50 lines between points, 2^17, S/N 10, one zero fill; 1: five lines between points
// decaying to 30 %, 2^18, S/N 30.
void Phasing_InNoiseNamedLayouts(benchmark::State& state) {
    ui::ScopedScriptedResponder quiet;
    DrawClass c;
    c.pairs = false;
    c.on_points = false;
    if (state.range(0) == 0) {
        c.lone_lines = 50;
        c.log2_points = 17;
        c.signal_to_noise = 10;
        c.fills = 1;
        c.decay = 0;
    } else {
        c.log2_points = 18;
        c.signal_to_noise = 30;
        c.fills = 0;
        c.decay = 1;
    }
    ScratchDir dir;
    for (auto _ : state) {
        Tally t;
        for (int i = 0; i < kDraws; ++i) {
            const NoisyDraw d = MakeNoisyDraw(c, i, 7000 + 100 * state.range(0) + i);
            t.add(PhaseDraw(d, dir / "named.dat"), d.bound_deg);
        }
        t.report(state);
    }
}
BENCHMARK(Phasing_InNoiseNamedLayouts)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
