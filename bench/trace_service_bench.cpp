// Serving the displayed trace: the "X Data" and "Y Data" replies of a 2^16-point screen view,
// beside writing the same numbers into a string with printf's "%f " in the same run.
#include "analysis/workbench/trace_service/trace_requests.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ScreenView {
    std::vector<double> x;
    std::vector<float> y;
    ScreenView() : x(1 << 16), y(1 << 16) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = 2000.0 - i * 0.025;
            y[i] = static_cast<float>(100.0 * std::abs(std::sin(i * 0.01)));
        }
    }
};

// The view is built on the first call and every later call returns the same object, whose vectors
// stay valid until exit.
const ScreenView& view() {
    static const ScreenView v;
    return v;
}

void BM_ServeXAndYData(benchmark::State& state) {
    TraceSources sources;
    // The sources point into the static view, so the screen count must match the vectors' length,
    // 65536 here.
    sources.screenCount = static_cast<int>(view().x.size());
    sources.screenX = &view().x;
    sources.screenY = &view().y;
    for (auto _ : state) {
        // Both replies are built in every iteration; DoNotOptimize keeps the compiler from
        // dropping either of them.
        auto x = DDE_Callback("Screen_View", "X Data", sources);
        auto y = DDE_Callback("Screen_View", "Y Data", sources);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_ServeXAndYData)->Unit(benchmark::kMillisecond);

void BM_FormatWithPrintf(benchmark::State& state) {
    for (auto _ : state) {
        std::string x, y;
        char text[64];
        for (double v : view().x) {
            // Each x is narrowed to float and widened again, so both loops print float values with
            // "%f", six decimals each.
            std::snprintf(text, sizeof text, "%f ", static_cast<double>(static_cast<float>(v)));
            x += text;
        }
        for (float v : view().y) {
            std::snprintf(text, sizeof text, "%f ", static_cast<double>(v));
            y += text;
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_FormatWithPrintf)->Unit(benchmark::kMillisecond);

} // namespace
