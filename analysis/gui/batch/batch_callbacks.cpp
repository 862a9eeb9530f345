/*
 * Drives batch processing from the menu to the finished run: the Batch submenu picks the files of
 * one kind into the global BatchFileList, BatchFileProcessing opens the BATCH panel for them, and
 * StartBatch reads the panel into run settings, asks for the max-peak file and the reference list,
 * and hands the list to RunBatch with hooks that report each file and scan back to the panels. A
 * silent run hides the BATCH panel and main window behind the QUIETBATCH panel, and either a
 * non-data file or the quiet panel's button brings them back mid-run. A run or Cancel ends by
 * freeing the file list and discarding the BATCH panel.
 */
#include "analysis/gui/batch/batch_callbacks.h"

#include "analysis/batch/batch_globals.h"
#include "analysis/gui/batch/wox_special.h"
#include "analysis/gui/data/converted_binary_open.h"
#include "analysis/gui/data/xmass_commands.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/batch/batch.h"
#include "analysis/panels/batch/quietbatch.h"
#include "analysis/panels/batch_panels.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/calibration/calibration_files.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/interface_thread.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Rows 1..count of a notch table (count from its row-count control).
std::vector<MzRange> tableRows(int panel, int table, int countControl) {
    int rows = 0;
    ui::getNumTableRows(panel, table, rows);
    // The count control can exceed the rows the table holds, so the smaller of the two bounds the
    // read; rows are 1-based with the low m/z in column 1 and the high in column 2.
    const int used = std::min(ui::ctrlInt(panel, countControl), rows);
    std::vector<MzRange> v;
    for (int row = 1; row <= used; ++row)
        v.push_back({ui::tableCellDouble(panel, table, row, 1), ui::tableCellDouble(panel, table, row, 2)});
    return v;
}

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

std::string timeText(double seconds) {
    // Rounds to whole seconds and keeps the two largest units: 3725.4 s gives "1 h 02 min", 75 s
    // gives "1 min 15 s", and 59.6 s rounds up to "1 min 00 s".
    const long s = static_cast<long>(seconds + 0.5);
    char text[64];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, (s / 60) % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld s", s);
    return text;
}

// The reference list: asked for with the open dialog when no path is given. 1, or -1 when the
// file cannot be opened; a cancelled dialog leaves the list empty.
int openCalFile(std::vector<double>& values, std::string path = {}) {
    // Cleared first so a cancelled dialog leaves the list empty; the cancel still returns 1, so
    // callers must check for an empty list as well as for -1.
    values.clear();
    if (path.empty() &&
        FileSelectPopupinThread(path, "Choose calibration reference file to use", "*.ref", "*.ref", 0) != 1)
        return 1;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ui::messagePopup("Calibration error", "Could not open calibration data file");
        return -1;
    }
    values = ReadCalibrationReferences(in, kBatchReferenceLimit);
    return 1;
}

void showMainWindow(bool shown) {
    if (!ui::isValidPanel(ParentPanelHandle))
        return;
    if (shown)
        ui::displayPanel(ParentPanelHandle);
    else
        ui::hidePanel(ParentPanelHandle);
}

void discardQuietPanel() {
    if (ui::isValidPanel(QuietBatchPanelHandle))
        ui::discardPanel(QuietBatchPanelHandle);
    // Reset even when the panel was already gone, so every later isValidPanel check on the handle
    // fails and the progress hooks stop writing to it.
    QuietBatchPanelHandle = -1;
}

// Converted Wox files ask for their calibration: read on the interface thread.
int readWoxForBatch(const std::string& path, int, SpectrumRecord& record, ReadReport& report) {
    const int status = Get_Wox_Data(path, record);
    // A failed read is recorded in the report as a warning and the nonzero status is passed back
    // to the run.
    if (status != 0)
        report.warn("File Input Error", path + " could not be read as a converted Wox file.");
    return status;
}

