// The unattended petroleum daemon as the lab uses it: jobs dropped into the incoming folder are
// found by the status window's timer, run one at a time, and leave their results in the
// processed folder or their files and an error file in the fail folder.
#include "analysis/batch/jobs/held_jobs.h"
#include "analysis/batch/jobs/job_moves.h"
#include "analysis/batch/jobs/job_results.h"
#include "analysis/data/slot_table.h"
#include "analysis/batch/jobs/daemon_lock.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/batch/process_drovane.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/petro/pdaemon.h"
#include "analysis/panels/phase/phaseopt.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/ui/interface_thread.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "support/file_bytes.h"
#include "support/watched_folder.h"
#include "support/file_size_limit.h"
#include "support/petro_job.h"
#include "support/quarn_writer.h"

#include <QAbstractButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::fileBytes;

class PetroDaemon : public StartedWorkbench {
protected:
    fs::path home;
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        home = dir / "lab";
        fs::create_directories(home);
        menu(PARENTMENU_RUN_PETRODAE_2);
        ASSERT_GT(PDaemonPanelHandle, 0);
        ASSERT_GT(DrovanePanelHandle, 0);
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, home.string());
        // The test spectra's lines stand far above this; their side lobes do not.
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
        fs::create_directories(incoming());
    }
    void TearDown() override {
        if (PDaemonPanelHandle > 0)
            KillDaemon();
        CloseKendrickWork();
        DiscardPeakPanels();
        KendrickWork = FormulaWorkspace{};
        PeakSearch = PeakSearchSettings{};
        processingSettings = ProcessingSettings{};
        StartedWorkbench::TearDown();
    }
    static constexpr double kThreshold = 2000;
    fs::path incoming() const { return home / "Petro Incoming"; }
    fs::path processed() const { return home / "Processed Petro" / "General"; }
    fs::path failed() const { return home / "Petro Failed" / "General"; }

    void dropJob(const std::string& name, const std::string& parameters, int points = 1 << 17) {
        testsupport::PetroTransient t;
        t.points = points;
        dropJob(name, parameters, t);
    }
    void dropJob(const std::string& name, const std::string& parameters,
                 const testsupport::PetroTransient& t) {
        testsupport::writePetroTransient(incoming() / (name + ".dat"), t);
        std::ofstream(incoming() / (name + ".txt"), std::ios::binary) << parameters;
    }
    // A job's move killed between the two removals: the data file is in the processed folder,
    // the parameter file copied there (as across file systems) and still in the incoming folder.
    void killedBetweenTheRemovals(const std::string& name) {
        fs::create_directories(processed());
        dropJob(name, testsupport::petroJobParameters());
        MoveJournal journal;
        journal.phase = "remove";
        for (const char* ext : {".dat", ".txt"}) {
            const std::string from = (incoming() / name).string() + ext;
            journal.entries.push_back(
                {from, (processed() / name).string() + ext, IdentityOf(from), std::nullopt});
        }
        fs::copy_file(incoming() / (name + ".txt"), processed() / (name + ".txt"));
        journal.entries[1].placed = IdentityOf((processed() / (name + ".txt")).string());
        fs::rename(incoming() / (name + ".dat"), processed() / (name + ".dat"));
        std::ofstream(dir / "petro_daemon_move.journal", std::ios::binary) << MoveJournalText(journal);
    }
    // Two looks of the timer: the first sees the files, the second takes the complete jobs.
    int twoLooks() {
        LookForPetroJobs();
        return LookForPetroJobs();
    }
};

TEST_F(PetroDaemon, RunMenuOpensTheDaemonWindowInPlaceOfTheMainWindow) {
    ui::Value visible = 1;
    ui::getPanelAttr(ParentPanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 0);
    ui::getPanelAttr(PDaemonPanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 1);
    ui::getPanelAttr(DrovanePanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 0);
    ui::callCtrlCallback(PDaemonPanelHandle, PDAEMON_VIEW, ui::EVENT_COMMIT);
    ui::getPanelAttr(DrovanePanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 1);
    // The folders start under the user's home; the fit choice is open only to the two
    // abundance-corrected calibration types.
    EXPECT_EQ(ReadDrovaneFolders().input, (home / "Petro Incoming").string());
    for (int type = 0; type < 5; ++type) {
        ui::setCtrlIndex(DrovanePanelHandle, DROVANE_CALMAIN, type);
        ui::callCtrlCallback(DrovanePanelHandle, DROVANE_CALMAIN, ui::EVENT_COMMIT);
        ui::Value dimmed = -1;
        ui::getCtrlAttr(DrovanePanelHandle, DROVANE_FIT, ui::Attr::Dimmed, dimmed);
        EXPECT_EQ(std::get<int>(dimmed), type < 3 ? 1 : 0) << type;
    }
    ui::callCtrlCallback(PDaemonPanelHandle, PDAEMON_EXIT, ui::EVENT_COMMIT);
    EXPECT_EQ(PDaemonPanelHandle, -1);
    // The folders set on the panel come back in the next session, and a missing incoming
    // folder is made rather than watched in silence.
    fs::remove_all(incoming());
    menu(PARENTMENU_RUN_PETRODAE_2);
    EXPECT_EQ(ReadDrovaneFolders().input, (home / "Petro Incoming").string());
    EXPECT_TRUE(fs::is_directory(incoming()));
    KillDaemon();
    EXPECT_EQ(DrovanePanelHandle, -1);
    ui::getPanelAttr(ParentPanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 1);
}

TEST_F(PetroDaemon, ParameterFileSetsRingsByPositionAndLeavesTheRestAlone) {
    const int d = DrovanePanelHandle;
    const fs::path job = dir / "job.txt";
    std::ofstream(job, std::ios::binary)
        << "Analysis Mode=0\r\nZero Fills=2\r\nRecal S1O1=1\r\nSteps=10\r\nSteps=20\r\n";
    ASSERT_EQ(LoadDrovanePanel2(job.string()), 0);
    ui::Value mode = 0;
    ui::getCtrlVal(d, DROVANE_MODE, mode);
    EXPECT_EQ(std::get<int>(mode), 2); // "Absorption Mode" carries the item value 2
    EXPECT_EQ(ui::ctrlIndex(d, DROVANE_FILLS), 2);
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_S1O1), 1);
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_S1), 0);
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_STEPS), 20);
    EXPECT_EQ(ui::ctrlIndex(d, DROVANE_APOD), 1); // not in the file: as it was
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_O1 + 1), 1);

    // A bad line refuses the file with its line number; nothing on the panel changes.
    std::ofstream(job, std::ios::binary) << "Analysis Mode=1\nZero Fills=4\nSteps=many\n";
    std::string why;
    EXPECT_EQ(LoadDrovanePanel2(job.string(), why), -1);
    EXPECT_NE(why.find("Line 3:"), std::string::npos) << why;
    EXPECT_EQ(ui::ctrlIndex(d, DROVANE_MODE), 0);
    EXPECT_EQ(ui::ctrlIndex(d, DROVANE_FILLS), 2);

    // The panel-state alternative restores every control at once.
    const fs::path state = dir / "job.state";
    ASSERT_EQ(ui::savePanelState(d, state.string(), 0), 0);
    ui::setCtrlVal(d, DROVANE_STEPS, 5);
    EXPECT_TRUE(IsPanelStateFile(state.string()));
    EXPECT_FALSE(IsPanelStateFile(job.string()));
    EXPECT_EQ(LoadDrovanePanel(state.string()), 0);
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_STEPS), 20);
}

TEST_F(PetroDaemon, GoodJobEndsInTheProcessedFolder) {
    dropJob("run1", testsupport::petroJobParameters({"Steps=180"}));
    EXPECT_EQ(LookForPetroJobs(), 0); // the first look only sees the files
    ASSERT_EQ(LookForPetroJobs(), 1);
    EXPECT_TRUE(popups->ofKind("message").empty());
    for (const char* name :
         {"run1.dat", "run1.txt", "run1.jpg", "run1_processed.csv", "run1_class.csv", "run1_dbe.csv"})
        EXPECT_TRUE(fs::exists(processed() / name)) << name;
    for (const char* name : {"run1.pks", "run1_preprocessed.csv", "run1_save3.csv"})
        EXPECT_FALSE(fs::exists(processed() / name)) << name;
    EXPECT_FALSE(fs::exists(incoming() / "run1.dat"));
    EXPECT_FALSE(fs::exists(failed() / "run1_err0r.txt"));
    const std::string assigned = fileBytes(processed() / "run1_processed.csv");
    EXPECT_NE(assigned.find("O2"), std::string::npos);
    EXPECT_NE(fileBytes(processed() / "run1_class.csv").find("O2"), std::string::npos);
    EXPECT_EQ(DrovaneRunningFlag, 0);
    // Nothing is left open for the next job.
    for (const auto& slot : panels)
        EXPECT_EQ(slot.in_use, 0);
    EXPECT_NE(fileBytes(home / "Processed Petro" / "petro_daemon.log").find("Job run1.dat processed"),
              std::string::npos);
}

