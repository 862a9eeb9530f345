// Plotting and redrawing a million-point trace on an offscreen graph.
#include "platform/ui/graph_widget.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// This is a decaying sine of amplitude 1000 with a period of about 628 points (2π / 0.01), so a
// million points hold roughly 1,600 cycles.
std::vector<float> transient(int n) {
    std::vector<float> y(n);
    for (int i = 0; i < n; ++i)
        y[i] = float(std::sin(i * 0.01) * std::exp(-i * 1e-6) * 1000.0);
    return y;
}

// Times plotting the million points and then deleting the plot, on a graph shown at 1000 by 600,
// so each iteration starts from an empty graph.
void BM_PlotMillionPoints(benchmark::State& state) {
    // A widget can be made only once the application exists.
    bench_support::ensureApplication();
    ui::GraphWidget graph;
    graph.resize(1000, 600);
    graph.show();
    const int n = 1'000'000;
    std::vector<float> y = transient(n);
    for (auto _ : state) {
        int handle = graph.plot({}, y.data(), n, {});
        benchmark::DoNotOptimize(handle);
        graph.deletePlot(handle, false);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlotMillionPoints)->Unit(benchmark::kMillisecond);

// The trace is plotted once outside the loop, so only refresh, the redraw of the trace the graph
// already holds, is timed.
void BM_ReplotMillionPoints(benchmark::State& state) {
    bench_support::ensureApplication();
    ui::GraphWidget graph;
    graph.resize(1000, 600);
    graph.show();
    const int n = 1'000'000;
    std::vector<float> y = transient(n);
    graph.plot({}, y.data(), n, {});
    for (auto _ : state)
        graph.refresh();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReplotMillionPoints)->Unit(benchmark::kMillisecond);

} // namespace