// The progress of a run: the files whose processing has ended, shown as they end. Files run
// side by side end out of order, also while a question holds the run's own thread (Stop to
// confirm), so each end is posted to the interface thread, whose loop (a dialog's too) shows it.
struct EndedFiles {
    int panel = 0;
    int ended = 0;
    // Set when the object is made, which StartBatch does just before the run, so the estimate
    // counts from the run's start.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    // Ends arrive out of order, so the count only ever rises: an end numbered 3 after 5 leaves 5
    // shown. The estimate spreads the elapsed time evenly over the ended files: 4 of 10 after 120
    // s leaves 6 × 30 s, shown as "3 min 00 s".
    void show(int n, int total) {
        ended = std::max(ended, n);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (ui::isValidPanel(panel)) {
            ui::setCtrlVal(panel, BATCH_FINISHED, ended);
            char line[160];
            std::snprintf(line, sizeof line, "File %d of %d done, %s left", ended, total,
                          timeText(elapsed / ended * (total - ended)).c_str());
            ui::setCtrlVal(panel, BATCH_TIMELEFT, std::string(line));
        }
        if (BatchSilentFlag && ui::isValidPanel(QuietBatchPanelHandle)) {
            ui::setCtrlVal(QuietBatchPanelHandle, QUIETBATCH_PROGRESS, ended);
            ui::setCtrlVal(QuietBatchPanelHandle, QUIETBATCH_LEFT, total - ended);
        }
    }
};

struct RunDisplay {
    int panel;
    int passed = 0, failed = 0;

    void fileDone(const BatchFileOutcome& o, const BatchProgress& p) {
        if (ui::isValidPanel(panel)) {
            // The status line shows either the skip reason or the peak count; a skipped file is
            // also appended at the end of the bad-files list.
            ui::setCtrlVal(panel, BATCH_FILENAME, p.name);
            ui::setCtrlVal(panel, BATCH_MESSAGE,
                           std::string(o.skipped ? "Skipped: " + o.reason
                                                 : "Peaks found: " + std::to_string(o.peakCount)));
            if (o.skipped) {
                int n = 0;
                ui::getNumListItems(panel, BATCH_BADFILES, n);
                ui::insertListItem(panel, BATCH_BADFILES, -1, p.name + ": " + o.reason, n + 1);
            }
        }
        // Counted whether or not the quiet panel is there to show them.
        o.skipped ? ++failed : ++passed;
        if (BatchSilentFlag && ui::isValidPanel(QuietBatchPanelHandle)) {
            ui::setCtrlVal(QuietBatchPanelHandle, QUIETBATCH_PASSED, passed);
            ui::setCtrlVal(QuietBatchPanelHandle, QUIETBATCH_FAILED, failed);
        }
        // A file that is not a data file ends the silent mode: the run goes on visibly.
        if (o.notDataFile && BatchSilentFlag) {
            // Clearing the flag first stops the progress hooks writing to the quiet panel, which
            // is then discarded, the silent switch cleared, and the BATCH panel and main window
            // shown.
            BatchSilentFlag = 0;
            discardQuietPanel();
            if (ui::isValidPanel(panel)) {
                ui::setCtrlVal(panel, BATCH_SILENT, 0);
                ui::displayPanel(panel);
            }
            showMainWindow(true);
        }
        // What the picker and the calibration have to say about a file that was read; a file
        // that could not be read is listed with its reason instead.
        if (!o.skipped)
            for (const ReaderMessage& m : o.messages)
                ui::messagePopup(m.title, m.text);
        // Lets pending interface events run between files.
        ui::processSystemEvents();
    }
};

void freeFileList() {
    BatchFileList.clear();
    BatchFileCount = 0;
}

} // namespace

