// Report sorting against a template of a full worksheet (1 048 576 rows x 4, 23 MB), each run in
// a process of its own (vantorix_report_sort) for its time and peak resident memory.
// Goal: memory of the order of the template's distinct texts and one row, not of its cells,
// reported as seconds and peak_mib. Measured on this template: 31 MiB and 17.5 s streamed; with
// every cell held (the workbooks read whole, the writer holding the cells) 832 MiB and 102 s.
// The writer's notes of the numbers it sets to their exact texts afterwards (11 % of this
// template's m/z values; about half of all cells in a template of doubles from random bits,
// ReportSorting_FullHeightRandomDoubles) took 31 and 318 MiB held in memory, 6.7 and 6.6 MiB
// kept in a file beside the workbook.
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTemplateRows = 1048576;

// `kind` is "make" (texts, scan numbers and m/z values) or "make-random" (doubles from all bits).
void runFullHeightTemplate(benchmark::State& state, const char* kind) {
    const fs::path dir = fs::temp_directory_path() / ("vantorix-report-sort-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string tmpl = (dir / "template.xlsx").string();
    const std::string report = (dir / "run.csv").string();
    std::ofstream(report) << "a,1\n";
    bench_support::capturedOutput({VANTORIX_REPORT_SORT_PROGRAM, kind, tmpl, std::to_string(kTemplateRows)});
    for (auto _ : state) {
        const std::string out = bench_support::capturedOutput({VANTORIX_REPORT_SORT_PROGRAM, "sort", report, tmpl});
        double seconds = 0, peak = 0;
        if (std::sscanf(out.c_str(), "%lf %lf", &seconds, &peak) != 2) {
            state.SkipWithError("the report-sorting program failed");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["seconds"] = seconds;
        state.counters["peak_mib"] = peak;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void ReportSorting_FullHeightTemplate(benchmark::State& state) {
    runFullHeightTemplate(state, "make");
}
BENCHMARK(ReportSorting_FullHeightTemplate)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void ReportSorting_FullHeightRandomDoubles(benchmark::State& state) {
    runFullHeightTemplate(state, "make-random");
}
BENCHMARK(ReportSorting_FullHeightRandomDoubles)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace
