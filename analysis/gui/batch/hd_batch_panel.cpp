/*
 * Holds the panel handles and run state that the HDX batch code shares, and answers BATCH_HD's
 * controls by dimming, switching and filling them. Each callback acts only on a commit event and
 * returns 0. The directory button fills in the top directory and its subdirectory count. The two
 * file-kind switches work as a pair, so the committed one goes on and the other off. The
 * peak-picking switch flips a whole block of controls, keyed on whether BATCH_HD_BASELINE is
 * dimmed now. Turning table lookup on swaps BATCH_HD for LOOKUP, and Stop only raises
 * HdStopRequested, which the run reads and clears after each file.
 */
#include "analysis/gui/batch/hd_batch_panel.h"

#include "analysis/batch/hdx_file_tree.h"
#include "analysis/panels/hd/batch_hd.h"
#include "analysis/panels/hd/lookup.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

// Each handle is -1 while its panel is not loaded, and the code checks it with ui::isValidPanel
// before use in several places.
int HdBatchPanelHandle = -1;
int HdLookupPanelHandle = -1;
int HdLookupTempPanelHandle = -1;
int HdAddLookupPanelHandle = -1;
int HdQuietPanelHandle = -1;
int HdResultsPanelHandle = -1;
int HdSilentFlag = 0;
int HdStopRequested = 0;
// RunBatchHD overwrites this with its sorted list on each run that gets past the directory and
// file-kind checks.
std::vector<std::string> HdFileList;

namespace {

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

// The attribute is read into a value seeded with int 0, so it must come back as an int for
// std::get<int>; any nonzero value counts as dimmed.
bool isDimmed(int panel, int control) {
    ui::Value v = 0;
    ui::getCtrlAttr(panel, control, ui::Attr::Dimmed, v);
    return std::get<int>(v) != 0;
}

} // namespace

void BatchHDCallback() {
    if (ui::isValidPanel(HdBatchPanelHandle))
        ui::displayPanel(HdBatchPanelHandle);
}

// The dialog opens at the current top directory. On any return but 1, the control keeps its old
// text and count. Otherwise the chosen directory and getNumDir's count for it are written back;
// RunBatchHD recomputes that count and refuses to run unless it is above zero.
int LoadDirCallback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string dir;
    ui::getCtrlString(panel, BATCH_HD_TOPDIR, dir);
    if (ui::directorySelectPopup("Select Directory", dir, dir) != 1)
        return 0;
    ui::setCtrlVal(panel, BATCH_HD_TOPDIR, dir);
    ui::setCtrlVal(panel, BATCH_HD_NUMDIRS, getNumDir(dir));
    return 0;
}

int Filetype_Callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::setCtrlVal(panel, control, 1);
    // Makes the two kinds exclusive: committing QUARN sets QUARN to 1 and XCAL to 0, and
    // committing XCAL does the reverse. Re-committing a switch that is already on keeps it on, so
    // one kind stays chosen.
    ui::setCtrlVal(panel, control == BATCH_HD_QUARN ? BATCH_HD_XCAL : BATCH_HD_QUARN, 0);
    return 0;
}

void togglePeakPickingCtrl(int panel) {
    // BATCH_HD_BASELINE stands for the whole group: if it is dimmed now, every listed control is
    // undimmed, otherwise all are dimmed, so the members move together.
    const bool dimNow = !isDimmed(panel, BATCH_HD_BASELINE);
    for (int c : {BATCH_HD_BASELINE, BATCH_HD_TRUNCATE, BATCH_HD_ZEROFILL, BATCH_HD_APODIZE, BATCH_HD_SCALE,
                  BATCH_HD_THRASH, BATCH_HD_FPSTART, BATCH_HD_SILENT, BATCH_HD_FPEND, BATCH_HD_FPMINWIDTH,
                  BATCH_HD_FPTHRESD, BATCH_HD_FPNOISETHRESD, BATCH_HD_FPRELATIVE, BATCH_HD_RECAL,
                  BATCH_HD_QUARN, BATCH_HD_XCAL})
        dim(panel, c, dimNow);
    // In both directions Recalibrate goes off and its coefficients A and B are dimmed;
    // RecalibrateCallback undims them only when Recalibrate is switched on again.
    ui::setCtrlVal(panel, BATCH_HD_RECAL, 0);
    dim(panel, BATCH_HD_A, true);
    dim(panel, BATCH_HD_B, true);
}

