// Manual phasing at interactive sizes: the redraw after one step of a phase slide beside one
// plain Update_Display of the same 2^22-point spectrum (paired, ratio reported, with the time of the
// idle frame that finishes the unshown points; the whole spectrum shown and a zoom on a sixteenth
// of it), and the
// every-point optimisation over 2^20 points on the worker pool beside its literal single-thread
// form (points per second of each, by wall time; each pass scores 36 trial constants).
#include "analysis/data/slot_table.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/phase/mphase.h"
#include "analysis/phase/every_point_phase.h"
#include "analysis/phase/manual_phase.h"
#include "analysis/phase/phase_globals.h"
#include "bench_support.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSlot = 5;

// A complex spectrum of n points with lines every 997 points, in a slot with its plot window,
// made the phased slot. The plot shows points 1 .. n-2, or with zoom > 1 the n/zoom points from
// the middle on.
void phasedSlot(int n, int zoom = 1) {
    bench_support::ensureApplication();
    SpectrumSlot& s = panels[kSlot];
    SpectrumRecord& r = s.spectrum;
    if (r.phase_re.size() != static_cast<std::size_t>(n)) {
        Set_Default_Parameters(r);
        r.point_count = n;
        r.domain = DOMAIN_FREQUENCY_MZ;
        r.bandwidth = 2e6;
        r.data.assign(n, 0.0f);
        r.phase_re.resize(n);
        r.phase_im.resize(n);
        for (int i = 0; i < n; ++i) {
            const double x = (i % 997) - 498.0;
            r.phase_re[i] = static_cast<float>(100 / (1 + x * x));
            r.phase_im[i] = static_cast<float>(-100 * x / (1 + x * x));
        }
        s.in_use = 1;
        SetCurrentSlot(kSlot);
        Initialize_Display(kSlot, 0);
    }
    s.x_unit = XUNIT_MZ;
    s.shown_first = zoom > 1 ? n / 2 : 1;
    s.shown_last = zoom > 1 ? n / 2 + n / zoom - 1 : n - 2;
    phased_data = kSlot;
    DispersionIndex = -1;
}

void BM_SlideStepRedrawVsUpdateDisplay(benchmark::State& state) {
    const int n = 1 << 22;
    phasedSlot(n, static_cast<int>(state.range(0)));
    const int m = MphasePanel();
    ui::setCtrlVal(m, MPHASE_MODE, 4);
    ui::setCtrlVal(m, MPHASE_ZEROVAL, n / 2);
    ui::setCtrlVal(m, MPHASE_FIRST, 1.5);
    ui::setCtrlVal(m, MPHASE_EXP, -6);
    double c = 0;
    // Each round: the plain Update_Display of the finished spectrum, then one slide step (its frame
    // draws the shown points), then the idle frame that finishes the rest, timed on its own.
    using clock = std::chrono::steady_clock;
    std::vector<double> update, step, rest, ratio;
    ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    for (auto _ : state) {
        const auto t0 = clock::now();
        Update_Display(kSlot);
        const auto t1 = clock::now();
        c += 0.01;
        ui::setCtrlVal(m, MPHASE_ZERO, c);
        ui::callCtrlCallback(m, MPHASE_ZERO, ui::EVENT_VAL_CHANGED);
        ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
        const auto t2 = clock::now();
        ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
        const auto t3 = clock::now();
        update.push_back(bench_support::seconds(t1 - t0));
        step.push_back(bench_support::seconds(t2 - t1));
        rest.push_back(bench_support::seconds(t3 - t2));
        ratio.push_back(step.back() / update.back());
        state.SetIterationTime(bench_support::seconds(t2 - t0));
    }
    state.counters["slide_step_ms"] = 1e3 * bench_support::median(step);
    state.counters["update_display_ms"] = 1e3 * bench_support::median(update);
    state.counters["rest_ms"] = 1e3 * bench_support::median(rest);
    state.counters["ratio"] = bench_support::median(ratio);
    state.SetItemsProcessed(state.iterations() * n);
}

struct EveryPointData {
    std::vector<double> re, im, first;
};

const EveryPointData& everyPointData() {
    static EveryPointData d = [] {
        const std::size_t n = std::size_t(1) << 20;
        EveryPointData e{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
        for (std::size_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % 997) - 498.0, f = 1e-6 * static_cast<double>(i);
            e.re[i] = 100 / (1 + x * x) * std::cos(0.7 + f);
            e.im[i] = 100 / (1 + x * x) * std::sin(0.7 + f);
            e.first[i] = f;
        }
        return e;
    }();
    return d;
}

const EveryPointSettings kSettings{0, 2 * 3.14159265358979, 2 * 3.14159265358979 / 36, 36, 0.05, false, 1};

void BM_EveryPointOnThePool(benchmark::State& state) {
    const EveryPointData& d = everyPointData();
    for (auto _ : state) {
        const EveryPointWindow w(d.re.data(), d.im.data(), d.first.data(), d.re.size(), kSettings.fit, 1);
        benchmark::DoNotOptimize(OptimiseEveryPoint(w, kSettings).best);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(d.re.size()));
}

void BM_EveryPointLiteral(benchmark::State& state) {
    const EveryPointData& d = everyPointData();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            OptimiseEveryPointLiteral(d.re.data(), d.im.data(), d.first.data(), d.re.size(), kSettings).best);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(d.re.size()));
}

} // namespace

// Argument: the zoom (1 = the whole spectrum shown, 16 = a sixteenth of it).
BENCHMARK(BM_SlideStepRedrawVsUpdateDisplay)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_EveryPointOnThePool)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryPointLiteral)->UseRealTime()->Unit(benchmark::kMillisecond);

namespace {
void BM_ApplyManualPhaseOnly(benchmark::State& state) {
    const std::size_t n = std::size_t(1) << 22;
    static std::vector<float> re(n, 1.0f), im(n, 0.5f), out(n);
    ManualPhaseTerms t;
    t.mode = 4;
    t.reference = static_cast<int>(n / 2);
    t.b = 1.5e-6;
    for (auto _ : state) {
        t.c += 0.01;
        ApplyManualPhase(re.data(), im.data(), n, t, {0, n}, out.data(), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
}
} // namespace
BENCHMARK(BM_ApplyManualPhaseOnly)->UseRealTime()->Unit(benchmark::kMillisecond);