// The job parameters in absorption mode, with the DC offset removed.
std::string absorptionParameters() {
    std::string parameters = testsupport::petroJobParameters({"Remove DC Offset=1"});
    parameters.replace(parameters.find("Analysis Mode=1"), 15, "Analysis Mode=0");
    return parameters;
}

// The peaks with a formula in a job's "_processed.csv": m/z and the formula (the element and
// count columns after the group joined, "C20H33O2").
std::vector<std::pair<double, std::string>> assignedFormulas(const fs::path& csv) {
    std::vector<std::pair<double, std::string>> formulas;
    std::istringstream in(fileBytes(csv));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string f; std::getline(row, f, ',');) {
            f.erase(0, f.find_first_not_of(' '));
            f.erase(f.find_last_not_of(" \r") + 1);
            fields.push_back(f);
        }
        if (fields.size() < 15 || fields[0].empty() ||
            !std::isdigit(static_cast<unsigned char>(fields[0][0])))
            continue;
        std::string formula;
        for (std::size_t i = 13; i < fields.size(); ++i)
            formula += fields[i];
        if (!formula.empty() && formula != "No Hit")
            formulas.emplace_back(std::stod(fields[1]), formula);
    }
    return formulas;
}

TEST_F(PetroDaemon, AbsorptionJobPhasesItsLinesUpAndAssignsAsInMagnitudeMode) {
    // The lines carry a zero-order error of 70 degrees on top of the chirp's phase, and the
    // samples a DC offset.
    testsupport::PetroTransient t;
    t.points = 1 << 17;
    t.constantDeg = 70;
    t.offset = 0.05;
    // The baseline filter keeps the bins of the first 0.2 % of the transient, as its default
    // does for the transients of millions of points that the instrument records.
    ui::setCtrlVal(PhaseoptPanel(), PHASEOPT_LOWFIL, 100);

    // The job's phasing steps one by one.
    const fs::path job = dir / "steps.txt";
    std::ofstream(job, std::ios::binary) << absorptionParameters();
    ASSERT_EQ(LoadDrovanePanel2(job.string()), 0);
    ASSERT_EQ(LoadSinglePhasedHidden(testsupport::writePetroTransient(dir / "steps.dat", t).string(), 1), 1);
    ASSERT_EQ(PhaseRemote(1), 0);
    ASSERT_GE(DispersionIndex, 0);
    ASSERT_EQ(ApplyPhase(0, 1), 0);
    const SpectrumRecord& r = panels[phased_data].spectrum;
    const SampleArray& d = panels[DispersionIndex].spectrum.data;
    const double low = ui::ctrlDouble(DrovanePanelHandle, DROVANE_STARTMASS);
    const double high = ui::ctrlDouble(DrovanePanelHandle, DROVANE_ENDMASS);
    std::vector<float> window(r.data.begin() + std::lround(SMass_toPt(high, r)),
                              r.data.begin() + std::lround(SMass_toPt(low, r)));
    const float top = *std::max_element(window.begin(), window.end());
    int lines = 0;
    for (const testsupport::PetroIon& ion : t.ions) {
        if (ion.mz < low || ion.mz > high || ion.height < 0.2)
            continue; // outside the job's window, or near the noise
        // The line's absorption apex stands as high as its magnitude apex: it is phased.
        const long c = std::lround(SMass_toPt(ion.mz, r));
        float a = 0, m = 0;
        for (long k = c - 3; k <= c + 3; ++k) {
            a = std::max(a, r.data[k]);
            m = std::max(m, std::hypot(r.data[k], d[k]));
        }
        EXPECT_GT(a, 0.9 * m) << ion.mz;
        ++lines;
    }
    EXPECT_GT(lines, 40);
    // The lines are narrow: most points of the window are baseline, and it lies at 0. (Each
    // line sits in a shallow dip, the part of its signal from before detection that a chirp
    // leaves out.)
    std::sort(window.begin(), window.end());
    EXPECT_LT(std::fabs(window[window.size() / 2]), 0.002 * top);
    EXPECT_GT(window[window.size() / 100], -0.05 * top);
    CloseAllQuarnFiles();

    // The whole job in both modes: every formula of the magnitude spectrum is assigned to the
    // same peak of the absorption spectrum.
    dropJob("abs", absorptionParameters(), t);
    dropJob("mag", testsupport::petroJobParameters({"Remove DC Offset=1"}), t);
    ASSERT_EQ(twoLooks(), 2);
    for (const auto& m : popups->ofKind("message"))
        ADD_FAILURE() << m.kind << " " << m.title << ": " << m.text;
    ASSERT_TRUE(fs::exists(processed() / "abs_processed.csv")) << fileBytes(failed() / "abs_err0r.txt");
    ASSERT_TRUE(fs::exists(processed() / "mag_processed.csv")) << fileBytes(failed() / "mag_err0r.txt");
    const auto absorption = assignedFormulas(processed() / "abs_processed.csv");
    const auto magnitude = assignedFormulas(processed() / "mag_processed.csv");
    EXPECT_GT(magnitude.size(), 40u);
    for (const auto& [mz, formula] : magnitude) {
        const double at = mz;
        const auto same = std::find_if(absorption.begin(), absorption.end(),
                                       [&](const auto& p) { return std::fabs(p.first - at) < 0.002; });
        ASSERT_NE(same, absorption.end()) << mz;
        EXPECT_EQ(same->second, formula) << mz;
    }
    EXPECT_EQ(phased_data, -1);
    EXPECT_EQ(SedDataFlag, 0);
    ui::setCtrlVal(PhaseoptPanel(), PHASEOPT_LOWFIL, 2000);
}

// A transient whose stored calibration puts every line 0.8 ppm high: the job's recalibration
// on the O2 series must move the masses it assigns formulas to, not only the constants.
// The phasing panels a user left open beside the daemon are hidden once a job takes over the
// phased slot, for absorption and magnitude jobs alike, and stay hidden after it.
TEST_F(PetroDaemon, AJobHidesThePhasingPanelsLeftOpen) {
    testsupport::PetroTransient t;
    t.points = 1 << 15;
    const std::string data = testsupport::writePetroTransient(dir / "left.dat", t).string();
    for (int absorption : {1, 0}) {
        ui::displayPanel(PhasePanel());
        ui::displayPanel(MphasePanel());
        ASSERT_EQ(LoadSinglePhasedHidden(data, absorption), 1);
        EXPECT_EQ(intPanelAttr(PhasePanelHandle, ui::Attr::Visible), 0) << absorption;
        EXPECT_EQ(intPanelAttr(MphasePanelHandle, ui::Attr::Visible), 0) << absorption;
        CloseAllQuarnFiles();
    }
}

TEST_F(PetroDaemon, AJobsDataAreLoadedFromTheFileTakenWhileAFifoStandsAtItsName) {
    // The job's data file as the daemon took it (an open descriptor), and a FIFO put at its
    // name since: the load reads the file taken, never waits on the FIFO, and names the job's file.
    testsupport::PetroTransient t;
    t.points = 1 << 15;
    const fs::path data = testsupport::writePetroTransient(dir / "taken.dat", t);
    const int fd = ::open(data.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string readFrom = "/proc/self/fd/" + std::to_string(fd);
    fs::remove(data);
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    std::atomic<bool> done{false}, opened{false};
    // A reader left waiting on the FIFO is let go after ten seconds, and seen.
    std::thread writer([&] {
        const auto start = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
                continue;
            const int w = ::open(data.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (w >= 0) {
                opened = true;
                ::close(w);
            }
        }
    });
    for (int absorption : {1, 0}) {
        EXPECT_EQ(LoadSinglePhasedHidden(data.string(), absorption, readFrom), 1) << absorption;
        if (phased_data < 0)
            continue;
        EXPECT_EQ(panels[phased_data].spectrum.path, data.string()) << absorption;
        EXPECT_EQ(panels[phased_data].spectrum.point_count, t.points) << absorption;
        CloseAllQuarnFiles();
    }
    done = true;
    writer.join();
    ::close(fd);
    EXPECT_FALSE(opened) << "the load waited on the FIFO at the job's name";
}

TEST_F(PetroDaemon, RecalibrationMovesTheAssignedMassesOntoTheFormulas) {
    testsupport::PetroTransient t;
    t.points = 1 << 17;
    testsupport::QuarnFileSpec spec;
    spec.header = t.header();
    for (std::string& line : spec.header)
        if (line.rfind("Source Coeff0:", 0) == 0)
            line = "Source Coeff0: 100000080";
    const std::vector<float> samples = t.samples();
    spec.samples.assign(samples.begin(), samples.end());
    testsupport::writeQuarnFile(incoming() / "miscal.dat", spec);
    std::ofstream(incoming() / "miscal.txt", std::ios::binary) << testsupport::petroJobParameters();
    ASSERT_EQ(twoLooks(), 1);
    ASSERT_TRUE(fs::exists(processed() / "miscal_processed.csv")) << fileBytes(failed() / "miscal_err0r.txt");

    // The mean error of the O2 members against their [M+H]+ masses: 0.8 ppm before the
    // recalibration, close to 0 after it.
    constexpr double kC = 12.0, kH = 1.007825032, kO = 15.994914622, kElectron = 0.00054858;
    double sum = 0;
    int members = 0;
    for (const auto& [mz, formula] : assignedFormulas(processed() / "miscal_processed.csv")) {
        int c = 0, h = 0, o = 0;
        char rest = 0;
        if (std::sscanf(formula.c_str(), "C%dH%dO%d%c", &c, &h, &o, &rest) != 3 || o != 2)
            continue;
        const double theoretical = c * kC + h * kH + o * kO - kElectron;
        sum += (mz - theoretical) / theoretical * 1e6;
        ++members;
    }
    ASSERT_GE(members, 10);
    EXPECT_LT(std::fabs(sum / members), 0.3) << "mean error of " << members << " O2 members";
}

TEST_F(PetroDaemon, SpectraOpenBeforeTheJobStayOpen) {
    KillDaemon();
    OpenDroppedFiles({quarnFile("mine.dat")});
    ASSERT_TRUE(panels[0].in_use);
    menu(PARENTMENU_RUN_PETRODAE_2);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, home.string());
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
    dropJob("beside", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(processed() / "beside.jpg"));
    EXPECT_TRUE(panels[0].in_use);
    EXPECT_NE(panels[0].spectrum.path.find("mine.dat"), std::string::npos);
    for (int slot = 1; slot < kSlotCount; ++slot)
        EXPECT_EQ(panels[slot].in_use, 0) << slot;
}

std::vector<std::string> statuses;

// A job drives the interactive panels (Peaks Found, Kendrick, the petroleum panels, the
// calibration and formula panels) with no one watching: at no step does any of them come into
// view over the daemon's status window, yet each step finds them loaded and filled.
std::vector<std::string> g_panelsInView;
int g_peaksSeen = -1;

TEST_F(PetroDaemon, AJobKeepsEveryPanelButTheStatusWindowOutOfSight) {
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    g_panelsInView.clear();
    g_peaksSeen = -1;
    PetroJobStepHook = [](const std::string& status) {
        for (int handle : ui::detail::allPanels()) {
            const ui::detail::Panel* p = ui::detail::findPanel(handle);
            const QWidget* frame = !p ? nullptr : p->frame ? p->frame.data() : static_cast<QWidget*>(p->window.data());
            if (p && p->parent == 0 && handle != PDaemonPanelHandle && frame && frame->isVisible())
                g_panelsInView.push_back(status + ": " + p->def.title);
        }
        if (status == "Begin FillMolPanels")
            g_peaksSeen = ui::isValidPanel(Peaklist2PanelHandle) ? CurrentSpectrum->peak_count : -1;
    };
    dropJob("quiet", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(processed() / "quiet.dat")) << fileBytes(failed() / "quiet_err0r.txt");
    EXPECT_EQ(g_panelsInView, std::vector<std::string>{});
    EXPECT_GT(g_peaksSeen, 0) << "Peaks Found was loaded and filled";
    ui::Value visible = 0;
    ui::getPanelAttr(PDaemonPanelHandle, ui::Attr::Visible, visible);
    EXPECT_EQ(std::get<int>(visible), 1);
}

TEST_F(PetroDaemon, TheCalibrationTypeChoosesTheRecalibrationPasses) {
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    PetroJobStepHook = [](const std::string& status) { statuses.push_back(status); };
    auto seen = [](const char* status) {
        return std::find(statuses.begin(), statuses.end(), status) - statuses.begin();
    };
    for (int type : {0, 4}) {
        SCOPED_TRACE(type);
        statuses.clear();
        const std::string name = "cal" + std::to_string(type);
        std::string parameters = testsupport::petroJobParameters();
        parameters.replace(parameters.find("Calibration Type=0"), 18,
                           "Calibration Type=" + std::to_string(type));
        dropJob(name, parameters);
        ASSERT_EQ(twoLooks(), 1);
        EXPECT_TRUE(fs::exists(processed() / (name + ".dat"))) << fileBytes(failed() / (name + "_err0r.txt"));
        const auto n = static_cast<std::ptrdiff_t>(statuses.size());
        EXPECT_EQ(seen("Apply Phase"), n); // magnitude mode: nothing to phase
        EXPECT_LT(seen("Begin UpdatePeakListCalNormal"), n);
        if (type == 0) {
            EXPECT_EQ(seen("Begin RecalWalking"), n);
            EXPECT_EQ(seen("Begin Recal3Term"), n);
        } else {
            EXPECT_LT(seen("Begin UpdatePeakListCalNormal"), seen("Begin RecalWalking"));
            EXPECT_LT(seen("Begin RecalWalking"), seen("Begin Recal3Term"));
            EXPECT_LT(seen("Begin Recal3Term"), n);
        }
        EXPECT_LT(seen("Begin MoveSourceFilestoProcessedDir"), n);
    }
}

TEST_F(PetroDaemon, EveryOutputSwitchWritesItsFile) {
    for (int sw : {DROVANE_PLISTSAVE, DROVANE_KENDRICKSAVE, DROVANE_SAVE3, DROVANE_SAVEMEP, DROVANE_SAVESNEP})
        ui::setCtrlVal(DrovanePanelHandle, sw, 1);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_SAVEASSIGNED, 0);
    dropJob("all", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    for (const char* name :
         {"all.pks", "all_preprocessed.csv", "all_save3.csv", "allMass.jpg", "allSN.jpg", "all.jpg"})
        EXPECT_TRUE(fs::exists(processed() / name)) << name;
    EXPECT_FALSE(fs::exists(processed() / "all_processed.csv"));
    const std::string pks = fileBytes(processed() / "all.pks");
    EXPECT_EQ(pks.rfind("There were ", 0), 0u) << pks.substr(0, 80);
    EXPECT_NE(pks.find("POSITIVE ION MODE"), std::string::npos);
}

TEST_F(PetroDaemon, BadJobsLandInTheFailFolderWithTheirErrorFiles) {
    dropJob("broken", testsupport::petroJobParameters({"Zero Fills=two"}));
    dropJob("short", testsupport::petroJobParameters());
    // A data file cut short by a failed transfer.
    const fs::path data = incoming() / "short.dat";
    fs::resize_file(data, fs::file_size(data) / 3);
    ASSERT_EQ(twoLooks(), 2);
    for (const char* name :
         {"broken.dat", "broken.txt", "broken_err0r.txt", "short.dat", "short.txt", "short_err0r.txt"})
        EXPECT_TRUE(fs::exists(failed() / name)) << name;
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
    const std::string broken = fileBytes(failed() / "broken_err0r.txt");
    EXPECT_EQ(broken.rfind("Error Code = -4\n", 0), 0u) << broken;
    EXPECT_NE(broken.find("Line 8:"), std::string::npos) << broken;
    EXPECT_NE(broken.find("\"two\" is not a number"), std::string::npos) << broken;
    const std::string cut = fileBytes(failed() / "short_err0r.txt");
    EXPECT_EQ(cut.rfind("Error Code = -1\n", 0), 0u) << cut;
    EXPECT_GT(cut.size(), std::string("Error Code = -1\nThe data file could not be read.\n").size()) << cut;
    // Nobody had to answer anything.
    EXPECT_TRUE(popups->records.empty() || popups->ofKind("message").empty());
}

TEST_F(PetroDaemon, PopupsOfAJobGoToItsErrorFileInsteadOfWaiting) {
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, 1e30); // no line reaches it
    dropJob("quiet", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(popups->ofKind("message").empty());
    const std::string error = fileBytes(failed() / "quiet_err0r.txt");
    EXPECT_EQ(error.rfind("Error Code = -8\n", 0), 0u) << error;
    EXPECT_NE(error.find("Peak Find Results: No Peaks Found in Search Region"), std::string::npos) << error;
    EXPECT_NE(fileBytes(home / "Processed Petro" / "petro_daemon.log").find("No Peaks Found"),
              std::string::npos);
}

TEST_F(PetroDaemon, NoAllowedClassFailsWithCodeTwo) {
    dropJob("noclass", testsupport::petroJobParameters({"Recal O2=0", "Recal N1=1"}));
    ASSERT_EQ(twoLooks(), 1);
    const std::string error = fileBytes(failed() / "noclass_err0r.txt");
    EXPECT_EQ(error.rfind("Error Code = -2\nNo Suitable Calibration Class was found.\n", 0), 0u) << error;
    EXPECT_TRUE(fs::exists(failed() / "noclass.jpg"));
    EXPECT_FALSE(fs::exists(processed() / "noclass_processed.csv"));
}

// Whether the fault of the test below has been thrown: once a run of that test, however often
// the tests are repeated in one process.
bool g_petroJobFaultThrown = false;

TEST_F(PetroDaemon, AJobThatFaultsFailsAloneAndTheNextOneRuns) {
    dropJob("first", testsupport::petroJobParameters());
    fs::last_write_time(incoming() / "first.dat", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    fs::last_write_time(incoming() / "first.txt", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    dropJob("second", testsupport::petroJobParameters());
    LookForPetroJobs();
    // The oldest job runs first and meets the fault; the second runs as usual.
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    g_petroJobFaultThrown = false;
    PetroJobStepHook = [](const std::string& status) {
        if (status == "Begin Kendrick" && !g_petroJobFaultThrown) {
            g_petroJobFaultThrown = true;
            throw std::runtime_error("injected fault");
        }
    };
    ASSERT_EQ(LookForPetroJobs(), 2);
    const std::string error = fileBytes(failed() / "first_err0r.txt");
    EXPECT_EQ(error.rfind("Error Code = -7\n", 0), 0u) << error;
    EXPECT_NE(error.find("injected fault"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(processed() / "second.dat"));
    EXPECT_EQ(DrovaneRunningFlag, 0);
}

TEST_F(PetroDaemon, AJobKilledMidRunRunsAgainBesideItsPartialOutputsWhichTheLogNames) {
    KillDaemon();
    // What a killed run leaves: some outputs written, one cut short in its temporary, the
    // journal's own temporary, and the inputs still in the incoming folder.
    fs::create_directories(processed());
    dropJob("again", testsupport::petroJobParameters());
    std::vector<std::string> lines;
    MoveJournalFile journal((dir / "petro_daemon_move.journal").string());
    NoteJobRun(journal, (incoming() / "again").string(), (processed() / "again").string(),
               (failed() / "again").string(), lines);
    std::ofstream(processed() / "again_processed.csv") << "partial";
    std::ofstream(processed() / "again.jpg") << "partial";
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    char pid[16];
    std::snprintf(pid, sizeof pid, "%010d", static_cast<int>(gone));
    const fs::path cutShort = processed() / ("again_class.csv.part" + std::string(pid) + "-4");
    const fs::path journalPart = dir / ("petro_daemon_move.journal.part" + std::string(pid) + "-5");
    std::ofstream(cutShort) << "par";
    std::ofstream(journalPart) << "run";
    // Another writer's save under way in the shared output folder is not the daemon's.
    const fs::path othersPart = processed() / "notes.csv.part0000999999-1";
    std::ofstream(othersPart) << "another writer";
    menu(PARENTMENU_RUN_PETRODAE_2);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, home.string());
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
    EXPECT_FALSE(fs::exists(cutShort));
    EXPECT_FALSE(fs::exists(journalPart));
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(log.find("Outputs of an interrupted run of " + (incoming() / "again.dat").string() + ": " +
                       (processed() / "again.jpg").string() + ", " +
                       (processed() / "again_processed.csv").string()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Removed " + cutShort.string()), std::string::npos) << log;
    EXPECT_EQ(fileBytes(othersPart), "another writer");
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(processed() / "again_processed.csv"), "partial");
    EXPECT_EQ(fileBytes(processed() / "again.jpg"), "partial");
    EXPECT_TRUE(fs::exists(processed() / "again_1.dat"));
    EXPECT_TRUE(fs::exists(processed() / "again_1_processed.csv"));
    EXPECT_FALSE(fs::exists(dir / "petro_daemon_move.journal"));
}

TEST_F(PetroDaemon, AJobNeverWritesOverAnotherJobsOutputs) {
    // Job "x" writes its error plot as "xMass.jpg"; a later job "xMass" would write its
    // spectrum picture under the same name.
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_SAVEMEP, 1);
    dropJob("x", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    const std::string plot = fileBytes(processed() / "xMass.jpg");
    ASSERT_FALSE(plot.empty());
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_SAVEMEP, 0);
    dropJob("xMass", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(processed() / "xMass.jpg"), plot);
    for (const char* name : {"xMass_1.dat", "xMass_1.txt", "xMass_1.jpg", "xMass_1_processed.csv"})
        EXPECT_TRUE(fs::exists(processed() / name)) << name;
}
TEST_F(PetroDaemon, AFinishedJobOfTheSameNameIsNeverOverwritten) {
    fs::create_directories(processed());
    std::ofstream(processed() / "twice.dat") << "yesterday";
    std::ofstream(processed() / "twice.txt") << "yesterday";
    std::ofstream(processed() / "twice_processed.csv") << "yesterday";
    dropJob("twice", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(processed() / "twice.dat"), "yesterday");
    EXPECT_EQ(fileBytes(processed() / "twice_processed.csv"), "yesterday");
    EXPECT_TRUE(fs::exists(processed() / "twice_1.dat"));
    EXPECT_TRUE(fs::exists(processed() / "twice_1_processed.csv"));
}

fs::path movedAway;
std::unique_ptr<testsupport::FileSizeLimit> fullDisk;
std::size_t fullDiskBytes = 0;

TEST_F(PetroDaemon, AMoveThatCannotCompleteLeavesTheJobInPlaceAndSaysSoAfterARestartToo) {
    // The outputs are written; then the processed folder gives way to a file.
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    movedAway = processed();
    PetroJobStepHook = [](const std::string& status) {
        if (status != "Begin MoveSourceFilestoProcessedDir")
            return;
        fs::rename(movedAway, movedAway.string() + " written");
        std::ofstream(movedAway) << "not a folder";
    };
    dropJob("stuck", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    PetroJobStepHook = nullptr;
    EXPECT_TRUE(fs::exists(processed().string() + " written/stuck_processed.csv"));
    EXPECT_TRUE(fs::exists(incoming() / "stuck.dat"));
    EXPECT_TRUE(fs::exists(incoming() / "stuck.txt"));
    EXPECT_NE(fileBytes(home / "Processed Petro" / "petro_daemon.log").find("Cannot move"),
              std::string::npos);
    // It is not taken again and again while nothing changes, nor after a restart.
    EXPECT_EQ(twoLooks(), 0);
    KillDaemon();
    menu(PARENTMENU_RUN_PETRODAE_2);
    EXPECT_EQ(ReadDrovaneFolders().input, incoming().string());
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_FALSE(fs::exists(processed().string() + " written/stuck_1_processed.csv"));
    // Each start names the job held, and why.
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(log.find("Job stuck.dat is held in " + incoming().string() +
                       " until its files change: Cannot move " + (incoming() / "stuck.dat").string()),
              std::string::npos)
        << log;
}

TEST_F(PetroDaemon, AJobHeldForAFullDiskIsTriedAgainAtTheNextStart) {
    struct Reset {
        ~Reset() {
            PetroJobStepHook = nullptr;
            fullDisk.reset();
        }
    } reset;
    // The disk fills up as the outputs are written and stays full for the error file, which
    // names them all; the daemon's short list of held jobs still fits.
    const std::string reason =
        "Cannot write " + (failed() / "full_err0r.txt").string() + ": " + std::strerror(EFBIG);
    const std::int64_t wide = std::numeric_limits<std::int64_t>::min();
    HeldJob widest{~0ull,
                   ~0ull,
                   wide,
                   wide,
                   wide,
                   wide,
                   true,
                   wide,
                   reason,
                   kHeldJobTries,
                   (failed() / "full").string()};
    fullDiskBytes = HeldJobsText({{(incoming() / "full.dat").string(), widest}}).size();
    PetroJobStepHook = [](const std::string& status) {
        if (status == "Begin PrintMolAssigns")
            fullDisk = std::make_unique<testsupport::FileSizeLimit>(fullDiskBytes);
    };
    dropJob("full", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    PetroJobStepHook = nullptr;
    fullDisk.reset();
    EXPECT_TRUE(fs::exists(incoming() / "full.dat"));
    EXPECT_EQ(twoLooks(), 0);
    KillDaemon();
    menu(PARENTMENU_RUN_PETRODAE_2);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(
        log.find("Job full.dat was held in " + incoming().string() + " (" + reason + "); it is tried again."),
        std::string::npos)
        << log;
    ASSERT_EQ(twoLooks(), 1);
    // A table the first run wrote before the disk filled up keeps its name.
    EXPECT_TRUE(fs::exists(processed() / "full_1.dat")) << fileBytes(failed() / "full_1_err0r.txt");
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
}

TEST_F(PetroDaemon, BypassRunsWithoutTheParameterFileOrFileHandling) {
    dropJob("manual", "Steps=this is never read\n");
    fs::create_directories(processed()); // a bypass run makes no folder
    ui::setCtrlIndex(DrovanePanelHandle, DROVANE_MODE, 1);
    ui::callCtrlCallback(DrovanePanelHandle, DROVANE_GO, ui::EVENT_COMMIT);
    EXPECT_EQ(DrovaneBypassFlag, 1);
    EXPECT_EQ(ProcessDaemon("manual.dat", (incoming() / "manual.txt").string(),
                            (incoming() / "manual.dat").string(), "", 0),
              0);
    EXPECT_EQ(DrovaneBypassFlag, 0);
    EXPECT_TRUE(fs::exists(incoming() / "manual.dat"));
    EXPECT_FALSE(fs::exists(home / "Petro Failed"));
    EXPECT_FALSE(fs::exists(processed() / "manual.jpg"));
    EXPECT_TRUE(fs::exists(processed() / "manual_processed.csv"));
}

TEST_F(PetroDaemon, AJobWhoseOutputsCannotBeWrittenFailsWithTheFileAndTheReason) {
    struct Reset {
        ~Reset() {
            PetroJobStepHook = nullptr;
            fullDisk.reset();
        }
    } reset;
    // The disk fills up as the assigned list is written, and has room again for the failure.
    PetroJobStepHook = [](const std::string& status) {
        if (status == "Begin PrintMolAssigns")
            fullDisk = std::make_unique<testsupport::FileSizeLimit>(512);
        if (status == "Begin SaveImageFile Success")
            fullDisk.reset();
    };
    dropJob("full", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    PetroJobStepHook = nullptr;
    // A name that leaves no room for the longest output's suffix.
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_KENDRICKSAVE, 1);
    const std::string longName(241, 'n');
    dropJob(longName, testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);

    struct Case {
        std::string job, unwritten, reason;
    } cases[] = {
        {"full", "full_processed.csv", std::strerror(EFBIG)},
        {longName, longName + "_preprocessed.csv", std::strerror(ENAMETOOLONG)},
    };
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job.substr(0, 8));
        const std::string error = fileBytes(failed() / (c.job + "_err0r.txt"));
        EXPECT_EQ(error.rfind("Error Code = -9\n", 0), 0u) << error;
        EXPECT_NE(error.find("Cannot write " + (processed() / c.unwritten).string() + ": " + c.reason),
                  std::string::npos)
            << error;
        EXPECT_TRUE(fs::exists(failed() / (c.job + ".dat")));
        EXPECT_TRUE(fs::exists(failed() / (c.job + ".txt")));
        EXPECT_FALSE(fs::exists(processed() / (c.job + ".dat")));
        EXPECT_NE(log.find("Job " + c.job + ".dat failed"), std::string::npos);
        EXPECT_EQ(log.find("Job " + c.job + ".dat processed"), std::string::npos);
    }
}

TEST_F(PetroDaemon, AJobWhoseErrorFileNameWouldBeTooLongFailsUnderAShorterName) {
    // 250 bytes: the picture fits, the error file would not.
    const std::string name(250, 'L');
    dropJob(name, testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
    const std::string stem = name.substr(0, 245);
    const std::string error = fileBytes(failed() / (stem + "_err0r.txt"));
    EXPECT_EQ(error.rfind("Error Code = -9\n", 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(ENAMETOOLONG)), std::string::npos) << error;
    for (const char* ext : {".dat", ".txt"})
        EXPECT_TRUE(fs::exists(failed() / (stem + ext))) << ext;
}

TEST_F(PetroDaemon, AnOutputFolderThatCannotBeMadeIsTheReasonGiven) {
    // A file stands where the output folder would be made.
    std::ofstream(home / "blocker") << "not a folder";
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_OUTPUTDIR, "blocker/Processed Petro");
    const fs::path output = home / "blocker" / "Processed Petro";
    dropJob("ro", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    const std::string error = fileBytes(failed() / "ro_err0r.txt");
    EXPECT_NE(error.find("Cannot write " + (output / "General" / "ro_processed.csv").string() +
                         ": Cannot make the folder " + (output / "General").string() + ": " +
                         std::strerror(ENOTDIR)),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(failed() / "ro.dat"));
    // The log cannot be written there either: the window says so, once, with the reason.
    const std::string shown = ui::ctrlString(PDaemonPanelHandle, PDAEMON_LOG);
    const std::string told =
        "Cannot write the log " + (output / "petro_daemon.log").string() + ": " + std::strerror(ENOTDIR);
    EXPECT_NE(shown.find(told), std::string::npos) << shown;
    EXPECT_EQ(shown.find(told), shown.rfind(told));
}

TEST_F(PetroDaemon, JobsMoveWithoutAJournalThatCannotBeWrittenAndTheLogSaysSoOnce) {
    fs::create_directory(dir / "petro_daemon_move.journal"); // the settings folder takes no journal
    dropJob("cfg", testsupport::petroJobParameters());
    dropJob("cfg2", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 2);
    for (const char* name : {"cfg.dat", "cfg.txt", "cfg2.dat", "cfg2.txt"})
        EXPECT_TRUE(fs::exists(processed() / name)) << name;
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    const std::string told = "Cannot write the move journal " + (dir / "petro_daemon_move.journal").string();
    EXPECT_NE(log.find(told), std::string::npos) << log;
    EXPECT_EQ(log.find(told), log.rfind(told)) << log;
}

std::string resubmitted;

TEST_F(PetroDaemon, AJobDroppedAgainWhileItRunsRunsNextUnderItsOwnStem) {
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    resubmitted = (incoming() / "re").string();
    PetroJobStepHook = [](const std::string& status) {
        if (status != "Begin Kendrick" || resubmitted.empty())
            return;
        // The instrument copies the job again over the files of the running one.
        std::ofstream(resubmitted + ".txt", std::ios::binary)
            << testsupport::petroJobParameters({"Steps=170"});
        fs::last_write_time(resubmitted + ".dat", fs::file_time_type::clock::now());
        resubmitted.clear();
    };
    dropJob("re", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(processed() / "re_processed.csv"));
    EXPECT_FALSE(fs::exists(processed() / "re.dat"));
    EXPECT_TRUE(fs::exists(incoming() / "re.dat"));
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(log.find("replaced while the job ran"), std::string::npos) << log;
    EXPECT_NE(log.find("Job re.dat goes back to run again"), std::string::npos) << log;
    EXPECT_EQ(log.find("Job re.dat processed"), std::string::npos) << log;
    // The daemon's own timer may have looked at the replaced files while the first run went on,
    // so the resubmission can be ready at the first look already.
    int ran = LookForPetroJobs();
    if (ran == 0)
        ran = LookForPetroJobs();
    ASSERT_EQ(ran, 1);
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
    EXPECT_NE(fileBytes(processed() / "re_1.txt").find("Steps=170"), std::string::npos);
    EXPECT_TRUE(fs::exists(processed() / "re_1_processed.csv"));
    EXPECT_TRUE(fs::exists(processed() / "re_1.dat"));
}

std::string laterJob;
bool laterAsFifo = false;

TEST_F(PetroDaemon, AFifoOrALinkPutAtALaterJobsFileWhileAnEarlierJobRunsIsLeftWithItsPair) {
    // Two jobs seen complete: while the older one runs, the later one's parameter file is
    // replaced by a FIFO (reading it would wait for a writer on the window's thread) or by a
    // link (which a move would follow, leaving the link behind alone).
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        const std::string later = fifo ? "later_fifo" : "later_link";
        dropJob("earlier", testsupport::petroJobParameters());
        dropJob(later, testsupport::petroJobParameters());
        fs::last_write_time(incoming() / "earlier.dat", fs::file_time_type::clock::now() - std::chrono::minutes(5));
        fs::last_write_time(incoming() / "earlier.txt", fs::file_time_type::clock::now() - std::chrono::minutes(5));
        const fs::path elsewhere = dir / "elsewhere.txt";
        std::ofstream(elsewhere) << testsupport::petroJobParameters();
        laterJob = (incoming() / later).string();
        laterAsFifo = fifo;
        PetroJobStepHook = [](const std::string& status) {
            if (status != "Begin Kendrick" || laterJob.empty())
                return;
            const std::string txt = laterJob + ".txt";
            fs::remove(txt);
            if (laterAsFifo)
                ::mkfifo(txt.c_str(), 0600);
            else
                fs::create_symlink(fs::path(txt).parent_path().parent_path().parent_path() / "elsewhere.txt", txt);
            laterJob.clear();
        };
        // A reader left waiting on the FIFO is let go after half a minute, and the test fails.
        std::atomic<bool> done{false}, opened{false};
        std::thread writer([&] {
            const std::string txt = (incoming() / (later + ".txt")).string();
            const auto start = std::chrono::steady_clock::now();
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                struct stat st {};
                if (std::chrono::steady_clock::now() - start < std::chrono::seconds(30) ||
                    ::lstat(txt.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
                    continue;
                const int fd = ::open(txt.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened = true;
                    ::close(fd);
                }
            }
        });
        const int ran = twoLooks();
        done = true;
        writer.join();
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(opened) << "the daemon waited on the FIFO at the later job's name";
        EXPECT_TRUE(fs::exists(processed() / "earlier.dat"));
        EXPECT_TRUE(fs::exists(incoming() / (later + ".dat")));
        EXPECT_FALSE(fs::exists(processed() / (later + ".dat")));
        EXPECT_EQ(fs::symlink_status(incoming() / (later + ".txt")).type(),
                  fifo ? fs::file_type::fifo : fs::file_type::symlink);
        EXPECT_TRUE(fs::exists(elsewhere));
        const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
        const std::string line = (incoming() / (later + ".txt")).string() +
                                 (fifo ? " is a FIFO" : " is a symbolic link") + "; the job is not taken";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        fs::remove(incoming() / (later + ".txt"));
        fs::remove(incoming() / (later + ".dat"));
    }
}

TEST_F(PetroDaemon, AJobFileCannotChangeTheDaemonsFoldersOrSwitches) {
    // A saved panel state as the job's parameter file, from a panel pointed elsewhere and with
    // the parameter files bypassed.
    const int d = DrovanePanelHandle;
    ui::setCtrlVal(d, DROVANE_INPUTDIR, (dir / "other in").string());
    ui::setCtrlVal(d, DROVANE_OUTPUTDIR, (dir / "other out").string());
    ui::setCtrlVal(d, DROVANE_BYPASSDEBUG, 1);
    ui::setCtrlVal(d, DROVANE_STEPS, 160);
    const fs::path state = dir / "state.txt";
    ASSERT_EQ(ui::savePanelState(d, state.string(), 0), 0);
    ui::setCtrlVal(d, DROVANE_INPUTDIR, "Petro Incoming");
    ui::setCtrlVal(d, DROVANE_OUTPUTDIR, "Processed Petro");
    ui::setCtrlVal(d, DROVANE_BYPASSDEBUG, 0);
    dropJob("steer", "");
    fs::copy_file(state, incoming() / "steer.txt", fs::copy_options::overwrite_existing);
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(processed() / "steer.dat")) << fileBytes(failed() / "steer_err0r.txt");
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_STEPS), 160); // the job's own settings did apply
    EXPECT_EQ(ReadDrovaneFolders().input, incoming().string());
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_BYPASSDEBUG), 0);
    // The next job reads its own parameter file.
    dropJob("next", testsupport::petroJobParameters({"Zero Fills=two"}));
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(failed() / "next_err0r.txt"));
    KillDaemon();
    EXPECT_EQ(fileBytes(dir / "petro_daemon.ini").find("other"), std::string::npos);
}

TEST_F(PetroDaemon, PicturesReachTheirFilesWhateverTheBytesOfTheJobsName) {
    // Names copied in a single-byte encoding keep their raw bytes, which are no UTF-8; a
    // UTF-8 name works as well. The third job fails: its picture goes to the fail folder.
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_SAVEMEP, 1);
    const std::string raw = "bad\xff\xfeutf8", utf8 = "\xc3\x96l_Probe",
                      failing = "no\xe9"
                                "class";
    dropJob(raw, testsupport::petroJobParameters());
    dropJob(utf8, testsupport::petroJobParameters());
    dropJob(failing, testsupport::petroJobParameters({"Recal O2=0", "Recal N1=1"}));
    ASSERT_EQ(twoLooks(), 3);
    const auto isJpeg = [](const fs::path& p) {
        const std::string bytes = fileBytes(p);
        return bytes.size() > 1000 && bytes.compare(0, 3, "\xff\xd8\xff") == 0;
    };
    for (const fs::path& picture :
         {processed() / (raw + ".jpg"), processed() / (raw + "Mass.jpg"), processed() / (utf8 + ".jpg"),
          processed() / (utf8 + "Mass.jpg"), failed() / (failing + ".jpg")})
        EXPECT_TRUE(isJpeg(picture)) << picture;
    EXPECT_TRUE(fs::exists(processed() / (raw + "_processed.csv")));
    // Nothing else was left beside them.
    for (const fs::path& folder : {processed(), failed()})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(PetroDaemon, TheLogIsNeverWrittenThroughALinkAndNamesAddNoLinesToIt) {
    const fs::path log = home / "Processed Petro" / "petro_daemon.log";
    // A job whose name breaks lines, failing on its cut data file.
    const std::string name = "two\nINJECTED line\r\x1b[2J";
    const std::string escaped = "two\\nINJECTED line\\r\\x1b[2J";
    dropJob(name, testsupport::petroJobParameters());
    fs::resize_file(incoming() / (name + ".dat"), 600);
    ASSERT_EQ(twoLooks(), 1);
    const std::string error = fileBytes(failed() / (name + "_err0r.txt"));
    const std::string written = fileBytes(log);
    for (const std::string& text : {written, error}) {
        EXPECT_EQ(text.find("\nINJECTED"), std::string::npos) << text;
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    }
    EXPECT_NE(written.find("Job " + escaped + ".dat failed"), std::string::npos) << written;
    EXPECT_NE(error.find("INJECTED line \\x1b[2J.dat"), std::string::npos) << error;

    // A link or a pipe planted where the log goes is not written to; the status window says so.
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep\n";
    struct Case {
        const char* what;
        void (*plant)(const fs::path& log, const fs::path& victim);
    } cases[] = {
        {"is a symbolic link", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v, l); }},
        {"is not a regular file",
         [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(log);
        c.plant(log, victim);
        PetroDaemonLog("after the plant");
        PetroDaemonLog("and again");
        EXPECT_EQ(fileBytes(victim), "keep\n");
        const std::string shown = ui::ctrlString(PDaemonPanelHandle, PDAEMON_LOG);
        const std::string refusal = "Cannot write the log " + log.string() + ": it " + c.what;
        EXPECT_NE(shown.find(refusal), std::string::npos) << shown;
        EXPECT_EQ(shown.find(refusal), shown.rfind(refusal)); // said once
        EXPECT_NE(shown.find("and again"), std::string::npos);
    }
    // With the plant gone the log is written again.
    fs::remove(log);
    PetroDaemonLog("back");
    EXPECT_NE(fileBytes(log).find("back"), std::string::npos);
}

// The panel's settings as a job's steps see them, noted as its peak picking begins.
struct SeenSettings {
    double threshold;
    int steps;
};
std::vector<SeenSettings> seenByJobs;

void noteJobSettings(const std::string& status) {
    if (status == "Begin PeakPicking")
        seenByJobs.push_back({ui::ctrlDouble(DrovanePanelHandle, DROVANE_THRESH),
                              ui::ctrlInt(DrovanePanelHandle, DROVANE_STEPS)});
}

TEST_F(PetroDaemon, AJobsParameterFileAppliesToThatJobOnly) {
    struct Reset {
        ~Reset() {
            PetroJobStepHook = nullptr;
            seenByJobs.clear();
        }
    } reset;
    // A saved panel state from a panel set up otherwise: the assigned list off, the peak list
    // and the error plot on, three times the threshold.
    const int d = DrovanePanelHandle;
    const auto setOutputs = [d](int assigned, int others, double threshold) {
        ui::setCtrlVal(d, DROVANE_SAVEASSIGNED, assigned);
        ui::setCtrlVal(d, DROVANE_PLISTSAVE, others);
        ui::setCtrlVal(d, DROVANE_SAVEMEP, others);
        ui::setCtrlVal(d, DROVANE_THRESH, threshold);
    };
    setOutputs(0, 1, 3 * kThreshold);
    ui::setCtrlIndex(d, DROVANE_MODE, 1);
    const fs::path state = dir / "state.txt";
    ASSERT_EQ(ui::savePanelState(d, state.string(), 0), 0);
    setOutputs(1, 0, kThreshold);
    ui::setCtrlIndex(d, DROVANE_MODE, 0);
    const int operatorSteps = ui::ctrlInt(d, DROVANE_STEPS);

    // The panel-state job runs first, then a key-list job, then a plain one.
    dropJob("state", "");
    fs::copy_file(state, incoming() / "state.txt", fs::copy_options::overwrite_existing);
    dropJob("keys", testsupport::petroJobParameters({"Steps=170"}));
    dropJob("plain", testsupport::petroJobParameters());
    const auto age = [&](const std::string& name, int minutes) {
        for (const char* ext : {".dat", ".txt"})
            fs::last_write_time(incoming() / (name + ext),
                                fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
    };
    age("state", 10);
    age("keys", 5);
    PetroJobStepHook = noteJobSettings;
    ASSERT_EQ(twoLooks(), 3);

    for (const char* name : {"state.pks", "stateMass.jpg", "keys_processed.csv", "plain_processed.csv",
                             "plain_class.csv", "plain_dbe.csv", "plain.jpg"})
        EXPECT_TRUE(fs::exists(processed() / name)) << name;
    for (const char* name : {"state_processed.csv", "keys.pks", "plain.pks", "plainMass.jpg"})
        EXPECT_FALSE(fs::exists(processed() / name)) << name;
    ASSERT_EQ(seenByJobs.size(), 3u);
    EXPECT_EQ(seenByJobs[0].threshold, 3 * kThreshold);
    EXPECT_EQ(seenByJobs[1].steps, 170);
    EXPECT_EQ(seenByJobs[2].threshold, kThreshold);
    EXPECT_EQ(seenByJobs[2].steps, operatorSteps);
    // The operator's panel is as it was.
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_SAVEASSIGNED), 1);
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_PLISTSAVE), 0);
    EXPECT_EQ(ui::ctrlDouble(d, DROVANE_THRESH), kThreshold);
    EXPECT_EQ(ui::ctrlInt(d, DROVANE_STEPS), operatorSteps);
    EXPECT_EQ(ui::ctrlIndex(d, DROVANE_MODE), 0);
}

TEST_F(PetroDaemon, LinksInTheIncomingFolderAreNamedAndLeftAlone) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "theirs.txt") << testsupport::petroJobParameters();
    testsupport::PetroTransient t;
    t.points = 1 << 12;
    testsupport::writePetroTransient(elsewhere / "theirs.dat", t);
    fs::create_directory_symlink(elsewhere, incoming() / "General");
    fs::create_symlink(elsewhere / "theirs.dat", incoming() / "planted.dat");
    std::ofstream(incoming() / "planted.txt") << testsupport::petroJobParameters();
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_TRUE(fs::exists(elsewhere / "theirs.dat"));
    EXPECT_TRUE(fs::is_symlink(incoming() / "planted.dat"));
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    for (const fs::path& link : {incoming() / "General", incoming() / "planted.dat"}) {
        const std::string line = link.string() + " is a symbolic link";
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)); // named once
    }
}

TEST_F(PetroDaemon, AMoveCutShortByACrashIsCompletedBeforeTheNextLook) {
    KillDaemon();
    // Killed between the two removals: the parameter file is left in the incoming folder.
    killedBetweenTheRemovals("half");
    menu(PARENTMENU_RUN_PETRODAE_2);
    EXPECT_FALSE(fs::exists(incoming() / "half.txt"));
    EXPECT_TRUE(fs::exists(processed() / "half.txt"));
    EXPECT_FALSE(fs::exists(dir / "petro_daemon_move.journal"));
    EXPECT_NE(fileBytes(home / "Processed Petro" / "petro_daemon.log").find("Completed the interrupted move"),
              std::string::npos);
}

TEST_F(PetroDaemon, AMoveWaitingForItsFolderHoldsNewJobsUntilTheFolderIsBack) {
    KillDaemon();
    // Killed between the two removals; then the processed folder's disk is not mounted at the
    // restart, and another job waits in the incoming folder.
    killedBetweenTheRemovals("half");
    const fs::path journalFile = dir / "petro_daemon_move.journal";
    const fs::path away = processed().string() + ".away";
    fs::rename(processed(), away);
    dropJob("next", testsupport::petroJobParameters());
    menu(PARENTMENU_RUN_PETRODAE_2);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
    const fs::path logFile = home / "Processed Petro" / "petro_daemon.log";
    std::string log = fileBytes(logFile);
    EXPECT_NE(log.find("the folder " + processed().string() + " is not there"), std::string::npos) << log;
    EXPECT_NE(log.find("No job is taken until then"), std::string::npos) << log;
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_TRUE(fs::exists(journalFile));
    EXPECT_TRUE(fs::exists(incoming() / "half.txt"));
    EXPECT_TRUE(fs::exists(incoming() / "next.dat"));
    EXPECT_FALSE(fs::exists(processed()));
    // Told once, not at every look.
    log = fileBytes(logFile);
    EXPECT_EQ(log.find("is not there"), log.rfind("is not there")) << log;

    fs::rename(away, processed());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_FALSE(fs::exists(journalFile));
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
    EXPECT_TRUE(fs::exists(processed() / "half.dat"));
    EXPECT_TRUE(fs::exists(processed() / "half.txt"));
    EXPECT_TRUE(fs::exists(processed() / "next_processed.csv"));
    log = fileBytes(logFile);
    EXPECT_NE(log.find("Completed the interrupted move of " + (incoming() / "half.txt").string()),
              std::string::npos)
        << log;
}

TEST_F(PetroDaemon, AJobWhoseDataFileChangedWhileTheDaemonWasDownRunsAgainWithBothItsFiles) {
    KillDaemon();
    // Killed while the job's files were placed: the parameter file was in the processed folder
    // already; then the data file was replaced while the daemon was down.
    fs::create_directories(processed());
    dropJob("pair", testsupport::petroJobParameters());
    MoveJournal journal;
    journal.phase = "place";
    for (const char* ext : {".dat", ".txt"}) {
        const std::string from = (incoming() / "pair").string() + ext;
        journal.entries.push_back(
            {from, (processed() / "pair").string() + ext, IdentityOf(from), std::nullopt});
    }
    std::ofstream(dir / "petro_daemon_move.journal", std::ios::binary) << MoveJournalText(journal);
    fs::rename(incoming() / "pair.txt", processed() / "pair.txt");
    testsupport::PetroTransient corrected;
    corrected.points = 1 << 16;
    testsupport::writePetroTransient(dir / "pair.dat", corrected);
    const std::string correctedData = fileBytes(dir / "pair.dat");
    fs::rename(dir / "pair.dat", incoming() / "pair.dat");
    menu(PARENTMENU_RUN_PETRODAE_2);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
    EXPECT_TRUE(fs::exists(incoming() / "pair.txt"));
    EXPECT_FALSE(fs::exists(processed() / "pair.txt"));
    const std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(log.find((incoming() / "pair.dat").string() +
                       " is not the file the interrupted move took; the job's files stay in " +
                       incoming().string() + " and the job runs again."),
              std::string::npos)
        << log;
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(incoming()));
    EXPECT_EQ(fileBytes(processed() / "pair.dat"), correctedData);
    EXPECT_TRUE(fs::exists(processed() / "pair.txt"));
    EXPECT_TRUE(fs::exists(processed() / "pair_processed.csv"));
}

TEST_F(PetroDaemon, TheStatusWindowShowsANameThatIsNotUtf8EscapedAsTheLogDoes) {
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    static std::string shown;
    shown.clear();
    PetroJobStepHook = [](const std::string& status) {
        if (status == "Begin Phasing")
            shown = ui::ctrlString(PDaemonPanelHandle, PDAEMON_CURRENT);
    };
    dropJob("run\xff\xfe", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_EQ(shown, "run\\xff\\xfe.dat");
    EXPECT_NE(fileBytes(home / "Processed Petro" / "petro_daemon.log").find("run\\xff\\xfe.dat processed"),
              std::string::npos);
}

TEST_F(PetroDaemon, AJobWhoseDataFileCannotBeReadFailsAsTheFaultOfThatFile) {
    // A read of the job's own data file fails (here: the name is a folder's).
    fs::create_directory(incoming() / "unread.dat");
    std::ofstream(incoming() / "unread.txt") << testsupport::petroJobParameters();
    EXPECT_EQ(ProcessDaemon("unread.dat", (incoming() / "unread.txt").string(),
                            (incoming() / "unread.dat").string(), "", 0),
              kJobFailed);
    const std::string error = fileBytes(failed() / "unread_err0r.txt");
    EXPECT_EQ(error, "Error Code = -1\nThe data file " + (incoming() / "unread.dat").string() +
                         " cannot be read: " + std::strerror(EISDIR) + ".\n");
}

std::uint64_t unreadableInode = 0;

ssize_t readFailingFor(int fd, void* buffer, std::size_t size) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_ino == unreadableInode) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, buffer, size);
}

class PetroDaemonFailFolderElsewhere : public PetroDaemon {
protected:
    fs::path elsewhere;
    void SetUp() override {
        PetroDaemon::SetUp();
        struct stat a {
        }, b{};
        if (::stat(home.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
            GTEST_SKIP() << "no second file system";
        elsewhere = fs::path("/dev/shm") / ("vantorix-failed-" + std::to_string(::getpid()));
        fs::create_directories(elsewhere);
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_FAILDIR, elsewhere.string());
        // No line stands out: every job fails.
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, 1e30);
    }
    void TearDown() override {
        JobFileRead = ::read;
        fullDisk.reset();
        if (!elsewhere.empty())
            fs::remove_all(elsewhere);
        PetroDaemon::TearDown();
    }
    fs::path failedElsewhere() const { return elsewhere / "General"; }
    std::vector<std::string> errorFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(failedElsewhere()))
            if (e.path().filename().string().ends_with("_err0r.txt"))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void restart() {
        KillDaemon();
        menu(PARENTMENU_RUN_PETRODAE_2);
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, 1e30);
    }
};

TEST_F(PetroDaemonFailFolderElsewhere, AJobWhoseOwnFileCannotBeReadIsHeldOnceAndNotRetried) {
    dropJob("io", testsupport::petroJobParameters());
    struct stat st {};
    ASSERT_EQ(::stat((incoming() / "io.dat").c_str(), &st), 0);
    unreadableInode = st.st_ino;
    JobFileRead = readFailingFor;
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(incoming() / "io.dat"));
    std::string log = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(log.find((incoming() / "io.dat").string() + " cannot be read: " + std::strerror(EIO)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Job io.dat stays in " + incoming().string() + " until its files change."),
              std::string::npos)
        << log;
    // Neither a restart nor the clock runs it again: waiting does not mend the file.
    restart();
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_EQ(errorFiles(), std::vector<std::string>{"io_err0r.txt"});
}

TEST_F(PetroDaemonFailFolderElsewhere, AJobTriedAgainReplacesItsOwnFailFiles) {
    // The fail folder's disk is full for the job's data file, not for its error file.
    dropJob("full", testsupport::petroJobParameters());
    PetroJobStepHook = [](const std::string& status) {
        if (status == "Begin PeakPicking")
            fullDisk = std::make_unique<testsupport::FileSizeLimit>(64 * 1024);
    };
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    ASSERT_EQ(twoLooks(), 1);
    fullDisk.reset();
    EXPECT_TRUE(fs::exists(incoming() / "full.dat"));
    EXPECT_EQ(errorFiles(), std::vector<std::string>{"full_err0r.txt"});
    // Tried again at the next start, as the disk may have room again: it has not, and the
    // second failure's files take the place of the first's.
    restart();
    ASSERT_EQ(twoLooks(), 1);
    fullDisk.reset();
    EXPECT_EQ(errorFiles(), std::vector<std::string>{"full_err0r.txt"});
    EXPECT_TRUE(fs::exists(incoming() / "full.dat"));
}

TEST_F(PetroDaemon, HalfCopiedJobIsNotTaken) {
    dropJob("late", testsupport::petroJobParameters());
    fs::remove(incoming() / "late.txt"); // the parameter file is still on its way
    EXPECT_EQ(twoLooks(), 0);
    std::ofstream(incoming() / "late.txt") << "Analysis Mode=1\n";
    LookForPetroJobs();
    // The data file grows between two looks: still being copied.
    std::ofstream(incoming() / "late.dat", std::ios::app) << "more";
    EXPECT_EQ(LookForPetroJobs(), 0);
    EXPECT_TRUE(fs::exists(incoming() / "late.dat"));
    EXPECT_EQ(ui::ctrlInt(PDaemonPanelHandle, PDAEMON_FILES), 1);
}

// The status window while a job runs: Exit pressed during the job's Kendrick step is answered
// before the job's next step, and the job ends there as a job cut short ends: its files stay in
// the incoming folder, nothing reaches the processed or the fail folder, and the next start names
// the run it cut short and runs the job again.
std::vector<std::string> g_statusesBeforeExit;

TEST_F(PetroDaemon, ExitPressedWhileAJobRunsEndsTheJobAtItsNextStepAndTheNextStartRunsItAgain) {
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    g_statusesBeforeExit.clear();
    PetroJobStepHook = [](const std::string& status) {
        g_statusesBeforeExit.push_back(status);
        if (status != "Begin Kendrick")
            return;
        // The press reaches the button when the window next handles its events, as a user's
        // press does: its command handles pending events before it runs, and the job's steps
        // handed over meanwhile wait for it.
        ui::postToInterfaceThread([] {
            if (const ui::detail::Control* exit = ui::detail::findControl(PDaemonPanelHandle, PDAEMON_EXIT))
                if (auto* button = qobject_cast<QAbstractButton*>(exit->widget.data()))
                    button->click();
        });
    };
    dropJob("cut", testsupport::petroJobParameters());
    EXPECT_EQ(twoLooks(), 0);
    PetroJobStepHook = nullptr;
    EXPECT_EQ(g_statusesBeforeExit.back(), "Begin Kendrick");
    EXPECT_LT(PDaemonPanelHandle, 0) << "the daemon left its mode once the job ended";
    for (const char* ext : {".dat", ".txt"}) {
        EXPECT_TRUE(fs::exists(incoming() / (std::string("cut") + ext)));
        EXPECT_FALSE(fs::exists(processed() / (std::string("cut") + ext)));
    }
    EXPECT_FALSE(fs::exists(failed() / "cut_err0r.txt"));
    const std::string said = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(said.find("Job cut.dat was cut short by the daemon's stop"), std::string::npos) << said;

    menu(PARENTMENU_RUN_PETRODAE_2);
    ASSERT_GT(PDaemonPanelHandle, 0);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
    ASSERT_EQ(twoLooks(), 1);
    EXPECT_TRUE(fs::exists(processed() / "cut.dat")) << fileBytes(failed() / "cut_err0r.txt");
    const std::string again = fileBytes(home / "Processed Petro" / "petro_daemon.log");
    EXPECT_NE(again.find("interrupted run of " + (incoming() / "cut").string()), std::string::npos) << again;
}

// "Time to Complete Last File (mins)": the time of a job that took at least 0.9 s (its steps
// are held up that long) reads in minutes, not 0.00.
TEST_F(PetroDaemon, TheLastJobsTimeIsShownInMinutes) {
    struct Reset {
        ~Reset() { PetroJobStepHook = nullptr; }
    } reset;
    PetroJobStepHook = [](const std::string& status) {
        if (status == "Begin PeakPicking")
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
    };
    dropJob("timed", testsupport::petroJobParameters());
    ASSERT_EQ(twoLooks(), 1);
    ASSERT_TRUE(fs::exists(processed() / "timed.dat"));
    const double minutes = ui::ctrlDouble(PDaemonPanelHandle, PDAEMON_TIMER2);
    EXPECT_GE(minutes, 0.9 / 60);
    const ui::detail::Control* shown = ui::detail::findControl(PDaemonPanelHandle, PDAEMON_TIMER2);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(QString::number(minutes, 'f', shown->precision), QString("0.00"));
}

} // namespace