void DimPeakBatchPanel(int panel, int v) {
    // Switch 0 dims the peak-finding controls and 1 undims them while dimming the THRASH switch,
    // so only one peak method can be chosen; 1 also restores the labels the THRASH variant
    // renames.
    for (int c : {BATCH_FPSTART, BATCH_FPEND, BATCH_FPMINWIDTH, BATCH_FPTHRESD, BATCH_FPNOISETHRESD,
                  BATCH_SILENT, BATCH_FPRELATIVE, BATCH_PRECISION, BATCH_USEEXCLUDE, BATCH_USEINCLUDE})
        dim(panel, c, v == 0);
    dim(panel, BATCH_THRASH, v == 1);
    if (v == 1) {
        ui::setCtrlAttr(panel, BATCH_FPMINWIDTH, ui::Attr::Label, std::string("Minimum Peak Width"));
        ui::setCtrlAttr(panel, BATCH_FPTHRESD, ui::Attr::Label, std::string("Threshold (%):"));
    }
}

void DimThrashBatchPanel(int panel, int v) {
    // Under THRASH the noise threshold and the relative switch stay dimmed whatever the switch,
    // and the width and threshold fields are relabelled for signal to noise and fit threshold.
    for (int c : {BATCH_FPSTART, BATCH_FPEND, BATCH_FPMINWIDTH, BATCH_FPTHRESD, BATCH_SILENT})
        dim(panel, c, v == 0);
    dim(panel, BATCH_FPNOISETHRESD, true);
    dim(panel, BATCH_FPRELATIVE, true);
    dim(panel, BATCH_FINDPEAKS, v == 1);
    if (v == 1) {
        ui::setCtrlAttr(panel, BATCH_FPMINWIDTH, ui::Attr::Label, std::string("Minimum Signal to Noise"));
        ui::setCtrlAttr(panel, BATCH_FPTHRESD, ui::Attr::Label, std::string("Fit Threshold:"));
    }
}

int FindPeaksCallback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        DimPeakBatchPanel(panel, ui::ctrlInt(panel, control));
    return 0;
}

int ThrashPeaksCallback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        DimThrashBatchPanel(panel, ui::ctrlInt(panel, control));
    return 0;
}

int RELvABSCallBack(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Relative thresholds show 1 decimal and absolute ones 6.
    const int digits = ui::ctrlInt(panel, control) ? 1 : 6;
    ui::setCtrlAttr(panel, BATCH_FPTHRESD, ui::Attr::Precision, digits);
    ui::setCtrlAttr(panel, BATCH_FPNOISETHRESD, ui::Attr::Precision, digits);
    return 0;
}

