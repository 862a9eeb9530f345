#include "analysis/gui/batch/process_drovane.h"

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_outputs_owner.h"
#include "analysis/batch/jobs/job_results.h"
#include "analysis/batch/jobs/taken_job_files.h"
#include "analysis/batch/jobs/window_hand.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/job_outputs.h"
#include "analysis/gui/batch/job_panel_scope.h"
#include "analysis/gui/batch/job_popups.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/formula/formula_calculator_commands.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/petro/pdaemon.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/phase/phase_globals.h"
#include "platform/runtime/popups.h"
#include "platform/text/control_escapes.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_state_text.h"
#include "platform/ui/panels.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

int DrovaneRunningFlag = 0;
std::string JobClassText;

namespace {

// The job's state while it runs: its flag and class text, undone however the job ends.
struct JobRun {
    JobRun() {
        DrovaneRunningFlag = 1;
        JobClassText.clear();
        for (int slot = 0; slot < kSlotCount; ++slot)
            SlotsKeptByJobs[static_cast<std::size_t>(slot)] = panels[slot].in_use != 0;
    }
    ~JobRun() {
        SlotsKeptByJobs.fill(false);
        JobClassText.clear();
        DrovaneRunningFlag = 0;
    }
    // The steps drive the interactive panels with no one watching: those stay loaded and out of
    // sight, and the daemon's status window and its settings stay the ones in view.
    ui::PanelDisplayHold outOfSight{
        [](int panel) { return panel == PDaemonPanelHandle || panel == DrovanePanelHandle; }};
};

struct Switches {
    bool save3, plist, kendrick, assigned, mep, snep, halvorn, kill;
    int calType;
    bool absorption;
};

Switches readSwitches(int panel) {
    Switches s{};
    s.save3 = ui::ctrlInt(panel, DROVANE_SAVE3) != 0;
    s.plist = ui::ctrlInt(panel, DROVANE_PLISTSAVE) != 0;
    s.kendrick = ui::ctrlInt(panel, DROVANE_KENDRICKSAVE) != 0;
    s.assigned = ui::ctrlInt(panel, DROVANE_SAVEASSIGNED) != 0;
    s.mep = ui::ctrlInt(panel, DROVANE_SAVEMEP) != 0;
    s.snep = ui::ctrlInt(panel, DROVANE_SAVESNEP) != 0;
    s.halvorn = ui::ctrlInt(panel, DROVANE_HALVORNFILTER) != 0;
    s.kill = ui::ctrlInt(panel, DROVANE_KILLDAEMON) != 0;
    s.calType = std::max(0, ui::ctrlIndex(panel, DROVANE_CALMAIN));
    s.absorption = ui::ctrlIndex(panel, DROVANE_MODE) == 0;
    return s;
}

JobOutputSwitches outputSwitches(const Switches& sw, bool bypass) {
    JobOutputSwitches o;
    o.peakList = sw.plist;
    o.kendrick = sw.kendrick;
    o.assigned = sw.assigned;
    o.save3 = sw.save3;
    o.massErrorPlot = sw.mep;
    o.snErrorPlot = sw.snep;
    o.spectrumPicture = !bypass;
    return o;
}

// A Kendrick report beside the output stem. It tells a failure in a popup ("... <path>:
// <reason>"); the reason is what follows the file's name.
void saveKendrickOutput(JobOutputsOwner& outputs, JobOutput output, int type, int kind,
                        const SpectrumRecord* record, JobPopupResponder& popups) {
    if (!record) {
        outputs.record(output, false, "there is no spectrum");
        return;
    }
    const std::size_t before = popups.lines.size();
    const bool written = SaveKendrick(type, outputs.outputBase() + ".dat", *record, nullptr, kind) == 0;
    std::string why;
    if (!written && popups.lines.size() > before) {
        const std::string& told = popups.lines.back();
        const std::string named = outputs.path(output) + ": ";
        const std::size_t at = told.find(named);
        why = at == std::string::npos ? told : told.substr(at + named.size());
    }
    outputs.record(output, written, why);
}

// A file the job writes: the result goes to the owner of its outputs.
template <class Write> void writeOutput(JobOutputsOwner& outputs, JobOutput output, Write write) {
    std::string why;
    const bool written = write(outputs.path(output), why);
    outputs.record(output, written, why);
}

// The result of `work`, run on the window's thread (see OnDaemonWindow).
template <class Work> auto onWindow(Work work) {
    decltype(work()) result{};
    OnDaemonWindow([&] { result = work(); });
    return result;
}

// The steps from loading to the outputs; returns the steps' result. The result of every write
// goes to `outputs`. Each step drives the workbench's panels, so each runs on the window's
// thread; the status before it is the step boundary where a stopped job ends.
int runSteps(const std::string& dataPath, const std::string& readFrom, const std::string& referencePath,
             int referenceMode, JobOutputsOwner& outputs, const Switches& sw, JobPopupResponder& popups) {
    auto stopped = [&] { return popups.refused; };
    const int loaded =
        onWindow([&] { return LoadSinglePhasedHidden(dataPath, sw.absorption ? 1 : 0, readFrom); });
    if (loaded < 0)
        return kJobDataUnreadable;
    UpdatePDaemonStatus("Begin Phasing");
    if (onWindow([&] { return PhaseRemote(sw.absorption ? 1 : 0); }) < 0 || stopped())
        return kJobStepStopped;
    if (sw.absorption) {
        UpdatePDaemonStatus("Apply Phase");
        onWindow([] { return ApplyPhase(0, 1); });
    }
    UpdatePDaemonStatus("Begin PeakPicking");
    const int picked = onWindow([] { return PeakPickParallel(); });
    if (picked != 0)
        return picked;
    UpdatePDaemonStatus("Begin Kendrick");
    if (onWindow([] { return Kendrick(); }) < 0 || stopped())
        return kJobStepStopped;
    UpdatePDaemonStatus("Begin FillMolPanels");
    onWindow([] { return FillMolPanels(); });
    UpdatePDaemonStatus("Begin AssignMostAbundantKendrick");
    onWindow([] { return AssignMostAbundantKendrick(); });
    UpdatePDaemonStatus("Begin RecalNormal");
    onWindow([] { return RecalData(1); });
    UpdatePDaemonStatus("Begin VerifyAllowedClass");
    if (onWindow([&] { return VerifyAllowedClass(JobClassText, referenceMode, referencePath); }) <= 0) {
        UpdatePDaemonStatus("Failed error 2");
        return kJobNoCalibrationClass;
    }
    UpdatePDaemonStatus("Begin UpdatePeakListCalNormal");
    if (onWindow([] { return UpdatePeakListCal(0, 0); }) < 0 || stopped())
        return kJobStepStopped;
    UpdatePDaemonStatus("Begin ReKendrick");
    if (sw.calType >= 1) {
        UpdatePDaemonStatus("Begin AssignMostAbundantKendrickWalking");
        onWindow([] { return AssignMostAbundantKendrick(); });
        UpdatePDaemonStatus("Begin RecalWalking");
        onWindow([] { return RecalData(0); });
        UpdatePDaemonStatus("Begin ApplyClassConstraint");
        onWindow([] { return ApplyClassConstraint(JobClassText); });
        UpdatePDaemonStatus("Begin UpdatePeakListCalWalking");
        onWindow([&] { return UpdatePeakListCal(1, sw.calType); });
        UpdatePDaemonStatus("Begin ReKendrickWalking");
    }
    if (sw.calType >= 3) {
        UpdatePDaemonStatus("Begin Recal3Term");
        UpdatePDaemonStatus("Begin ApplyClassConstraint");
        onWindow([] { return ApplyClassConstraint(JobClassText); });
        UpdatePDaemonStatus("Begin UpdatePeakListCal3");
        onWindow([&] { return UpdatePeakListCal(1, sw.calType); });
        UpdatePDaemonStatus("Begin ReKendrick3");
    }
    if (sw.plist) {
        UpdatePDaemonStatus("Begin PrintPeaklist");
        OnDaemonWindow([&] { writeOutput(outputs, JobOutput::PeakList, PrintPeaklist); });
    }
    if (sw.kendrick) {
        UpdatePDaemonStatus("Begin PrintKendrick");
        OnDaemonWindow([&] {
            ui::consoleWrite("printkendrick filename input = " + outputs.outputBase() + ".dat\n");
            saveKendrickOutput(outputs, JobOutput::Preprocessed, 1, 1, CurrentSpectrum, popups);
        });
    }
    if (sw.halvorn) {
        UpdatePDaemonStatus("Begin HalvornFilterSetup");
        onWindow([] { return HalvornFilterSetup(&JobClassText); });
    }
    UpdatePDaemonStatus("Begin AssignMolForms");
    // The formula search over every series touches no window: it runs on the job's thread, its
    // settings read before and its views drawn after on the window's.
    const bool calculator = onWindow([&] {
        ui::consoleWrite("Begin Assign Mol Form Assign.");
        FillMolPanels();
        return MolecalPanelHandle > 0 && ui::isValidPanel(MolecalPanelHandle);
    });
    if (calculator) {
        const FormulaSettings settings = onWindow([] { return BeginFormulaPass(); });
        const BatchPassOutcome assigned = RunFormulaPass(settings, false);
        OnDaemonWindow([&] { EndFormulaPass(assigned); });
    }
    if (sw.assigned) {
        UpdatePDaemonStatus("Begin PrintMolAssigns");
        OnDaemonWindow([&] {
            saveKendrickOutput(outputs, JobOutput::Processed, 2, 1, CurrentSpectrum, popups);
            WriteJobClassTables(outputs);
        });
    }
    if (sw.save3) {
        UpdatePDaemonStatus("Begin PrintSave3");
        OnDaemonWindow([&] { saveKendrickOutput(outputs, JobOutput::Save3, 3, 2, CurrentSpectrum, popups); });
    }
    if (sw.mep || sw.snep) {
        UpdatePDaemonStatus("Begin RefinePetro");
        onWindow([] { return RefinePetro(); });
    }
    if (sw.mep) {
        UpdatePDaemonStatus("Begin CreateErrorvMassPlot");
        onWindow([] { return CreateErrorvMassPlot(); });
        UpdatePDaemonStatus("Begin SaveErrorvMassPlotasBMP");
        OnDaemonWindow([&] {
            writeOutput(outputs, JobOutput::MassErrorPlot, SaveErrorvMassPlotasBMP);
            HideErrorvMassPlot();
        });
    }
    if (sw.snep) {
        UpdatePDaemonStatus("Begin CreateErrorvSNPlot");
        onWindow([] { return CreateErrorvSNPlot(); });
        UpdatePDaemonStatus("Begin SaveErrorvSNPlotasBMP");
        OnDaemonWindow([&] {
            writeOutput(outputs, JobOutput::SnErrorPlot, SaveErrorvSNPlotasBMP);
            HideErrorvSNPlot();
        });
    }
    return kJobSucceeded;
}


// The controls of DROVANE that belong to the daemon, not to a job: its folders, the operator
// profile it is serving, and its switches. A job's parameters never change them.
constexpr int kDaemonControls[] = {DROVANE_LOCALDR,     DROVANE_REMOTEDR,  DROVANE_INPUTDIR,
                                   DROVANE_OUTPUTDIR,   DROVANE_FAILDIR,   DROVANE_USER,
                                   DROVANE_BYPASSDEBUG, DROVANE_KILLDAEMON};

std::vector<ui::Value> daemonControls(int panel) {
    std::vector<ui::Value> values;
    for (int control : kDaemonControls) {
        ui::Value v = 0;
        ui::getCtrlVal(panel, control, v);
        values.push_back(v);
    }
    return values;
}

void restoreDaemonControls(int panel, const std::vector<ui::Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        ui::setCtrlVal(panel, kDaemonControls[i], values[i]);
}

// A reader's message names the file it read: the job's file by its name (on one line, as a
// popup's text is kept), not by the descriptor it was read through.
std::string namingTheJobsFile(std::string line, const std::string& dataPath) {
    std::string name = dataPath;
    for (char& c : name)
        if (c == '\n' || c == '\r')
            c = ' ';
    const std::string held = "/proc/self/fd/";
    for (std::size_t at = line.find(held); at != std::string::npos; at = line.find(held, at + name.size())) {
        std::size_t end = at + held.size();
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        line.replace(at, end - at, name);
    }
    return line;
}

void logPopupLine(const std::string& line) {
    PetroDaemonLog("  " + line);
}

// The steps of a job on the remote panel DROVANE and the workbench's hidden windows.
class DrovaneJobSteps : public JobSteps {
public:
    DrovaneJobSteps(std::string referencePath, int referenceMode)
        : referencePath_(std::move(referencePath)), referenceMode_(referenceMode) {}

    void status(const std::string& text) override { UpdatePDaemonStatus(text); }

    bool begin(const std::string& jobName, int profile) override {
        readFrom_.clear();
        if (LoadDrovane() < 0)
            throw std::runtime_error("The remote panel could not be loaded.");
        // The job's diagnostic lines stay off the screen, and nothing waits for an answer.
        quiet_.emplace(logPopupLine);
        const int panel = DrovanePanelHandle;
        if (profile >= 0)
            ui::setCtrlIndex(panel, DROVANE_USER, profile);
        if (ui::ctrlInt(panel, DROVANE_BYPASSDEBUG) != 0)
            DrovaneBypassFlag = 1;
        ui::setCtrlVal(panel, DROVANE_FILENAME, jobName);
        jobName_ = jobName;
        started_ = ui::timer();
        // The job's parameters are the job's only: the daemon's own controls are put back at
        // once, every other control the parameter file set when the job ends.
        jobPanel_.emplace(panel);
        return DrovaneBypassFlag != 0;
    }

    bool loadParameters(const std::string& parameterPath, const std::string* text, const JobInputs& inputs,
                        std::string& why) override {
        const int panel = DrovanePanelHandle;
        const std::vector<ui::Value> own = daemonControls(panel);
        int status = 0;
        // The data are read from the file the job took, not from whatever its name leads to later.
        readFrom_ = inputs.dataFile ? inputs.dataReadingPath() : std::string();
        const bool state = text ? IsPanelStateText(*text) : IsPanelStateFile(parameterPath);
        if (state && text) {
            // A saved panel state is restored from the bytes the job took, never opened again by
            // name: what stands there now may be another file or a FIFO.
            status = ui::recallPanelStateText(panel, *text, 0);
            if (status < 0)
                why = "The job parameter file " + parameterPath + " could not be restored.";
        } else if (state) {
            // A saved panel state is read by its name: only while the name is still the file taken.
            const std::string other = inputs.param ? NotTheTakenFile(parameterPath, *inputs.param) : "";
            status = other.empty() ? ui::recallPanelState(panel, parameterPath, 0) : -1;
            if (status < 0 && other.empty()) {
                ui::delay(0.1);
                status = ui::recallPanelState(panel, parameterPath, 0);
            }
            if (status < 0)
                why = "The job parameter file " + parameterPath + " could not be restored" +
                      (other.empty() ? "." : ": it" + other + ".");
        } else if (text) {
            status = LoadDrovaneParameterText(*text, why);
        } else {
            status = LoadDrovanePanel2(parameterPath, why);
        }
        restoreDaemonControls(panel, own);
        jobPanel_->parametersLoaded();
        if (ui::isValidPanel(PDaemonPanelHandle))
            ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_CURRENT, text::escapeControls(jobName_));
        UpdatePDaemonStatus("Open File");
        ui::setCtrlVal(panel, DROVANE_FILENAME, jobName_);
        ui::setCtrlVal(panel, DROVANE_KILLDAEMON, 0);
        return status >= 0;
    }

    JobPlan plan(const std::string& dataPath, bool bypass) override {
        run_.emplace();
        sw_ = readSwitches(DrovanePanelHandle);
        if (ui::isValidPanel(ParentPanelHandle))
            ui::setCtrlVal(ParentPanelHandle, PARENT_PETRO, 1);
        const DrovaneJobPaths paths = DrovanePathsFor(dataPath);
        return {paths.jobName, paths.inputBase, paths.outputFolder, paths.failFolder, outputSwitches(sw_, bypass)};
    }

    int process(const std::string& dataPath, bool bypass, JobOutputsOwner& outputs,
                std::vector<std::string>& fault) override {
        // Nobody answers popups during a job: they go to the error file and the daemon's log.
        // The responder belongs to the window's thread, where the steps run.
        std::optional<JobPopupScope> popups;
        OnDaemonWindow([&] {
            popups.emplace([&dataPath](const std::string& line) { logPopupLine(namingTheJobsFile(line, dataPath)); });
        });
        struct Removed {
            std::optional<JobPopupScope>& popups;
            ~Removed() {
                OnDaemonWindow([&] { popups.reset(); });
            }
        } removed{popups};
        int result = kJobFault;
        std::vector<std::string> internal;
        try {
            result = runSteps(dataPath, readFrom_, referencePath_, referenceMode_, outputs, sw_, popups->responder());
            if (result == kJobSucceeded && !bypass) {
                UpdatePDaemonStatus("Begin SaveImageFile Success");
                OnDaemonWindow([&] { writeOutput(outputs, JobOutput::Spectrum, SaveImageFile); });
            }
        } catch (const JobCutShort&) {
            throw;
        } catch (const std::exception& e) {
            result = kJobFault;
            internal.push_back(std::string("Internal fault: ") + e.what());
        } catch (...) {
            result = kJobFault;
            internal.push_back("Internal fault.");
        }
        fault.clear();
        for (const std::string& line : popups->responder().lines)
            fault.push_back(namingTheJobsFile(line, dataPath));
        fault.insert(fault.end(), internal.begin(), internal.end());
        return result;
    }

