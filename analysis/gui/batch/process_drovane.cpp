#include "analysis/gui/batch/process_drovane.h"

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_moves.h"
#include "analysis/batch/jobs/job_outputs_owner.h"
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
#include "analysis/phase/phase_globals.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cstring>
#include <exception>
#include <filesystem>

int DrovaneRunningFlag = 0;
std::string JobClassText;

namespace {

JobHold lastHold;

void hold(const std::string& reason, int error, bool fileFault = false) {
    lastHold.reason = reason;
    lastHold.error = error;
    lastHold.fileFault = fileFault;
}

void logLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        PetroDaemonLog(line);
}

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

// The steps from loading to the outputs; returns the steps' result. The result of every write
// goes to `outputs`.
int runSteps(const std::string& dataPath, const std::string& referencePath, int referenceMode,
             JobOutputsOwner& outputs, const Switches& sw, JobPopupResponder& popups) {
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
        writeOutput(outputs, JobOutput::PeakList, PrintPeaklist);
    }
    const SpectrumRecord* record = CurrentSpectrum;
    if (sw.kendrick) {
        UpdatePDaemonStatus("Begin PrintKendrick");
        ui::consoleWrite("printkendrick filename input = " + outputs.outputBase() + ".dat\n");
        saveKendrickOutput(outputs, JobOutput::Preprocessed, 1, 1, record, popups);
    }
    if (sw.halvorn) {
        UpdatePDaemonStatus("Begin HalvornFilterSetup");
        HalvornFilterSetup(&JobClassText);
    }
    UpdatePDaemonStatus("Begin AssignMolForms");
    ui::consoleWrite("Begin Assign Mol Form Assign.");
    AssignMolForms(sw.halvorn ? 1 : 0);
    record = CurrentSpectrum;
    if (sw.assigned) {
        UpdatePDaemonStatus("Begin PrintMolAssigns");
        saveKendrickOutput(outputs, JobOutput::Processed, 2, 1, record, popups);
        WriteJobClassTables(outputs);
    }
    if (sw.save3) {
        UpdatePDaemonStatus("Begin PrintSave3");
        saveKendrickOutput(outputs, JobOutput::Save3, 3, 2, record, popups);
    }
    if (sw.mep || sw.snep) {
        UpdatePDaemonStatus("Begin RefinePetro");
        RefinePetro();
    }
    if (sw.mep) {
        UpdatePDaemonStatus("Begin CreateErrorvMassPlot");
        CreateErrorvMassPlot();
        UpdatePDaemonStatus("Begin SaveErrorvMassPlotasBMP");
        writeOutput(outputs, JobOutput::MassErrorPlot, SaveErrorvMassPlotasBMP);
        HideErrorvMassPlot();
    }
    if (sw.snep) {
        UpdatePDaemonStatus("Begin CreateErrorvSNPlot");
        CreateErrorvSNPlot();
        UpdatePDaemonStatus("Begin SaveErrorvSNPlotasBMP");
        writeOutput(outputs, JobOutput::SnErrorPlot, SaveErrorvSNPlotasBMP);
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
    return p;
}

bool MoveDrovaneInputs(const DrovaneJobPaths& paths, const JobInputs& taken, const std::string& destBase) {
    if (!SameJobInputs(taken)) {
        // Files of the same name were dropped while the job ran: they are a job of their own.
        PetroDaemonLog("The files of " + paths.jobName + " in " +
                       std::filesystem::path(paths.inputBase).parent_path().string() +
                       " were replaced while the job ran; they stay there and run as the next job.");
        return false;
    }
    std::vector<std::string> log;
    MoveFault fault;
    const bool moved = MoveJobFiles(destBase, taken, log, PetroDaemonJournal(), &fault);
    logLines(log);
    if (!moved && !fault.changed)
        hold(fault.why, fault.error, fault.sourceUnreadable);
    return moved;
}

bool FailDrovaneJob(const DrovaneJobPaths& paths, const JobInputs& taken, const std::string& failBase,
                    int code, const std::vector<std::string>& fault) {
    std::string why;
    int error = 0;
    if (!MakeJobFolder(paths.failFolder, why, &error)) {
        // Neither the picture nor the error file can be written: the folder is the reason.
        PetroDaemonLog(why + "; the job's files stay where they are.");
        hold(why, error);
        return false;
    }
    if (!SaveImageFile(failBase + ".jpg", why) && phased_data >= 0)
        PetroDaemonLog("Cannot save the picture " + failBase + ".jpg: " + why);
    if (!PrintErrorFile(failBase, code, fault, why, &error)) {
        PetroDaemonLog(why + "; the job's files stay where they are.");
        hold(why, error);
        return false;
    }
    lastHold.failBase = failBase;
    ui::consoleWrite("move to failed outputfilebase = " + failBase + " inpufilebase = " + paths.inputBase +
                     "\n");
    return MoveDrovaneInputs(paths, taken, failBase);
}

