// One unattended petroleum job on a 2^22-point chirp-excited transient of CH2 series, run end
// to end through the daemon's job entry (parameter file into the remote panel, folders,
// phasing, peak picking, Kendrick series, calibration, formula assignment, outputs, picture,
// moves), against the same steps called directly one after the other. Both are timed in turn
// within each iteration; the ratio is the pipeline's own overhead.
#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/job_outputs.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/batch/process_drovane.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/remote/drovane.h"
#include "bench/bench_support.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"
#include "support/petro_job.h"
#include "support/quarn_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The benchmark's folders and job files, made once and removed when the program ends.
struct Lab {
    testsupport::ScratchDir dir;
    fs::path root = dir.path(), source = root / "source", incoming = root / "Petro Incoming";
    std::string parameters;

    Lab() {
        fs::create_directories(source);
        fs::create_directories(incoming);
        testsupport::PetroTransient t;
        t.points = 1 << 22;
        testsupport::writePetroTransient(source / "job.dat", t);
        parameters = testsupport::petroJobParameters();
        parameters.replace(parameters.find("Analysis Mode=1"), 15, "Analysis Mode=0");
        std::ofstream(source / "job.txt", std::ios::binary) << parameters;
    }
};

const Lab& lab() {
    static const Lab l;
    return l;
}

void prepare() {
    const Lab& l = lab();
    for (const char* folder : {"Processed Petro", "Petro Failed"})
        fs::remove_all(l.root / folder);
    fs::copy_file(l.source / "job.dat", l.incoming / "job.dat", fs::copy_options::overwrite_existing);
    fs::copy_file(l.source / "job.txt", l.incoming / "job.txt", fs::copy_options::overwrite_existing);
}

// The job's steps as the pipeline calls them, with the result files of the job's switches
// (the assigned Kendrick report, the class and DBE tables), without its status updates,
// parameter file, folders, picture and moves.
int directSteps(const std::string& data) {
    std::string cls;
    LoadSinglePhasedHidden(data, 1);
    PhaseRemote(1);
    if (PeakPickParallel() != 0)
        return -1;
    Kendrick();
    FillMolPanels();
    AssignMostAbundantKendrick();
    RecalData(1);
    if (VerifyAllowedClass(cls, 0, "") <= 0)
        return -2;
    UpdatePeakListCal(0, 0);
    AssignMolForms(0);
    const std::string base = (lab().root / "direct").string();
    SaveKendrick(2, base + ".dat", *CurrentSpectrum, nullptr, 1);
    // A stem of their own, whose inputs never exist, so that the tables replace those of the
    // previous run: direct_tables_class.csv and direct_tables_dbe.csv.
    JobOutputSwitches none;
    none.spectrumPicture = false;
    JobOutputsOwner tables(lab().root.string(), lab().root.string(), "direct_tables", none);
    WriteJobClassTables(tables);
    HideAllPanels();
    return 0;
}

void PetroJob_EndToEndAgainstDirectSteps(benchmark::State& state) {
    bench_support::ensureApplication();
    ui::ScopedScriptedResponder quiet;
    if (ParentPanelHandle <= 0)
        LoadMainWindow();
    LoadDrovane();
    const Lab& l = lab();
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, l.root.string());
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, 2000.0);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, 1000.0);
    LoadDrovanePanel2((l.source / "job.txt").string());
    prepare();
    directSteps((l.source / "job.dat").string()); // plans the transforms once
    int failures = 0;
    if (std::getenv("PETRO_BENCH_STEPS")) {
        static auto last = std::chrono::steady_clock::now();
        static std::string lastName = "start";
        PetroJobStepHook = [](const std::string& s) {
            const auto now = std::chrono::steady_clock::now();
            std::fprintf(stderr, "%-40s %8.2f ms\n", lastName.c_str(),
                         std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            lastName = s;
        };
        prepare();
        last = std::chrono::steady_clock::now();
        ProcessDaemon("job.dat", (l.incoming / "job.txt").string(), (l.incoming / "job.dat").string(), "", 0);
        PetroJobStepHook(std::string("end"));
        PetroJobStepHook = nullptr;
    }
    bench_support::pairedRatio(
        state, [] { prepare(); },
        [&] {
            const std::string data = (l.incoming / "job.dat").string();
            failures += ProcessDaemon("job.dat", (l.incoming / "job.txt").string(), data, "", 0) != 0;
        },
        [&] { failures += directSteps((l.source / "job.dat").string()) != 0; }, "job_ms", "steps_ms");
    state.counters["failed_runs"] = failures;
    CloseKendrickWork();
    KendrickWork = FormulaWorkspace{};
}
BENCHMARK(PetroJob_EndToEndAgainstDirectSteps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Goal: a crude-oil job whose search keeps about 80 000 peaks (a 2^21-point transient at the
// remote panel's own thresholds) in seconds and in memory of the order of its data. Each run
// is a process of its own (crude_job_main.cpp), so the peak memory is the job's.
void PetroJob_CrudeOil80kPeaks(benchmark::State& state) {
    static const testsupport::ScratchDir dir;
    const std::string transient = (dir.path() / "crude.dat").string();
    for (auto _ : state) {
        const std::string out = bench_support::capturedOutput({VANTORIX_CRUDE_JOB_PROGRAM, transient});
        int result = -1, peaks = 0;
        double seconds = 0, peak = 0;
        if (std::sscanf(out.c_str(), "result=%d peaks=%d job_s=%lf peak_mib=%lf", &result, &peaks, &seconds,
                        &peak) != 4) {
            state.SkipWithError("the crude-oil job program failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["peaks"] = peaks;
        state.counters["job_s"] = seconds;
        state.counters["peak_mib"] = peak;
    }
}
BENCHMARK(PetroJob_CrudeOil80kPeaks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