    bool savePicture(const std::string& path, std::string& why, bool& shown) override {
        shown = phased_data >= 0;
        return SaveImageFile(path, why);
    }

    void end(int result) override {
        // The time the job took, in minutes, once it succeeded; a failed job leaves the last.
        if (result == kJobSucceeded && ui::isValidPanel(PDaemonPanelHandle))
            ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_TIMER2, (ui::timer() - started_) / 60.0);
        readFrom_.clear();
        if (run_)
            HideAllPanels();
        run_.reset();
        DrovaneBypassFlag = 0;
        jobPanel_.reset();
        quiet_.reset();
        if (sw_.kill)
            KillDaemon();
    }

private:
    std::string referencePath_;
    int referenceMode_;
    std::string jobName_;
    double started_ = 0;
    std::string readFrom_; // where the job's data file is read, when not at its name
    Switches sw_{};
    std::optional<JobPopupScope> quiet_;
    std::optional<JobPanelScope> jobPanel_;
    std::optional<JobRun> run_;
};

} // namespace

DrovaneJobPaths DrovanePathsFor(const std::string& dataPath) {
    DrovaneJobPaths p;
    const DrovaneFolders f = ReadDrovaneFolders();
    p.jobName = JobNameOf(ui::ctrlString(DrovanePanelHandle, DROVANE_FILENAME));
    if (p.jobName.empty())
        p.jobName = JobNameOf(std::filesystem::path(dataPath).filename().string());
    p.inputBase = (std::filesystem::path(dataPath).parent_path() / p.jobName).string();
    p.outputFolder = (std::filesystem::path(f.output) / f.user).string();
    p.failFolder = (std::filesystem::path(f.fail) / f.user).string();
    return p;
}

std::unique_ptr<JobSteps> MakeDrovaneJobSteps(const std::string& referencePath, int referenceMode) {
    return std::make_unique<DrovaneJobSteps>(referencePath, referenceMode);
}