BatchRunSettings BatchSettingsFromPanel(int panel) {
    BatchRunSettings s;
    // The file kind comes from the global the menu set, not from the panel.
    s.kind = BatchFileKind;
    s.baseline = ui::ctrlInt(panel, BATCH_BASELINE);
    s.truncations = ui::ctrlInt(panel, BATCH_TRUNCATE);
    s.apodization = ui::ctrlInt(panel, BATCH_APODIZE);
    s.zeroFills = ui::ctrlInt(panel, BATCH_ZEROFILL);
    s.recalibrate = ui::ctrlInt(panel, BATCH_RECAL) != 0;
    s.a = ui::ctrlDouble(panel, BATCH_A);
    s.b = ui::ctrlDouble(panel, BATCH_B);
    s.findPeaks = ui::ctrlInt(panel, BATCH_FINDPEAKS) != 0;
    BatchPeakSettings& p = s.peaks;
    p.searchLowMz = ui::ctrlDouble(panel, BATCH_FPSTART);
    p.searchHighMz = ui::ctrlDouble(panel, BATCH_FPEND);
    p.minPeakWidth = ui::ctrlDouble(panel, BATCH_FPMINWIDTH);
    p.peakThreshold = static_cast<float>(ui::ctrlDouble(panel, BATCH_FPTHRESD));
    p.noiseThreshold = static_cast<float>(ui::ctrlDouble(panel, BATCH_FPNOISETHRESD));
    p.relative = ui::ctrlInt(panel, BATCH_FPRELATIVE) != 0;
    p.snMode = ui::ctrlInt(panel, BATCH_SIGNOISE) != 0;
    p.useExclude = ui::ctrlInt(panel, BATCH_USEEXCLUDE) != 0;
    // The notch tables are read only when their switch is on, leaving the ranges empty otherwise.
    if (p.useExclude)
        p.exclude = tableRows(panel, BATCH_EXC_TABLE, BATCH_EXC_NOTCHNUM);
    p.useInclude = ui::ctrlInt(panel, BATCH_USEINCLUDE) != 0;
    if (p.useInclude)
        p.include = tableRows(panel, BATCH_INC_TABLE, BATCH_INC_NOTCHNUM);
    p.scale = ui::ctrlDouble(panel, BATCH_SCALE);
    s.decimals = ui::ctrlInt(panel, BATCH_PRECISION);
    s.stats = ui::ctrlInt(panel, BATCH_STATS) != 0;
    s.freq = ui::ctrlInt(panel, BATCH_FREQ) != 0;
    s.autoCalibrate = ui::ctrlInt(panel, BATCH_AUTOCAL) != 0;
    // The mass error limit and its unit flag come from the program settings, not from the panel.
    s.autoCal.tolerance = {programSettings.AutoCalMassErrorLimit, programSettings.AutoCalUnits != 0};
    // The recalibrated lists carry as many m/z decimals as the run's other lists.
    s.autoCalDecimals = s.decimals;
    return s;
}

