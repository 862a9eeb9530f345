#include "analysis/gui/batch/process_drovane.h"

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_results.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/job_outputs.h"
#include "analysis/gui/batch/job_popups.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <exception>
#include <filesystem>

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

// The steps from loading to the outputs; returns the job's result. `outputs` collects the
// files written.
int runSteps(const std::string& dataPath, const std::string& referencePath, int referenceMode,
             const DrovaneJobPaths& paths, const Switches& sw, JobPopupResponder& popups) {
    auto stopped = [&] { return popups.refused; };
    const int loaded = LoadSinglePhasedHidden(dataPath, sw.absorption ? 1 : 0);
    if (loaded < 0)
        return kJobDataUnreadable;
    UpdatePDaemonStatus("Begin Phasing");
    if (PhaseRemote(sw.absorption ? 1 : 0) < 0 || stopped())
        return kJobStepStopped;
    if (sw.absorption) {
        UpdatePDaemonStatus("Apply Phase");
        ApplyPhase(0, 1);
    }
    UpdatePDaemonStatus("Begin PeakPicking");
    const int picked = PeakPickParallel();
    if (picked != 0)
        return picked;
    UpdatePDaemonStatus("Begin Kendrick");
    if (Kendrick() < 0 || stopped())
        return kJobStepStopped;
    UpdatePDaemonStatus("Begin FillMolPanels");
    FillMolPanels();
    UpdatePDaemonStatus("Begin AssignMostAbundantKendrick");
    AssignMostAbundantKendrick();
    UpdatePDaemonStatus("Begin RecalNormal");
    RecalData(1);
    UpdatePDaemonStatus("Begin VerifyAllowedClass");
    if (VerifyAllowedClass(JobClassText, referenceMode, referencePath) <= 0) {
        UpdatePDaemonStatus("Failed error 2");
        return kJobNoCalibrationClass;
    }
    UpdatePDaemonStatus("Begin UpdatePeakListCalNormal");
    if (UpdatePeakListCal(0, 0) < 0 || stopped())
        return kJobStepStopped;
    UpdatePDaemonStatus("Begin ReKendrick");
    if (sw.calType >= 1) {
        UpdatePDaemonStatus("Begin AssignMostAbundantKendrickWalking");
        AssignMostAbundantKendrick();
        UpdatePDaemonStatus("Begin RecalWalking");
        RecalData(0);
        UpdatePDaemonStatus("Begin ApplyClassConstraint");
        ApplyClassConstraint(JobClassText);
        UpdatePDaemonStatus("Begin UpdatePeakListCalWalking");
        UpdatePeakListCal(1, sw.calType);
        UpdatePDaemonStatus("Begin ReKendrickWalking");
    }
    if (sw.calType >= 3) {
        UpdatePDaemonStatus("Begin Recal3Term");
        UpdatePDaemonStatus("Begin ApplyClassConstraint");
        ApplyClassConstraint(JobClassText);
        UpdatePDaemonStatus("Begin UpdatePeakListCal3");
        UpdatePeakListCal(1, sw.calType);
        UpdatePDaemonStatus("Begin ReKendrick3");
    }
    if (sw.plist) {
        UpdatePDaemonStatus("Begin PrintPeaklist");
        PrintPeaklist(paths.outputBase);
    }
    const SpectrumRecord* record = CurrentSpectrum;
    if (sw.kendrick && record) {
        UpdatePDaemonStatus("Begin PrintKendrick");
        ui::consoleWrite("printkendrick filename input = " + paths.outputBase + ".dat\n");
        SaveKendrick(1, paths.outputBase + ".dat", *record, nullptr, 1);
    }
    if (sw.halvorn) {
        UpdatePDaemonStatus("Begin HalvornFilterSetup");
        HalvornFilterSetup(&JobClassText);
    }
    UpdatePDaemonStatus("Begin AssignMolForms");
    ui::consoleWrite("Begin Assign Mol Form Assign.");
    AssignMolForms(sw.halvorn ? 1 : 0);
    record = CurrentSpectrum;
    if (sw.assigned && record) {
        UpdatePDaemonStatus("Begin PrintMolAssigns");
        SaveKendrick(2, paths.outputBase + ".dat", *record, nullptr, 1);
        WriteJobClassTables(paths.outputBase);
    }
    if (sw.save3 && record) {
        UpdatePDaemonStatus("Begin PrintSave3");
        SaveKendrick(3, paths.outputBase + ".dat", *record, nullptr, 2);
    }
    if (sw.mep || sw.snep) {
        UpdatePDaemonStatus("Begin RefinePetro");
        RefinePetro();
    }
    if (sw.mep) {
        UpdatePDaemonStatus("Begin CreateErrorvMassPlot");
        CreateErrorvMassPlot();
        UpdatePDaemonStatus("Begin SaveErrorvMassPlotasBMP");
        SaveErrorvMassPlotasBMP(paths.outputBase);
        HideErrorvMassPlot();
    }
    if (sw.snep) {
        UpdatePDaemonStatus("Begin CreateErrorvSNPlot");
        CreateErrorvSNPlot();
        UpdatePDaemonStatus("Begin SaveErrorvSNPlotasBMP");
        SaveErrorvSNPlotasBMP(paths.outputBase);
        HideErrorvSNPlot();
    }
    return kJobSucceeded;
}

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
    p.outputBase = FreeJobStem(p.outputFolder, p.jobName);
    p.failBase = FreeJobStem(p.failFolder, p.jobName);
    return p;
}

