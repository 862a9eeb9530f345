/*
 * Runs the batch transient study from the BATCHTTB panel. Go reads the folder, the numeric
 * settings and the checked grid boxes into BatchStudyParams, validates them with CheckBatchStudy,
 * and then calls RunBatchStudy with three hooks. One hook polls a file-scope stop flag that the
 * Stop button sets, one posts progress text to the status control, and one hands each processed
 * spectrum to a free plot slot. The spectrum hook is set only when spectra are kept and the run is
 * not silent. Go and Cancel are dimmed and Stop is enabled while the run lasts; afterwards popups
 * report the outcome, any files that failed to write and whether the slots ran out.
 */
#include "analysis/gui/tools/ttb_batch.h"

#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/panels/ttb/batchttb.h"
#include "analysis/tools/transient/batch_run.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <filesystem>
#include <new>

namespace {

// Shared by Go's stopRequested hook and StopBatchTTB_callback. Go resets it before each run, so a
// Stop pressed earlier cannot end a new run at once.
bool stopFlag = false;

// Start folder for the folder dialog. The error-code overload does not throw, and a failed lookup
// yields an empty string.
std::string startFolder() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

// Dimension d owns kBatchTtbDimensionSize[d] consecutive checkbox controls starting at
// kBatchTtbDimensionStart[d], and each checked box adds its 0-based index. For example, if
// dimension 0 has three boxes and the first and third are checked, magnets becomes {0, 2}. The
// order of dims must match the order of those two tables.
GridChoice readGrid(int panel) {
    GridChoice c;
    std::vector<int>* dims[] = {&c.magnets,  &c.dampings, &c.modes, &c.samples,
                                &c.spacings, &c.charges,  &c.ratios};
    for (int d = 0; d < 7; ++d)
        for (int i = 0; i < kBatchTtbDimensionSize[d]; ++i)
            if (ui::ctrlInt(panel, kBatchTtbDimensionStart[d] + i))
                dims[d]->push_back(i);
    return c;
}

// Puts a processed spectrum of the study into a free slot and shows it around its ions. Once
// every slot is in use the study goes on without showing more.
void showSpectrum(SpectrumRecord& record, double lowMz, double highMz, bool& slotsFull) {
    // After the first failed claim no further claims are tried for the rest of the run; Go reports
    // slotsFull once the run ends.
    if (slotsFull)
        return;
    ReadReport report;
    const int slot = ClaimSlotForOpen(OpenPreset::OtherFile, 0, report);
    if (slot < 0) {
        slotsFull = true;
        return;
    }
    // The record is moved into the slot, which leaves the study's copy moved-from.
    panels[slot].spectrum = std::move(record);
    Initialize_Display(slot, ParentPanelHandle);
    ShowSlotInMz(slot);
    // The view spans the ion range plus a 0.1 margin on each side.
    ZoomToMassRange(lowMz - 0.1, highMz + 0.1);
}

// Passing true dims Go and Cancel and enables Stop; passing false does the reverse.
void setRunning(int panel, bool running) {
    ui::setCtrlAttr(panel, BATCHTTB_GO, ui::Attr::Dimmed, running ? 1 : 0);
    ui::setCtrlAttr(panel, BATCHTTB_Canacel, ui::Attr::Dimmed, running ? 1 : 0);
    ui::setCtrlAttr(panel, BATCHTTB_STOP, ui::Attr::Dimmed, running ? 0 : 1);
}

} // namespace

int DirLoad_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string dir;
    // If the dialog is not confirmed (any result other than 1), the callback returns -1 and the
    // folder field is left as it was.
    if (ui::directorySelectPopup("Select Directory", startFolder(), dir) != 1)
        return -1;
    ui::setCtrlVal(panel, BATCHTTB_DIRNAME, dir);
    return 0;
}