int StartBatch(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Cleared before anything else so a Stop pressed in an earlier run does not end this one.
    BatchStopFlag = 0;
    BatchRunSettings settings = BatchSettingsFromPanel(panel);
    const bool wantMax = ui::ctrlInt(panel, BATCH_MAX) != 0;
    if (wantMax) {
        // A cancelled save dialog leaves maxPeakPath unset and the run goes on without the
        // max-value file.
        std::string path;
        if (FileSelectPopupinThread(path, "Select a file to store the max values for each peaklist", "*.csv",
                                    "*.csv", 1) > 0)
            settings.maxPeakPath = path;
    }
    std::sort(BatchFileList.begin(), BatchFileList.end(), SortByName);
    // Either an unopenable reference file or a cancelled dialog returns here with the panel and
    // file list left as they were, so Process can be pressed again.
    if (settings.autoCalibrate) {
        if (openCalFile(settings.autoCal.references) < 0)
            return 0;
        if (settings.autoCal.references.empty()) // no reference list chosen: nothing to run against
            return 0;
    }
    ui::WaitCursor wait;
    const int total = static_cast<int>(BatchFileList.size());
    // At least 1 so an empty file list does not give the progress bar a zero range.
    ui::setCtrlAttr(panel, BATCH_FINISHED, ui::Attr::Max, static_cast<double>(std::max(total, 1)));
    ui::setCtrlVal(panel, BATCH_FINISHED, 0);
    ui::clearListCtrl(panel, BATCH_BADFILES);
    ui::setCtrlVal(panel, BATCH_MESSAGE, std::string("Processing Data ... ..."));
    const bool silent = ui::ctrlInt(panel, BATCH_SILENT) != 0;
    // Silent mode hides the BATCH panel and main window and starts the quiet panel's total and
    // left counters at the file count.
    if (silent) {
        BatchSilentFlag = 1;
        ui::hidePanel(panel);
        showMainWindow(false);
        QuietBatchPanelHandle = ui::loadPanel(0, kBatchUir, QUIETBATCH);
        ui::setCtrlVal(QuietBatchPanelHandle, QUIETBATCH_TOTAL, total);
        ui::setCtrlVal(QuietBatchPanelHandle, QUIETBATCH_LEFT, total);
        ui::setCtrlAttr(QuietBatchPanelHandle, QUIETBATCH_PROGRESS, ui::Attr::Max,
                        static_cast<double>(std::max(total, 1)));
        ui::displayPanel(QuietBatchPanelHandle);
    }

    BatchReport report;
    {
        // The busy guard lives only while the run does; its Stop controls are the BATCH panel's
        // and, in a silent run, the quiet panel's cancel button.
        ui::BusyGuard busy;
        busy.allowStop(panel, BATCH_STOP);
        if (QuietBatchPanelHandle > 0)
            busy.allowStop(QuietBatchPanelHandle, QUIETBATCH_CANCEL);
        RunDisplay display{panel};
        BatchHooks hooks;
        if (settings.kind == BATCH_KIND_WOX) {
            hooks.read = readWoxForBatch;
            hooks.readOnCaller = true;
        }
        hooks.stopRequested = [] { return BatchStopFlag != 0; };
        hooks.paused = &BatchPauseFlag;
        hooks.idle = [] { ui::processSystemEvents(); };
        hooks.fileDone = [&](const BatchFileOutcome& o, const BatchProgress& p) { display.fileDone(o, p); };
        // Held by shared pointer because each end is posted to the interface thread and may be
        // shown after this function has returned; each posted call keeps the object alive.
        auto ended = std::make_shared<EndedFiles>();
        ended->panel = panel;
        hooks.fileEnded = [ended](int n, int total) {
            ui::postToInterfaceThread([ended, n, total] { ended->show(n, total); });
        };
        // For both panels the scan bar is shown only while the scan number is below the scan
        // count, so it disappears at the last scan; invalid panels, such as a discarded quiet
        // panel, are skipped.
        hooks.scanDone = [&](int scan, int scans) {
            for (int target : {panel, QuietBatchPanelHandle}) {
                const int control = target == panel ? int(BATCH_SCANS) : int(QUIETBATCH_SCANS);
                if (!ui::isValidPanel(target))
                    continue;
                ui::setCtrlAttr(target, control, ui::Attr::Visible, scan < scans ? 1 : 0);
                ui::setCtrlAttr(target, control, ui::Attr::Max, static_cast<double>(scans));
                ui::setCtrlVal(target, control, scan);
            }
            ui::processSystemEvents();
        };
        report = RunBatch(BatchFileList, settings, hooks);
    }
    for (const ReaderMessage& m : report.messages)
        ui::messagePopup(m.title, m.text);
    // listed++ runs for every skipped file, even past the first 20, so listed ends as the total:
    // 25 skipped files give 20 lines and "... and 5 more."
    if (report.skippedCount() > 0) {
        std::string text = std::to_string(report.skippedCount()) + " of " + std::to_string(total) +
                           " files could not be processed and were skipped:\n";
        // The first ones by name, so the message fits on the screen.
        constexpr int kListed = 20;
        int listed = 0;
        for (const BatchFileOutcome& f : report.files)
            if (f.skipped && listed++ < kListed)
                text += "\n" + f.path + ": " + f.reason;
        if (listed > kListed)
            text += "\n... and " + std::to_string(listed - kListed) + " more.";
        ui::messagePopup("Files Skipped", text);
    }
    if (report.status == 0)
        ui::messagePopup("Batch Finished", BatchFinishedText(report, BatchFileList));
    // Restores the windows even if the run already left silent mode; discarding an already
    // discarded quiet panel only resets its handle.
    if (silent) {
        discardQuietPanel();
        BatchSilentFlag = 0;
        showMainWindow(true);
    }
    freeFileList();
    if (ui::isValidPanel(panel))
        ui::discardPanel(panel);
    if (BatchPanelHandle == panel)
        BatchPanelHandle = -1;
    return 0;
}

int CancelBatch(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Leaves without running: the file list is freed and the wait cursor cleared before the panel
    // is discarded.
    freeFileList();
    ui::setWaitCursor(false);
    ui::discardPanel(panel);
    if (BatchPanelHandle == panel)
        BatchPanelHandle = -1;
    return 0;
}

