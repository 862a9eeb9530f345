// Formula assignment: the composition search over 10,000 m/z values from 150 to 1000
// (C <= 100, H <= 200, N <= 3, O <= 6, S <= 3, 1 ppm, both ion modes) beside the plain nested
// enumeration of the same element space, and the whole assignment of a petroleum-like list.
#include "analysis/formula/batch_passes.h"
#include "analysis/formula/composition_search.h"
#include "analysis/formula/kendrick_step.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr double kH = 1.007825032, kN = 14.003074005, kO = 15.994914622, kS = 31.97207069;

FormulaSettings Space() {
    FormulaSettings s;
    s.c.max = 100;
    s.h.max = 200;
    s.n.max = 3;
    s.o.max = 6;
    s.s.max = 3;
    s.p.max = 0;
    return s;
}

// Half of the values are ions of the element space (with up to 0.5 ppm of error), half lie anywhere.
const std::vector<double>& MzValues() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> any(150.0, 1000.0), err(-0.5, 0.5);
        std::uniform_int_distribution<int> c(8, 70), n(0, 3), o(0, 6), s(0, 3), dbe(0, 20);
        while (v.size() < 10000) {
            if (v.size() % 2 == 0) {
                v.push_back(any(rng));
                continue;
            }
            const int cc = c(rng), nn = n(rng), oo = o(rng), ss = s(rng);
            const int h = 2 * cc + 2 + nn - 2 * dbe(rng) + 1;
            const double mz = cc * 12.0 + h * kH + nn * kN + oo * kO + ss * kS - 0.00054858;
            if (h > 0 && h <= 200 && mz >= 150 && mz <= 1000) {
                v.push_back(mz * (1 + err(rng) * 1e-6));
            }
        }
        return v;
    }();
    return values;
}

template <bool Plain> void Search(benchmark::State& state, std::size_t count) {
    const std::vector<double>& mz = MzValues();
    std::vector<FoundCandidate> found;
    std::size_t candidates = 0;
    for (auto _ : state) {
        for (const IonMode mode : {IonMode::Positive, IonMode::Negative}) {
            FormulaSettings s = Space();
            s.ionMode = mode;
            for (std::size_t i = 0; i < count; ++i) {
                SearchCall call;
                call.mz = mz[i];
                call.positive = mode == IonMode::Positive;
                const ResolvedSearch r = ResolveSearch(s, call);
                Plain ? EnumerateInTolerancePlain(r, found) : EnumerateInTolerance(r, found);
                const CompositionResult result = EvaluateCandidates(r, s, call, found);
                candidates += result.candidates.size();
                benchmark::DoNotOptimize(result.candidates.data());
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2 * count));
    state.counters["candidates/peak"] = static_cast<double>(candidates) / (2.0 * count * state.iterations());
}

// The searches the benchmark times give the same candidates, in the same order, as the plain
// enumeration.
void CheckIdentical(benchmark::State& state) {
    const std::vector<double>& mz = MzValues();
    std::vector<FoundCandidate> fast, plain;
    for (auto _ : state) {
        for (const IonMode mode : {IonMode::Positive, IonMode::Negative}) {
            FormulaSettings s = Space();
            s.ionMode = mode;
            for (double m : mz) {
                SearchCall call;
                call.mz = m;
                const ResolvedSearch r = ResolveSearch(s, call);
                EnumerateInTolerance(r, fast);
                EnumerateInTolerancePlain(r, plain);
                bool same = fast.size() == plain.size();
                for (std::size_t i = 0; same && i < fast.size(); ++i) {
                    same = fast[i].counts == plain[i].counts && fast[i].mass == plain[i].mass;
                }
                if (!same) {
                    state.SkipWithError("the fast search differs from the plain enumeration");
                    return;
                }
            }
        }
    }
    state.counters["identical m/z"] = static_cast<double>(mz.size());
}

void BM_CompositionSearch(benchmark::State& state) {
    Search<false>(state, MzValues().size());
}
void BM_CompositionSearchPlain(benchmark::State& state) {
    Search<true>(state, 2000);
}

// A petroleum-like list: CH2 ladders of 20 members for 12 classes and 20 DBE values each,
// with the 13C partner of every member: 9,600 peaks through the Kendrick step and the batch
// pass with top-down isotope rules.
void BM_AssignPetroleumList(benchmark::State& state) {
    std::vector<KendrickPeakInput> peaks;
    const int classes[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 2, 0},
                              {1, 0, 1}, {0, 1, 1}, {0, 0, 2}, {2, 0, 0}, {0, 3, 0}, {1, 2, 0}};
    for (const auto& k : classes) {
        for (int dbe = 1; dbe <= 20; ++dbe) {
            for (int i = 0; i < 20; ++i) {
                const int c = 12 + dbe + i, h = 2 * c + 2 + k[0] - 2 * dbe + 1;
                const double mz = c * 12.0 + h * kH + k[0] * kN + k[1] * kO + k[2] * kS - 0.00054858;
                const double height = 1000.0 / (1 + std::abs(i - 10)) / (1 + dbe % 7);
                peaks.push_back({mz, 0, height, height * 5, mz / 500000});
                const double r13 = c * 0.011 / 0.989;
                peaks.push_back({mz + 1.003354838, 0, height * r13, height * r13 * 5, mz / 500000});
            }
        }
    }
    FormulaSettings s = Space();
    s.user[0].enabled = s.user[1].enabled = true;
    s.user[0].max = 2;
    s.user[1].max = 1;
    s.topDown = true;
    for (auto _ : state) {
        FormulaWorkspace ws;
        KendrickParameters p;
        p.spectrumMax = 1000;
        KendrickCalculate(peaks, p, ws.arrays);
        const BatchPassOutcome out = calcform3(ws, s);
        benchmark::DoNotOptimize(out.rms);
        state.counters["assigned"] = out.assigned;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * peaks.size()));
    state.counters["peaks/s"] = benchmark::Counter(static_cast<double>(state.iterations() * peaks.size()),
                                                   benchmark::Counter::kIsRate);
}

// The Kendrick step over 20 000 peaks between m/z 200 and 1000 with one more at m/z 2e6: every
// series walking up bridges the gap to it. Goal: the far peak costs the step no more than a
// near one. Measured: 0.25 s with or without it; one CH2 at a time across the gap, 10.9 s with it.
void BM_KendrickStepWithAFarPeak(benchmark::State& state) {
    std::vector<KendrickPeakInput> peaks;
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const double mz = 200.0 + 800.0 * static_cast<double>(x >> 11) / 9007199254740992.0;
        peaks.push_back({mz, 0, 10.0 + static_cast<double>(x % 1000), 50, mz / 500000});
    }
    std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.mz < b.mz; });
    if (state.range(0) != 0)
        peaks.push_back({2e6, 0, 5.0, 50, 4.0});
    for (auto _ : state) {
        KendrickArrays arrays;
        KendrickParameters p;
        p.spectrumMax = 1010;
        KendrickCalculate(peaks, p, arrays);
        benchmark::DoNotOptimize(arrays.oddSeriesCount);
    }
}

} // namespace

BENCHMARK(BM_KendrickStepWithAFarPeak)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckIdentical)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositionSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositionSearchPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignPetroleumList)->Unit(benchmark::kMillisecond);
