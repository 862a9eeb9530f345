// GO on the PHASE panel as a user waits for it: from the press to the end of the last paint of a
// plot surface (headless), the run and the plot window's drawing of its result, beside Process
// Data on the same transient with the same zero fills, timed in turn within each iteration
// (median of three) at 2^20, 2^21 and 2^22 samples. The goal is a ratio of about 2 at most.
#include "analysis/data/slot_table.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/vuvarazi/copyright.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "bench/bench_support.h"
#include "bench/plot_paint_counter.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "support/chirp_transient.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Delivers the paints of plot surfaces from here and notes when the last one ended.
struct GoBench {
    fs::path folder;
    ui::ScopedScriptedResponder popups;
    bench_support::PlotPaintCounter counter;

    GoBench() {
        char pattern[] = "/tmp/vantorix-go-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::ofstream(folder / "vuvarazi.ini")
            << "[site]\nTEMP=" << folder.string() << "\nHIGHMASS=0\nDRAGNDROPFTYPE=QUARN\n";
        StartWorkbench(folder.string(), 0);
        ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_TIMER, ui::EVENT_TIMER_TICK);
        ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::EVENT_COMMIT);
        qApp->installEventFilter(&counter);
        settle();
    }
    ~GoBench() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A chirp-excited transient of `points` samples at 1 MHz bandwidth, ten decaying lines.
    std::string transientFile(int points) {
        testsupport::ChirpExperiment x;
        x.points = points;
        x.bandwidth = 1e6;
        x.low_freq = 50000;
        x.high_freq = 900000;
        x.sweep_rate = 150;
        x.delay = 5e-4;
        x.lines = {101000, 183000, 254000, 333000, 402000, 487000, 561000, 640000, 731000, 822000};
        x.decay = points / (2 * x.bandwidth) / 3;
        x.noise = 0.05;
        const fs::path p = folder / ("go-" + std::to_string(points) + ".dat");
        if (!fs::exists(p))
            testsupport::writeChirpFile(p, x);
        return p.string();
    }
    // Presses GO and runs the event loop until no plot surface paints any more; returns the time
    // from the press to the end of the last paint.
    double pressGo() {
        const int before = counter.paints;
        const auto t0 = Clock::now();
        ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT);
        const auto t1 = Clock::now();
        int seen = -1, quiet = 0;
        while (quiet < 10) { // 10 rounds of 5 ms without a paint: the drawing has ended
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (counter.paints == seen)
                ++quiet;
            else
                quiet = 0;
            seen = counter.paints;
        }
        const double total = bench_support::seconds((counter.paints > before ? counter.painted : t1) - t0);
        if (getenv("GO_BENCH_TRACE"))
            std::fprintf(stderr, "GO: callback %.1f ms, last paint at %.1f ms, %d paints\n",
                         1e3 * bench_support::seconds(t1 - t0), 1e3 * total, counter.paints - before);
        return total;
    }
    void closeAll() {
        for (int i = 0; i < kSlotCount; ++i)
            if (panels[i].in_use)
                CloseSlotCommand(i);
        settle();
    }
};

GoBench& goBench() {
    bench_support::ensureApplication();
    static GoBench w;
    return w;
}

void PhaseGo_RatioToProcessData(benchmark::State& state) {
    GoBench& w = goBench();
    const int points = 1 << state.range(0);
    const std::string file = w.transientFile(points);
    w.closeAll();
    if (PhaseQuarnSingle(file, 0, 1, 0) != 1) {
        state.SkipWithError("the transient could not be opened for phasing");
        return;
    }
    const SpectrumRecord transient = panels[phased_data].spectrum;
    processingSettings = ProcessingSettings{};
    processingSettings.ZeroFillCount = ui::ctrlInt(PhasePanelHandle, PHASE_FILLS);
    processingSettings.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    SpectrumRecord chain;
    ReadReport report;
    {
        chain = transient;
        Process_Data(chain, report); // plans the transform once
    }
    w.pressGo(); // the plot window and the transforms of the run exist
    std::vector<double> go, process, ratio;
    for (auto _ : state) {
        chain = transient;
        go.push_back(w.pressGo()); // press to last paint; the quiet wait after it is not counted
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(Process_Data(chain, report));
        process.push_back(bench_support::seconds(Clock::now() - t0));
        ratio.push_back(go.back() / process.back());
        state.SetIterationTime(go.back() + process.back());
    }
    state.counters["go_ms"] = 1e3 * bench_support::median(go);
    state.counters["process_data_ms"] = 1e3 * bench_support::median(process);
    state.counters["ratio"] = bench_support::median(ratio);
    w.closeAll();
}

} // namespace

BENCHMARK(PhaseGo_RatioToProcessData)
    ->ArgName("log2_points")
    ->DenseRange(20, 22)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
