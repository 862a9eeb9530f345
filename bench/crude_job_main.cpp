// One unattended petroleum job on a 2^21-point crude-oil transient at the remote panel's own
// peak thresholds (peak 1.0, shoulder 0.5, m/z 300 to 700): the noise floor lies above them, so
// the search keeps some 66 000 peaks (every maximum of the window), as a real crude-oil
// spectrum picked at these settings does. The job calibrates on the N1 class, its most
// abundant. Run on its own so that the high-water mark of its memory belongs to this job alone;
// prints the peaks picked, the job's wall time, the process's peak resident memory, the longest
// time the window's thread went without handling its events (what the status window's repaint,
// Stop and Exit wait for) and the slowest steps of the job.
//
//   vantorix_crude_job <transient.dat> [--window]   writes the transient there first when it is
//   missing; the job runs on the window's thread (ProcessDaemon), or with --window as the status
//   window's look runs it, beside the window
#include "bench/process_memory.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/panels/petro/pdaemon.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/remote/drovane.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"
#include "support/petro_job.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// [M+H]+ ions of the common crude-oil classes, DBE 1 to 15, inside m/z 300 to 700, their
// abundance falling off from the middle of the window and from DBE 7.
std::vector<testsupport::PetroIon> crudeIons() {
    constexpr double kC = 12.0, kH = 1.007825032, kN = 14.003074004, kO = 15.994914622,
                     kS = 31.97207069, kProton = 1.007276467;
    struct Class {
        int n, o, s;
        double weight;
    };
    const Class classes[] = {{0, 0, 0, 0.5}, {1, 0, 0, 1.0}, {0, 1, 0, 0.3},
                             {0, 0, 1, 0.6}, {0, 2, 0, 0.4}, {1, 0, 1, 0.2}};
    std::vector<testsupport::PetroIon> ions;
    for (const Class& k : classes) {
        for (int dbe = 1; dbe <= 15; ++dbe) {
            for (int c = 15; c < 60; ++c) {
                const int h = 2 * c + 2 + k.n - 2 * dbe;
                if (h <= 0)
                    continue;
                const double mz = c * kC + h * kH + k.n * kN + k.o * kO + k.s * kS + kProton;
                if (mz < 305 || mz > 695)
                    continue;
                const double x = (mz - 480) / 120, d = (dbe - 7) / 4.0;
                ions.push_back({mz, k.weight * std::exp(-x * x - d * d)});
            }
        }
    }
    return ions;
}

void writeTransientIfMissing(const fs::path& path) {
    if (fs::exists(path))
        return;
    testsupport::PetroTransient t;
    t.points = 1 << 21;
    t.ions = crudeIons();
    // White noise of three times the tallest line's amplitude: after the transform its
    // maxima stand above 1 % of the tallest peak all over the window, as the grass of a real
    // crude-oil spectrum does at these thresholds.
    t.noise = 3;
    testsupport::writePetroTransient(path, t);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const bool besideWindow = argc > 2 && std::string(argv[2]) == "--window";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const fs::path transient = argv[1];
    writeTransientIfMissing(transient);

    std::string pattern = (fs::temp_directory_path() / "vantorix-crude-job-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path root = pattern, incoming = root / "Petro Incoming";
    fs::create_directories(incoming);
    fs::copy_file(transient, incoming / "crude.dat");
    std::ofstream(incoming / "crude.txt", std::ios::binary) << testsupport::petroJobParameters({"Recal N1=1"});

    ui::ScopedScriptedResponder quiet;
    LoadMainWindow();
    LoadDrovane();
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, root.string());

    // The time each status line stood, and the peaks the search kept.
    static std::vector<std::pair<std::string, double>> steps;
    static std::string current = "Load";
    static Clock::time_point since;
    static int peaks = -1;
    PetroJobStepHook = [](const std::string& status) {
        const Clock::time_point now = Clock::now();
        steps.emplace_back(current, std::chrono::duration<double>(now - since).count());
        since = now;
        current = status;
        if (status == "Begin Kendrick" && CurrentSpectrum)
            peaks = CurrentSpectrum->peak_count;
    };
    // The window's thread handles its events: a tick every 10 ms whenever it does.
    static double heldLongest = 0;
    static Clock::time_point lastTick;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [] {
        const Clock::time_point now = Clock::now();
        heldLongest = std::max(heldLongest, std::chrono::duration<double>(now - lastTick).count());
        lastTick = now;
    });
    lastTick = Clock::now();
    ticks.start(10);
    int result = -1;
    Clock::time_point start;
    if (besideWindow) {
        RunPetroDaemon();
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, root.string());
        // The look's timer is left to this program: the first look sees the job, the second runs it.
        ui::setCtrlAttr(PDaemonPanelHandle, PDAEMON_TIMER, ui::Attr::Enabled, 0);
        LookForPetroJobs();
        start = Clock::now();
        since = start;
        lastTick = start;
        heldLongest = 0;
        result = LookForPetroJobs() == 1 && fs::exists(root / "Processed Petro" / "General" / "crude.dat") ? 0 : 1;
    } else {
        start = Clock::now();
        since = start;
        lastTick = start;
        heldLongest = 0;
        result = ProcessDaemon("crude.dat", (incoming / "crude.txt").string(), (incoming / "crude.dat").string(),
                               "", 0);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    heldLongest = std::max(heldLongest, std::chrono::duration<double>(Clock::now() - lastTick).count());
    ticks.stop();
    PetroJobStepHook(std::string("end"));
    PetroJobStepHook = nullptr;
    std::error_code ec;
    fs::remove_all(root, ec);

    std::printf("result=%d peaks=%d job_s=%.2f peak_mib=%.1f window_held_longest_s=%.2f\n", result, peaks, seconds,
                statusMiB("VmHWM:"), heldLongest);
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t i = 0; i < std::min<std::size_t>(steps.size(), 8); ++i)
        std::printf("  %-40s %8.2f s\n", steps[i].first.c_str(), steps[i].second);
    return result == 0 ? 0 : 1;
}
