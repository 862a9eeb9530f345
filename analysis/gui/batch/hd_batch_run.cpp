/*
 * Runs an HDX batch over a directory tree. RunBatchHD checks the BATCH_HD settings, builds and
 * sorts the file list into HdFileList, and, when peak picking is on, processes each file in turn
 * through HdxRunFiles with settings read once from the panel. Progress goes to BATCH_HD's message
 * and counter, and in silent mode also to the QUIETHD panel that beginSilent loads and endSilent
 * discards. After the loop the RESULTS panel loaded at the start is shown, and an optional
 * auto-save writes the report through SaveBatchHD, which combines the results rows with the first
 * target. Stopping goes through HdStopRequested, which the loop polls after each file.
 */
#include "analysis/gui/batch/hd_batch_run.h"

#include "analysis/batch/hdx_file_step.h"
#include "analysis/batch/hdx_file_tree.h"
#include "analysis/batch/hdx_report.h"
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/panels/hd/batch_hd.h"
#include "analysis/panels/hd/lookup.h"
#include "analysis/panels/hd/results.h"
#include "analysis/panels/hd_panels.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>

namespace {

constexpr const char* kHdxRunTitle = "HDX Batch File Processing";

void setMessage(int panel, const std::string& text) {
    ui::setCtrlVal(panel, BATCH_HD_MESSAGE, text);
}

// Rebuilds the whole message each time with a newline before the new text, so whatever setMessage
// last wrote stays above it.
void appendMessage(int panel, const std::string& text) {
    setMessage(panel, ui::ctrlString(panel, BATCH_HD_MESSAGE) + "\n" + text);
}

// The first target of the report: LOOKUP entry `index` with table lookup on, else the single
// target. False when the lookup list has no such entry.
bool firstTarget(int index, HdxTarget& t) {
    const int p = HdBatchPanelHandle;
    if (ui::ctrlInt(p, BATCH_HD_SCANTABLE) != 0) {
        ui::Value v = std::string();
        // The index is checked against the list count before its value is read. A read error, a
        // non-string value or a line that ParseHdxTargetLine rejects also gives false.
        if (index < 0 || index >= ListItemCount(HdLookupPanelHandle, LOOKUP_LIST) ||
            ui::getValueFromIndex(HdLookupPanelHandle, LOOKUP_LIST, index, v) != 0)
            return false;
        const std::string* line = std::get_if<std::string>(&v);
        return line && ParseHdxTargetLine(*line, t);
    }
    // Without table lookup any index is accepted and the target comes straight from the five
    // single-target controls; the target's other fields are left untouched.
    t.minMz = ui::ctrlDouble(p, BATCH_HD_MIN_MZ);
    t.maxMz = ui::ctrlDouble(p, BATCH_HD_MAX_MZ);
    t.minCharge = ui::ctrlInt(p, BATCH_HD_MINCHARGE);
    t.maxCharge = ui::ctrlInt(p, BATCH_HD_MAXCHARGE);
    t.tolerance = ui::ctrlDouble(p, BATCH_HD_TOL);
    return true;
}

// The processing settings of the panel, copied into the program's settings as the batch runs
// do, and its peak-search settings, handed to the per-file step only: like the batch run, the
// HDX run leaves the Peak Search Options of the interactive search as the user set them.
HdxStepSettings stepSettings(int p, int kind) {
    processingSettings.BaselineSetting = ui::ctrlInt(p, BATCH_HD_BASELINE);
    processingSettings.TruncationCount = ui::ctrlInt(p, BATCH_HD_TRUNCATE);
    processingSettings.ZeroFillCount = ui::ctrlInt(p, BATCH_HD_ZEROFILL);
    processingSettings.ApodizationSetting = ui::ctrlInt(p, BATCH_HD_APODIZE);
    HdxStepSettings s;
    // Starts from the interactive PeakSearch, so fields the panel does not set keep their
    // interactive values; only s.search is changed after this.
    s.search = PeakSearch;
    s.search.SearchLowMz = ui::ctrlDouble(p, BATCH_HD_FPSTART);
    s.search.SearchHighMz = ui::ctrlDouble(p, BATCH_HD_FPEND);
    s.search.MinPeakWidth = ui::ctrlDouble(p, BATCH_HD_FPMINWIDTH);
    s.search.PeakThreshold = static_cast<float>(ui::ctrlDouble(p, BATCH_HD_FPTHRESD));
    s.search.NoiseThreshold = static_cast<float>(ui::ctrlDouble(p, BATCH_HD_FPNOISETHRESD));
    s.search.RelativeThresholdFlag = ui::ctrlInt(p, BATCH_HD_FPRELATIVE);
    s.sourceKind = kind;
    // Always true, since RunBatchHD returns before calling stepSettings when picking is off.
    s.pick = true;
    s.recalibrate = ui::ctrlInt(p, BATCH_HD_RECAL) != 0;
    // A and B are read only when recalibrating; otherwise they keep HdxStepSettings' own initial
    // values.
    if (s.recalibrate) {
        s.a = ui::ctrlDouble(p, BATCH_HD_A);
        s.b = ui::ctrlDouble(p, BATCH_HD_B);
    }
    s.search.SnModeFlag = 0; // the batch picks by threshold
    s.scale = ui::ctrlDouble(p, BATCH_HD_SCALE);
    s.mzDecimals = 5;
    return s;
}

// Hides BATCH_HD and the main panel, when there is one, and loads QUIETHD with total and remaining
// both set to the file count. The progress maximum is at least 1, though RunBatchHD returns before
// this point when there are no files.
void beginSilent(int p, int fileCount) {
    ui::hidePanel(p);
    if (ui::mainPanel() > 0)
        ui::hidePanel(ui::mainPanel());
    HdQuietPanelHandle = ui::loadPanel(0, kHdUir, QUIETHD);
    ui::setCtrlVal(HdQuietPanelHandle, QUIETHD_TOTAL, fileCount);
    ui::setCtrlVal(HdQuietPanelHandle, QUIETHD_LEFT, fileCount);
    ui::setCtrlAttr(HdQuietPanelHandle, QUIETHD_PROGRESS, ui::Attr::Max,
                    static_cast<double>(std::max(fileCount, 1)));
    ui::displayPanel(HdQuietPanelHandle);
    // The loop writes to QUIETHD only while this flag is set, so it is raised only after the panel
    // exists.
    HdSilentFlag = 1;
}

// Discards QUIETHD only while it is valid and then resets the handle and flag. It can therefore
// run twice: once from QuietHDBatchCallback during the loop and again when the run finishes.
void endSilent() {
    if (ui::isValidPanel(HdQuietPanelHandle))
        ui::discardPanel(HdQuietPanelHandle);
    HdQuietPanelHandle = -1;
    HdSilentFlag = 0;
    if (ui::mainPanel() > 0)
        ui::displayPanel(ui::mainPanel());
}

} // namespace

