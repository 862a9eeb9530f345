// Redrawing a 2^25-point slot in data-point and m/z units beside one plain min/max pass over
// the same samples, and one full redraw of the plot window's graph.
#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/display/extremes.h"
#include "bench/bench_support.h"
#include "platform/signal/vector_stats.h"
#include "platform/ui/graph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// 2^25 = 33,554,432 samples. Every benchmark counts this many items per iteration, so their
// items-per-second rates can be compared directly.
constexpr int kPoints = 1 << 25;

// Slot 0 holds a 2^25-point spectrum with an open plot window, shown whole.
int bigSlot(int unit) {
    bench_support::ensureApplication();
    SpectrumSlot& s = panels[0];
    // The 2^25-sample fill and the display setup run only while the slot's data has another size,
    // so once per process. Later calls reuse them and change only the unit and the shown range.
    if (s.spectrum.data.size() != static_cast<std::size_t>(kPoints)) {
        Set_Default_Parameters(s.spectrum);
        s.spectrum.point_count = kPoints;
        s.spectrum.domain = DOMAIN_FREQUENCY_MZ;
        s.spectrum.bandwidth = 2e6;
        s.spectrum.data.resize(kPoints);
        for (int i = 0; i < kPoints; ++i)
            s.spectrum.data[i] = static_cast<float>(std::sin(i * 0.001) * 100 + (i % 97));
        SetCurrentSlot(0);
        Initialize_Display(0, 0);
    }
    s.x_unit = unit;
    // The first and last samples are left out, so 2^25 - 2 points are shown.
    s.shown_first = 1;
    s.shown_last = kPoints - 2;
    return s.plot_panel;
}

void BM_MinMaxPass(benchmark::State& state) {
    bigSlot(XUNIT_POINT);
    const auto& data = panels[0].spectrum.data;
    for (auto _ : state)
        benchmark::DoNotOptimize(sig::minMax(data.data(), data.size()));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The display's own extremes pass.
void BM_RangeExtremes(benchmark::State& state) {
    bigSlot(XUNIT_POINT);
    const auto& data = panels[0].spectrum.data;
    for (auto _ : state)
        benchmark::DoNotOptimize(RangeExtremes(data.data(), data.size()));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_UpdateDisplay(benchmark::State& state) {
    // The argument is the x unit, so the same update is timed in data-point and in m/z units.
    bigSlot(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Update_Display(0);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_FullRedraw(benchmark::State& state) {
    const int panel = bigSlot(XUNIT_MZ);
    // The display is updated once before the loop, so each iteration times only the graph's
    // repaint.
    Update_Display(0);
    for (auto _ : state)
        ui::refreshGraph(panel, PLOTPANEL_GRAPH);
}

} // namespace

BENCHMARK(BM_MinMaxPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RangeExtremes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdateDisplay)->Arg(XUNIT_POINT)->Arg(XUNIT_MZ)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