int PickHdCallback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        togglePeakPickingCtrl(panel);
    return 0;
}

void toggleScanMassCtrl(int panel, bool dimmed) {
    for (int c : {BATCH_HD_MIN_MZ, BATCH_HD_MAX_MZ, BATCH_HD_MINCHARGE, BATCH_HD_MAXCHARGE, BATCH_HD_TOL})
        dim(panel, c, dimmed);
}

int SelectedCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The committed control is either BATCH_HD_SCANTABLE or, in the else branch, the scan-range
    // switch; its new value decides what gets dimmed.
    const bool on = ui::ctrlInt(panel, control) != 0;
    if (control == BATCH_HD_SCANTABLE) {
        // Turning table lookup on hides BATCH_HD and shows LOOKUP. Turning it off empties LOOKUP's
        // list, so later runs see no targets until targets are added again.
        if (on) {
            ui::hidePanel(panel);
            ui::displayPanel(HdLookupPanelHandle);
        } else {
            ui::clearListCtrl(HdLookupPanelHandle, LOOKUP_LIST);
        }
        // While table lookup is on, the five single-target controls are dimmed, because
        // firstTarget in the run then takes the target from LOOKUP instead.
        toggleScanMassCtrl(panel, on);
    } else {
        // The scan range is editable exactly while the switch is on.
        dim(panel, BATCH_HD_FIRST, !on);
        dim(panel, BATCH_HD_LAST, !on);
    }
    return 0;
}

int RecalibrateCallback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const bool on = ui::ctrlInt(panel, BATCH_HD_RECAL) != 0;
    dim(panel, BATCH_HD_A, !on);
    dim(panel, BATCH_HD_B, !on);
    return 0;
}

int AutoSaveCallback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // A file is asked for only when auto-save is switched on. A cancelled dialog or an empty path
    // turns the switch back off and clears the name, so this callback never leaves auto-save on
    // without a name.
    if (ui::ctrlInt(panel, BATCH_HD_AUTOSAVE) != 0) {
        ui::FileRequest request;
        request.title = "Pick File to Save Results";
        request.defaultFileSpec = "*.csv";
        request.fileTypeList = "*.csv";
        request.buttonLabel = ui::BUTTON_SAVE;
        std::string path;
        if (ui::fileSelectPopup(request, path) != ui::FILE_CANCELLED && !path.empty()) {
            ui::setCtrlVal(panel, BATCH_HD_SAVEFILE, path);
        } else {
            ui::setCtrlVal(panel, BATCH_HD_SAVEFILE, std::string());
            ui::setCtrlVal(panel, BATCH_HD_AUTOSAVE, 0);
        }
    }
    // Runs in both directions, so the name field is editable exactly while auto-save is on.
    dim(panel, BATCH_HD_SAVEFILE, ui::ctrlInt(panel, BATCH_HD_AUTOSAVE) == 0);
    return 0;
}

int CancelBatchHD(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hidePanel(panel);
    return 0;
}

int HdRelativeCallback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Percentages need one decimal, absolute abundances six.
    const int precision = ui::ctrlInt(panel, BATCH_HD_FPRELATIVE) != 0 ? 1 : 6;
    ui::setCtrlAttr(panel, BATCH_HD_FPTHRESD, ui::Attr::Precision, precision);
    ui::setCtrlAttr(panel, BATCH_HD_FPNOISETHRESD, ui::Attr::Precision, precision);
    return 0;
}

// Only sets the flag. RunBatchHD checks it after finishing the current file, clears it and asks
// for confirmation, so a press in the middle of a file takes effect once that file is done.
int HdStopCallback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        HdStopRequested = 1;
    return 0;
}
