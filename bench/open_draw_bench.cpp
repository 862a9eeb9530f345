// Opening a 2^24-point float32 Quarn transient through the open command until its plot window
// has painted (headless), beside a plain read of the same file: into fresh memory for the first
// open of the process (the plot window kind is built for the first time), into a buffer already
// touched for every later open. Each iteration times the open and the read in turn, so that a
// load change on the machine hits both alike.
#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/panels/vuvarazi/copyright.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "bench/bench_support.h"
#include "bench/plot_paint_counter.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kPoints = 1 << 24;

// Counts the paints of plot surfaces (the QCustomPlot inside every graph control) and notes
// when the last one ended: the paint is delivered from here, then timed.
struct Workbench {
    fs::path folder;
    std::string file;
    ui::ScopedScriptedResponder popups;
    bench_support::PlotPaintCounter counter;

    Workbench() {
        char pattern[] = "/tmp/vantorix-open-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::ofstream(folder / "vuvarazi.ini")
            << "[site]\nTEMP=" << folder.string() << "\nHIGHMASS=0\nDRAGNDROPFTYPE=QUARN\n";
        file = (folder / "transient.dat").string();
        std::ofstream out(file, std::ios::binary);
        out << "QUARN Data File v3.0\r\nData Parameters:\r\nData Points: " << kPoints
            << "\r\nStorage Type: float\r\nBandwidth: 2000000.000000\r\nData:\r\n";
        std::vector<float> samples(kPoints);
        for (int i = 0; i < kPoints; ++i) // a decaying transient of a few frequencies, with noise
            samples[static_cast<std::size_t>(i)] = static_cast<float>(
                std::exp(-i * 2e-7) * (100 * std::sin(i * 0.31) + 40 * std::sin(i * 0.0731)) +
                (i * 7919 % 101) * 0.05);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(float)));
        out.close();
        StartWorkbench(folder.string(), 0);
        ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_TIMER, ui::EVENT_TIMER_TICK);
        ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::EVENT_COMMIT);
        qApp->installEventFilter(&counter);
        settle();
    }
    ~Workbench() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Opens through the menu, runs the event loop until a plot surface has painted, and returns
    // the time from the command to the end of that paint.
    double openAndPaint() {
        popups->fileAnswers.push_back({ui::FILE_EXISTING, file});
        const int before = counter.paints;
        const auto t0 = Clock::now();
        MenuCallback(1, PARENTMENU_FILE_OPEN_QUARN, nullptr, 0);
        const auto t1 = Clock::now();
        while (counter.paints == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (getenv("OPEN_BENCH_TRACE"))
            fprintf(stderr, "command %.1f ms, painted after %.1f ms\n", 1e3 * bench_support::seconds(t1 - t0),
                    1e3 * bench_support::seconds(counter.painted - t0));
        return bench_support::seconds(counter.painted - t0);
    }
    void closeAll() {
        for (int i = 0; i < kSlotCount; ++i)
            if (panels[i].in_use)
                CloseSlotCommand(i);
        settle();
    }
};

Workbench& workbench() {
    bench_support::ensureApplication();
    static Workbench w;
    return w;
}

// The whole file into `into` (already sized), with one read call after the size check.
void plainRead(const std::string& path, std::vector<char>& into) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t done = 0;
    while (fd >= 0 && done < into.size()) {
        const ssize_t n = ::read(fd, into.data() + done, into.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (fd >= 0)
        ::close(fd);
    benchmark::DoNotOptimize(into.data());
}

std::size_t fileSize(const std::string& path) {
    return static_cast<std::size_t>(fs::file_size(path));
}

// The first open of the process beside a read into fresh memory (one measurement per run of
// the program: the window kind is new only once).
void BM_FirstOpen(benchmark::State& state) {
    Workbench& w = workbench();
    const std::size_t size = fileSize(w.file);
    static bool first = true;
    std::vector<double> open, read;
    for (auto _ : state) {
        {
            std::vector<char> warm(size); // the file in the page cache, as after it was written
            plainRead(w.file, warm);
        }
        const double opened = w.openAndPaint();
        const auto t1 = Clock::now();
        {
            std::unique_ptr<char[]> fresh(new char[size]); // untouched pages
            const int fd = ::open(w.file.c_str(), O_RDONLY);
            std::size_t done = 0;
            while (fd >= 0 && done < size) {
                const ssize_t n = ::read(fd, fresh.get() + done, size - done);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            if (fd >= 0)
                ::close(fd);
            benchmark::DoNotOptimize(fresh.get());
        }
        const auto t2 = Clock::now();
        open.push_back(opened);
        read.push_back(bench_support::seconds(t2 - t1));
        state.SetIterationTime(opened + read.back());
        w.closeAll();
    }
    state.counters["first open (only 1st)"] = first ? 1 : 0;
    first = false;
    state.counters["open+paint ms"] = 1e3 * open.front();
    state.counters["fresh read ms"] = 1e3 * read.front();
    state.counters["ratio"] = open.front() / read.front();
}

// Every later open (closed again after each) beside a read into a buffer already touched.
void BM_Reopen(benchmark::State& state) {
    Workbench& w = workbench();
    const std::size_t size = fileSize(w.file);
    std::vector<char> touched(size);
    plainRead(w.file, touched);
    w.openAndPaint(); // the window kind exists
    w.closeAll();
    std::vector<double> open, read, ratio;
    for (auto _ : state) {
        w.closeAll();
        const double opened = w.openAndPaint();
        const auto t0 = Clock::now();
        plainRead(w.file, touched);
        const double readTime = bench_support::seconds(Clock::now() - t0);
        open.push_back(opened);
        read.push_back(readTime);
        ratio.push_back(opened / readTime);
        state.SetIterationTime(opened + readTime);
    }
    state.counters["open+paint ms"] = 1e3 * bench_support::median(open);
    state.counters["touched read ms"] = 1e3 * bench_support::median(read);
    state.counters["ratio"] = bench_support::median(ratio);
    w.closeAll();
}

} // namespace

// Registered first, so that it is the process's first open.
BENCHMARK(BM_FirstOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reopen)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