int StartBatchHD(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        RunBatchHD(panel);
    return 0;
}

// Returns -1 at once, touching nothing, while ui::isBusy is true.
int RunBatchHD(int p) {
    if (ui::isBusy())
        return -1;
    setMessage(p, "\nProcessing Started. Creating File List.");
    const bool autosave = ui::ctrlInt(p, BATCH_HD_AUTOSAVE) != 0;
    const bool table = ui::ctrlInt(p, BATCH_HD_SCANTABLE) != 0;
    const int targets = ListItemCount(HdLookupPanelHandle, LOOKUP_LIST);
    if (table && targets == 0) {
        // Nothing would say which target the report is about.
        ui::messagePopup("File Processing error",
                         "The target list is empty. Add targets to the lookup table or switch Enable Table "
                         "Lookup off.");
        return -1;
    }
    // The old RESULTS panel is replaced before the directory is checked, so a run refused below
    // still leaves a new results panel loaded but not shown.
    if (ui::isValidPanel(HdResultsPanelHandle))
        ui::discardPanel(HdResultsPanelHandle);
    HdResultsPanelHandle = ui::loadPanel(0, kHdUir, RESULTS);

    const std::string top = ui::ctrlString(p, BATCH_HD_TOPDIR);
    // The count is recomputed from the current text instead of being read from BATCH_HD_NUMDIRS,
    // and then written back for display.
    const int dirs = getNumDir(top);
    ui::setCtrlVal(p, BATCH_HD_NUMDIRS, dirs);
    if (dirs <= 0) {
        ui::messagePopup("Invalid Directory Chosen",
                         "The Current directory has no subdirectories.\n Please pick a new directory.");
        return -1;
    }
    const bool quarn = ui::ctrlInt(p, BATCH_HD_QUARN) != 0;
    const bool xcal = ui::ctrlInt(p, BATCH_HD_XCAL) != 0;
    const bool pick = ui::ctrlInt(p, BATCH_HD_PICK) != 0;
    if (!quarn && !xcal) {
        ui::messagePopup("File Processing error",
                         "Choose the kind of data files: QUARN / Vantorix or Xcalibur.");
        return -1;
    }
    HdxFileFilter filter;
    filter.pattern = quarn ? "*.Z" : pick ? "*.RAW" : "*_RAW_????.pks";
    filter.selected = ui::ctrlInt(p, BATCH_HD_SELECTED) != 0;
    filter.first = ui::ctrlInt(p, BATCH_HD_FIRST);
    filter.last = ui::ctrlInt(p, BATCH_HD_LAST);
    // The source kind handed to the per-file step: 0 for QUARN, 4 for Xcalibur.
    const int kind = quarn ? 0 : 4;

    HdxFileList list = BuildFileList(top, filter);
    if (!list.withoutScan.empty()) {
        // Such files are neither counted nor listed.
        ui::messagePopup("Wrong File Type.", "Could not find scan number.");
    }
    setMessage(p, "\nSorting File List.");
    SortFileList(list.files);
    // HdFileList keeps this run's sorted list after the run; the loop itself reads its paths
    // through `run`, which is built from it.
    HdFileList = list.files;
    const int fileCount = static_cast<int>(HdFileList.size());
    if (fileCount == 0) {
        ui::messagePopup(kHdxRunTitle, "No files matching \"" + filter.pattern +
                                           "\" were found two folder levels below " + top + ".");
        return -1;
    }
    ui::setCtrlAttr(p, BATCH_HD_FINISHED, ui::Attr::Max, static_cast<double>(std::max(fileCount, 1)));
    ui::setCtrlVal(p, BATCH_HD_FINISHED, 0);
    // Without peak picking the run ends here with the count only: no step runs, no auto-save
    // happens and the RESULTS panel stays hidden.
    if (!pick) {
        appendMessage(p, std::to_string(fileCount) + " files listed.");
        return 0;
    }
    setMessage(p, "Peak Picking Started.");
    // Read once before the loop, so edits to BATCH_HD during the run do not change the settings
    // for files still to come.
    const HdxStepSettings settings = stepSettings(p, kind);

    const HdxRunFiles run(HdFileList);
    // The guard is a local, so it lasts until RunBatchHD returns, and the auto-save and the final
    // popup run under it as well.
    ui::BusyGuard busy;
    busy.allowStop(p, BATCH_HD_STOP);
    const bool silent = ui::ctrlInt(p, BATCH_HD_SILENT) != 0;
    if (silent) {
        beginSilent(p, fileCount);
        busy.allowStop(HdQuietPanelHandle, QUIETHD_CANCEL);
    }
    // Cleared just before the loop, so a Stop pressed before the run started is ignored.
    HdStopRequested = 0;
    std::vector<std::string> skipped;
    int passed = 0;
    {
        ui::WaitCursor wait;
        for (int i = 0; i < fileCount; ++i) {
            // Events are processed before and after each file. This is what lets Stop, Cancel and
            // QuietHDBatchCallback run at all during the loop.
            ui::processSystemEvents();
            const std::string& path = run.path(static_cast<std::size_t>(i));
            ui::setCtrlVal(p, BATCH_HD_FILENAME, path);
            setMessage(p, "Get Data ... ...");
            const HdxStepResult r = run.process(static_cast<std::size_t>(i), settings);
            // A nonzero status counts the file as skipped and keeps the step's message. A zero
            // status counts as passed even when no peak list was written.
            if (r.status != 0) {
                skipped.push_back(r.message);
                appendMessage(p, "Skipped: " + r.message);
            } else {
                ++passed;
                appendMessage(p, r.peakListPath.empty()
                                     ? "No peak list for " + path
                                     : std::to_string(r.peaks) + " peaks: " + r.peakListPath);
            }
            // Tests the flag rather than `silent`, because QuietHDBatchCallback may have ended
            // silent mode during the run, after which QUIETHD no longer exists.
            if (HdSilentFlag) {
                ui::setCtrlVal(HdQuietPanelHandle, QUIETHD_PASSED, passed);
                ui::setCtrlVal(HdQuietPanelHandle, QUIETHD_FAILED, static_cast<int>(skipped.size()));
                ui::setCtrlVal(HdQuietPanelHandle, QUIETHD_PROGRESS, i + 1);
                // Remaining is fileCount - i - 1: after the third of ten files (i = 2) it shows 7.
                ui::setCtrlVal(HdQuietPanelHandle, QUIETHD_LEFT, fileCount - i - 1);
            }
            ui::setCtrlVal(p, BATCH_HD_FINISHED, i + 1);
            ui::processSystemEvents();
            // The flag is cleared before asking, so answering no goes on with the next file and a
            // later press asks again.
            if (HdStopRequested) {
                HdStopRequested = 0;
                if (ui::confirmPopup("", "Are you sure you want to stop the process?"))
                    break;
            }
        }
    }
    if (silent)
        endSilent();
    appendMessage(p, "\nResults being calculated.");

    // Passes pathGiven true and target index 0, so with table lookup on the report uses the first
    // LOOKUP entry. A failed save shows its own popup, and the run still goes on to the results.
    if (autosave)
        SaveBatchHD(ui::ctrlString(p, BATCH_HD_SAVEFILE), true, 0);
    // The run is over, so the results panel's Stop is dimmed and Close and Save are enabled.
    ui::setCtrlAttr(HdResultsPanelHandle, RESULTS_STOP, ui::Attr::Dimmed, 1);
    ui::setCtrlAttr(HdResultsPanelHandle, RESULTS_CLOSE, ui::Attr::Dimmed, 0);
    ui::setCtrlAttr(HdResultsPanelHandle, RESULTS_SAVE, ui::Attr::Dimmed, 0);
    ui::hidePanel(p);
    // The results panel is where the report is saved from.
    ui::displayPanel(HdResultsPanelHandle);
    // The results panel shows no rows of its own: say what the run did make.
    std::string text = std::to_string(passed) + " of " + std::to_string(fileCount) +
                       " files were processed; their peak lists (\".pks\") are beside the data files.";
    if (ListItemCount(HdResultsPanelHandle, RESULTS_NAME) == 0)
        text += "\nNo exchange figures were computed: the Results panel has no rows.";
    if (!skipped.empty()) {
        text += "\n" + std::to_string(skipped.size()) + " files were skipped:";
        // Lists at most the first 20 skip messages and adds "..." when there are more: with 25
        // skipped, messages 0 to 19 appear.
        for (std::size_t k = 0; k < skipped.size() && k < 20; ++k)
            text += "\n" + skipped[k];
        if (skipped.size() > 20)
            text += "\n...";
    }
    ui::messagePopup(kHdxRunTitle, text);
    return 0;
}