JobHold& LastJobHold() {
    return lastHold;
}

int ProcessDrovane(const std::string& dataPath, const std::string& referencePath, int referenceMode,
                   int bypass, const JobInputs* taken) {
    JobRun run;
    lastHold = {};
    if (LoadDrovane() < 0)
        return kJobFault;
    const int panel = DrovanePanelHandle;
    const Switches sw = readSwitches(panel);
    if (ui::isValidPanel(ParentPanelHandle))
        ui::setCtrlVal(ParentPanelHandle, PARENT_PETRO, 1);
    const DrovaneJobPaths paths = DrovanePathsFor(dataPath);
    const JobInputs inputs = taken ? *taken : TakeJobInputs(paths.inputBase);
    JobOutputsOwner outputs(paths.outputFolder, paths.failFolder, paths.jobName,
                            outputSwitches(sw, bypass != 0), inputs.earlierFailBase);
    ui::consoleWrite("outputfilebase = " + outputs.outputBase() + "\n");
    ui::consoleWrite("inputfilebase = " + paths.inputBase + "\n");
    ui::consoleWrite("failfilebase = " + outputs.failBase() + "\n");
    std::string folderWhy;
    if (!bypass && !MakeJobFolder(paths.outputFolder, folderWhy))
        outputs.outputFolderFailed(folderWhy);
    if (!bypass) {
        // A run cut short by a crash is named, with what it left, at the next start.
        std::vector<std::string> log;
        NoteJobRun(PetroDaemonJournal(), paths.inputBase, outputs.outputBase(), outputs.failBase(), log);
        logLines(log);
    }

    int result = kJobFault;
    std::vector<std::string> fault;
    {
        // Nobody answers popups during a job: they go to the error file and the daemon's log.
        JobPopupScope popups([](const std::string& line) { PetroDaemonLog("  " + line); });
        try {
            result = runSteps(dataPath, referencePath, referenceMode, outputs, sw, popups.responder());
            if (result == kJobSucceeded && !bypass) {
                UpdatePDaemonStatus("Begin SaveImageFile Success");
                writeOutput(outputs, JobOutput::Spectrum, SaveImageFile);
            }
        } catch (const std::exception& e) {
            result = kJobFault;
            fault.push_back(std::string("Internal fault: ") + e.what());
        } catch (...) {
            result = kJobFault;
            fault.push_back("Internal fault.");
        }
        fault.insert(fault.begin(), popups.responder().lines.begin(), popups.responder().lines.end());
        if (result == kJobDataUnreadable) {
            // A read that fails is the fault of the job's own file, and is named as such, in
            // place of whatever the reader made of the bytes it did not get.
            if (const int error = ReadErrorOf(dataPath); error != 0)
                fault = {"The data file " + dataPath + " cannot be read: " + std::strerror(error) + "."};
            else if (fault.empty())
                fault.push_back("The data file " + dataPath + " could not be read.");
        }
        if (result == kJobSucceeded) {
            // Every output the job was to write is there, or the job failed.
            for (const std::string& line : outputs.faults())
                fault.push_back(line);
            result = outputs.result(result);
        }

        if (result == kJobSucceeded) {
            ui::consoleWrite("ProcessPetro SUCCEEDED!!!!!\n\n");
            if (!bypass) {
                UpdatePDaemonStatus("Begin MoveSourceFilestoProcessedDir");
                ui::consoleWrite("outputfilebase = " + outputs.outputBase() +
                                 " inpufilebase = " + paths.inputBase + "\n");
                MoveDrovaneInputs(paths, inputs, outputs.outputBase());
                UpdatePDaemonStatus("Begin PrintSuccessFile");
                UpdatePDaemonStatus("Begin EmailClientSuccess");
            }
        } else if (bypass) {
            ui::consoleWrite("Process Petro FAILED\n\n");
            if (result == kJobOutputsUnwritten)
                for (const std::string& line : outputs.faults())
                    PetroDaemonLog(paths.jobName + ": " + line);
        } else {
            ui::consoleWrite("Process Petro FAILED");
            PetroDaemonLog(paths.jobName + ": Error Code = " + std::to_string(result) + " " +
                           JobResultText(result));
            if (result == kJobOutputsUnwritten)
                for (const std::string& line : outputs.faults())
                    PetroDaemonLog("  " + line);
            FailDrovaneJob(paths, inputs, outputs.failBase(), result, fault);
        }
    }
    if (!bypass)
        PetroDaemonJournal().end(); // the job is over, whether its files moved or not
    HideAllPanels();
    if (sw.kill)
        KillDaemon();
    return result;
}