bool FailDrovaneJob(const DrovaneJobPaths& paths, int code, const std::vector<std::string>& fault) {
    std::error_code ec;
    std::filesystem::create_directories(paths.failFolder, ec);
    SaveImageFile(paths.failBase);
    std::string why;
    if (!PrintErrorFile(paths.failBase, code, fault, why)) {
        PetroDaemonLog(why + "; the job's files stay where they are.");
        return false;
    }
    ui::consoleWrite("move to failed outputfilebase = " + paths.failBase +
                     " inpufilebase = " + paths.inputBase + "\n");
    std::vector<std::string> log;
    const bool moved = MoveJobFiles(paths.failBase, paths.inputBase, log);
    for (const std::string& line : log)
        PetroDaemonLog(line);
    return moved;
}

int ProcessDrovane(const std::string& dataPath, const std::string& referencePath, int referenceMode,
                   int bypass) {
    JobRun run;
    if (LoadDrovane() < 0)
        return kJobFault;
    const int panel = DrovanePanelHandle;
    const Switches sw = readSwitches(panel);
    if (ui::isValidPanel(ParentPanelHandle))
        ui::setCtrlVal(ParentPanelHandle, PARENT_PETRO, 1);
    const DrovaneJobPaths paths = DrovanePathsFor(dataPath);
    ui::consoleWrite("outputfilebase = " + paths.outputBase + "\n");
    ui::consoleWrite("inputfilebase = " + paths.inputBase + "\n");
    ui::consoleWrite("failfilebase = " + paths.failBase + "\n");

    int result = kJobFault;
    std::vector<std::string> fault;
    {
        // Nobody answers popups during a job: they go to the error file and the daemon's log.
        JobPopupScope popups([](const std::string& line) { PetroDaemonLog("  " + line); });
        try {
            result = runSteps(dataPath, referencePath, referenceMode, paths, sw, popups.responder());
        } catch (const std::exception& e) {
            result = kJobFault;
            fault.push_back(std::string("Internal fault: ") + e.what());
        } catch (...) {
            result = kJobFault;
            fault.push_back("Internal fault.");
        }
        fault.insert(fault.begin(), popups.responder().lines.begin(), popups.responder().lines.end());
        if (result == kJobDataUnreadable && fault.empty())
            fault.push_back("The data file " + dataPath + " could not be read.");

        if (result == kJobSucceeded) {
            ui::consoleWrite("ProcessPetro SUCCEEDED!!!!!\n\n");
            if (!bypass) {
                UpdatePDaemonStatus("Begin SaveImageFile Success");
                SaveImageFile(paths.outputBase);
                UpdatePDaemonStatus("Begin MoveSourceFilestoProcessedDir");
                ui::consoleWrite("outputfilebase = " + paths.outputBase +
                                 " inpufilebase = " + paths.inputBase + "\n");
                std::vector<std::string> log;
                MoveJobFiles(paths.outputBase, paths.inputBase, log);
                for (const std::string& line : log)
                    PetroDaemonLog(line);
                UpdatePDaemonStatus("Begin PrintSuccessFile");
                UpdatePDaemonStatus("Begin EmailClientSuccess");
            }
        } else if (bypass) {
            ui::consoleWrite("Process Petro FAILED\n\n");
        } else {
            ui::consoleWrite("Process Petro FAILED");
            PetroDaemonLog(paths.jobName + ": Error Code = " + std::to_string(result) + " " +
                           JobResultText(result));
            FailDrovaneJob(paths, result, fault);
        }
    }
    HideAllPanels();
    if (sw.kill)
        KillDaemon();
    return result;
}