// The dialog runs only when no path is given; with pathGiven the string is passed on as it is.
int SaveBatchHD(const std::string& given, bool pathGiven, int targetIndex) {
    std::string path = given;
    if (!pathGiven) {
        ui::FileRequest request;
        request.title = "Pick File to Save Results In";
        request.defaultFileSpec = "*.csv";
        request.fileTypeList = "*.csv";
        request.buttonLabel = ui::BUTTON_SAVE;
        if (ui::fileSelectPopup(request, path) == ui::FILE_CANCELLED || path.empty())
            return -1;
    }
    HdxTarget first;
    // The target is checked before any row is read, so a bad index fails before the file is
    // touched.
    if (!firstTarget(targetIndex, first)) {
        ui::messagePopup("File Processing error", "The target list has no target to report.");
        return -1;
    }
    std::vector<HdxResultRow> rows;
    // Without a valid results panel the report is written with no rows.
    const int r = HdResultsPanelHandle;
    if (ui::isValidPanel(r)) {
        const int n = ListItemCount(r, RESULTS_NAME);
        for (int i = 0; i < n; ++i) {
            HdxResultRow row;
            // Each row takes the label at index i from ten consecutive controls starting at
            // RESULTS_NAME, so these ten controls must keep consecutive IDs in this order.
            for (int c = 0; c < 10; ++c)
                ui::getLabelFromIndex(r, RESULTS_NAME + c, i, row[c]);
            rows.push_back(row);
        }
    }
    std::string message;
    // On failure SaveHdxReportFile's own message is shown to the user as it is.
    if (SaveHdxReportFile(path, first, rows, message) != 0) {
        ui::messagePopup("File Processing error", message);
        return -1;
    }
    return 0;
}

// Ends silent mode and brings BATCH_HD back. A run still in its loop keeps going and reports only
// to BATCH_HD, because HdSilentFlag is now 0.
int QuietHDBatchCallback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    endSilent();
    ui::displayPanel(HdBatchPanelHandle);
    return 0;
}

int ResultsCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Stop on the results panel only re-enables Save and Close.
    if (control == RESULTS_STOP) {
        ui::setCtrlAttr(panel, RESULTS_SAVE, ui::Attr::Dimmed, 0);
        ui::setCtrlAttr(panel, RESULTS_CLOSE, ui::Attr::Dimmed, 0);
    } else if (control == RESULTS_SAVE) {
        SaveBatchHD("", false, 0);
    } else if (control == RESULTS_CLOSE) {
        // Resetting the handle after the discard lets RunBatchHD and SaveBatchHD see that no
        // results panel is loaded; ResultsPanelCallback does the same when the window closes.
        ui::discardPanel(panel);
        HdResultsPanelHandle = -1;
    }
    return 0;
}

int ResultsPanelCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        ui::discardPanel(panel);
        HdResultsPanelHandle = -1;
    }
    return 0;
}