int GoBatchTTB_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string dir;
    ui::getCtrlString(panel, BATCHTTB_DIRNAME, dir);
    // A name shorter than two characters, including an empty one, counts as no folder and opens
    // the dialog.
    if (dir.size() < 2) {
        if (ui::directorySelectPopup("Select Directory", startFolder(), dir) != 1)
            return -1;
        ui::setCtrlVal(panel, BATCHTTB_DIRNAME, dir);
    }
    BatchStudyParams p;
    p.directory = dir;
    p.silent = ui::ctrlInt(panel, BATCHTTB_SILENT) != 0;
    p.bandwidth = ui::ctrlDouble(panel, BATCHTTB_BW);
    p.amplitude = ui::ctrlDouble(panel, BATCHTTB_AMP);
    p.lowMass = ui::ctrlDouble(panel, BATCHTTB_LOMASS);
    p.highMass = ui::ctrlDouble(panel, BATCHTTB_HIMASS);
    p.massIncrement = ui::ctrlDouble(panel, BATCHTTB_MASSINCREMENT);
    p.trapVoltage = ui::ctrlDouble(panel, BATCHTTB_TRAP);
    p.grid = readGrid(panel);
    p.search = PeakSearch;
    // CheckBatchStudy returns an empty string for valid parameters; any text it returns is shown
    // and nothing runs.
    if (std::string why = CheckBatchStudy(p); !why.empty()) {
        ui::messagePopup("Batch TTB", why);
        return -1;
    }
    const bool closeSpectra = ui::ctrlInt(panel, BATCHTTB_CLOSEPRED) != 0;

    stopFlag = false;
    bool slotsFull = false;
    BatchStudyOutcome out;
    {
        // The guard's scope covers the whole run. allowStop keeps the Stop control usable while
        // busy, which lets its commit reach StopBatchTTB_callback.
        ui::BusyGuard busy;
        busy.allowStop(panel, BATCHTTB_STOP);
        setRunning(panel, true);
        BatchStudyHooks hooks;
        // Events are pumped before the flag is read, because that pump is the only point where a
        // Stop click can be handled while the run holds the thread.
        hooks.stopRequested = [] {
            ui::processSystemEvents();
            return stopFlag;
        };
        hooks.progress = [panel](const std::string& s) {
            ui::setCtrlVal(panel, BATCHTTB_STATUS, s);
            ui::processSystemEvents();
        };
        if (!closeSpectra && !p.silent)
            hooks.spectrumDone = [&slotsFull](SpectrumRecord& r, double lo, double hi) {
                showSpectrum(r, lo, hi, slotsFull);
            };
        // Running out of memory becomes an outcome with status -1 and is reported through the
        // popup below. Because the exception is caught here, setRunning(false) still runs.
        try {
            out = RunBatchStudy(p, hooks);
        } catch (const std::bad_alloc&) {
            out.status = -1;
            out.title = "Batch TTB";
            out.message = "Not enough memory for the transients of this study; choose fewer points.";
        }
        setRunning(panel, false);
    }
    // For example, "Done: 12 test masses, 36 summaries written."
    ui::setCtrlVal(panel, BATCHTTB_STATUS,
                   std::string(out.stopped ? "Stopped" : "Done") + ": " + std::to_string(out.massesDone) +
                       " test masses, " + std::to_string(out.experimentsDone) + " summaries written.");
    if (out.status != 0)
        ui::messagePopup(out.title, out.message);
    if (!out.problems.empty()) {
        std::string text = "These files could not be written:\n";
        for (const std::string& f : out.problems)
            text += "          " + f + "\n";
        ui::messagePopup("File Output Error", text);
    }
    if (slotsFull)
        ui::messagePopup("Batch TTB",
                         "Every spectrum slot was in use; the remaining spectra of the study were "
                         "not shown (their files and summaries are complete).");
    return 0;
}

// Only raises the flag; the run notices it at its next stopRequested poll.
int StopBatchTTB_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        stopFlag = true;
    return 0;
}

// Hides the panel without unloading it, so RunTTBCallback can show it again.
int CancelBatchTTB_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hidePanel(panel);
    return 0;
}