int QuietBatchCallback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Ends silent mode while a run goes on: with the flag cleared and the quiet handle reset to
    // -1, the progress hooks write only to the BATCH panel, which is shown again with its silent
    // switch off.
    BatchSilentFlag = 0;
    if (ui::isValidPanel(BatchPanelHandle)) {
        ui::setCtrlVal(BatchPanelHandle, BATCH_SILENT, 0);
        ui::displayPanel(BatchPanelHandle);
    }
    showMainWindow(true);
    discardQuietPanel();
    return 0;
}

void BatchFileProcessing() {
    // Any BATCH panel already open is replaced; a failed load returns with no panel shown.
    if (ui::isValidPanel(BatchPanelHandle))
        ui::discardPanel(BatchPanelHandle);
    BatchPanelHandle = ui::loadPanel(0, kBatchUir, BATCH);
    if (BatchPanelHandle <= 0)
        return;
    const int p = BatchPanelHandle;
    ui::setCtrlAttr(p, BATCH_FINISHED, ui::Attr::Max, static_cast<double>(std::max(BatchFileCount, 1)));
    ui::setCtrlVal(p, BATCH_SCALE, 1.0);
    // For Xcalibur raw files the transform, calibration and scale controls are dimmed.
    if (BatchFileKind == BATCH_KIND_XCALIBUR)
        for (int c : {BATCH_RECAL, BATCH_AUTOCAL, BATCH_TRUNCATE, BATCH_ZEROFILL, BATCH_APODIZE, BATCH_SCALE,
                      BATCH_BASELINE, BATCH_A, BATCH_B})
            dim(p, c, true);
    char title[80];
    std::snprintf(title, sizeof title, "Batch File Processing (%d files)", BatchFileCount);
    ui::setPanelAttr(p, ui::Attr::Title, std::string(title));
    ui::displayPanel(p);
}

void MenuBatchCallback(int, int item, void*, int) {
    struct Choice {
        int item, kind;
        const char *spec, *types, *title;
    };
    static const Choice kChoices[] = {
        {PARENTMENU_FILE_BATCH_QUARN, BATCH_KIND_QUARN, "*.dat", "*.dat;*.Z;*.new",
         "Open Multiple QUARN Files"},
        {PARENTMENU_FILE_BATCH_ODYSSEY, BATCH_KIND_ODYSSEY, "*.dat", "*.z;*.Z; *.dat;*.new",
         "Open Multiple Odyssey Files"},
        {PARENTMENU_FILE_BATCH_XCAL, BATCH_KIND_XCALIBUR, "*.raw", "*.raw",
         "Open Multiple Xcalibur Raw Files"},
        {PARENTMENU_FILE_BATCH_WOXCONVERT, BATCH_KIND_WOX, "*.bin", "*.bin",
         "Open Multiple Converted Wox Files"},
    };
    // The XMASS conversion and the Wox splitter run their own commands; the other items map to a
    // file kind, a dialog filter and a title.
    if (item == PARENTMENU_FILE_BATCH_XMASS) {
        ConvertQuarnToXmassCommand();
        return;
    }
    if (item == PARENTMENU_FILE_BATCH_WOX) {
        ShowWoxSpecial();
        return;
    }
    for (const Choice& c : kChoices) {
        if (c.item != item)
            continue;
        int count = 0;
        std::vector<std::string> paths;
        // A cancelled selection returns before anything changes, keeping any earlier list and
        // kind.
        if (MultiFileSelectPopupinThread(c.spec, c.types, c.title, count, paths) != 1)
            return;
        std::sort(paths.begin(), paths.end(), SortByName);
        BatchFileKind = c.kind;
        BatchFileList = std::move(paths);
        BatchFileCount = static_cast<int>(BatchFileList.size());
        BatchFileProcessing();
        return;
    }
}
