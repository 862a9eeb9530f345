/*
 * Describes the "Batch HD File Processing" panel of hd.uir as data and hands its builder to a
 * registrar object. Four local helpers preset the control kinds the panel repeats: text fields,
 * doubles, bounded integers and check boxes. buildBatchHdPanel then pushes controls row by row,
 * from the directory and file-type choices through one m/z and charge window, transform and
 * peak-search settings, to the run buttons and progress indicators. What each control does comes
 * from the callback it names; this file sets only ids, positions, ranges and starting values.
 */
#include "analysis/panels/hd/batch_hd.h"

#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/batch/hd_batch_run.h"
#include "analysis/panels/hd_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

using ui::CtrlKind;

// Text helper: sets a String value type and an empty starting string, so the control reads as text
// before anything is typed. The kind argument lets the same helper make both entry fields and text
// boxes.
ui::ControlDef text(int id, const char* name, const char* label, CtrlKind kind, int top, int left,
                    int width) {
    ui::ControlDef c = ui::makeControl(id, name, kind, label, top, left);
    c.type = ui::ValueType::String;
    c.value = std::string();
    c.width = width;
    return c;
}

// Double numeric at the common width of 110. Precision is its shown decimal places, and dimmed
// lets a field start disabled.
ui::ControlDef dbl(int id, const char* name, const char* label, double v, int precision, int top, int left,
                   bool dimmed = false) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, v, precision, top, left);
    c.width = 110;
    c.dimmed = dimmed;
    return c;
}

// Integer numeric at width 110, with min and max as its allowed range.
ui::ControlDef num(int id, const char* name, const char* label, int v, int min, int max, int top, int left,
                   bool dimmed = false) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, v, min, max, top, left);
    c.width = 110;
    c.dimmed = dimmed;
    return c;
}

// Check box whose starting state is value: 0 (unchecked) unless 1 is passed.
ui::ControlDef check(int id, const char* name, const char* label, int top, int left, ui::CtrlCallback cb,
                     int value = 0) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left, cb);
    c.value = value;
    return c;
}

ui::PanelDef buildBatchHdPanel() {
    ui::PanelDef p = ui::makePanel(BATCH_HD, "BATCH_HD", "Batch HD File Processing", 860, 700);
    auto& c = p.controls;
    // The tree and the files taken from it.
    c.push_back(text(BATCH_HD_TOPDIR, "BATCH_HD_TOPDIR", "HD Directory", CtrlKind::String, 25, 15, 520));
    c.push_back(
        ui::makeButton(BATCH_HD_LOAD, "BATCH_HD_LOAD", "Load HD Directory", 22, 560, LoadDirCallback));
    // The subfolder count is an indicator, narrowed to 80 so it fits at left 740, right of the
    // load button at left 560.
    ui::ControlDef dirs = num(BATCH_HD_NUMDIRS, "BATCH_HD_NUMDIRS", "Subfolders", 0, 0, 1000000, 22, 740);
    dirs.indicator = true;
    dirs.width = 80;
    c.push_back(dirs);
    // QUARN / Vantorix starts checked and Xcalibur unchecked. Both share Filetype_Callback, so
    // that callback tells them apart by control id.
    c.push_back(
        check(BATCH_HD_QUARN, "BATCH_HD_QUARN", "QUARN / Vantorix Files", 65, 15, Filetype_Callback, 1));
    c.push_back(check(BATCH_HD_XCAL, "BATCH_HD_XCAL", "Xcalibur Files", 90, 15, Filetype_Callback));
    c.push_back(check(BATCH_HD_PICK, "BATCH_HD_PICK", "Peak Picking", 115, 15, PickHdCallback, 1));
    c.push_back(
        check(BATCH_HD_SELECTED, "BATCH_HD_SELECTED", "Selected Scans only", 65, 220, SelectedCallback));
    // The scan range starts dimmed, matching "Selected Scans only" starting unchecked. Its
    // defaults are scans 1 to 12, each allowed from 0 to 1000000.
    c.push_back(num(BATCH_HD_FIRST, "BATCH_HD_FIRST", "minimum scan", 1, 0, 1000000, 105, 220, true));
    c.push_back(num(BATCH_HD_LAST, "BATCH_HD_LAST", "maximum scan", 12, 0, 1000000, 105, 350, true));
    c.push_back(
        check(BATCH_HD_SCANTABLE, "BATCH_HD_SCANTABLE", "Enable Table Lookup", 65, 500, SelectedCallback));
    // The single target.
    c.push_back(dbl(BATCH_HD_MIN_MZ, "BATCH_HD_MIN_MZ", "minimum m/z", 400, 4, 160, 15));
    c.push_back(dbl(BATCH_HD_MAX_MZ, "BATCH_HD_MAX_MZ", "maximum m/z", 410, 4, 160, 165));
    c.push_back(num(BATCH_HD_MINCHARGE, "BATCH_HD_MINCHARGE", "minimum charge", 1, 1, 1000, 160, 315));
    c.push_back(num(BATCH_HD_MAXCHARGE, "BATCH_HD_MAXCHARGE", "maximum charge", 1, 1, 1000, 160, 465));
    c.push_back(dbl(BATCH_HD_TOL, "BATCH_HD_TOL", "Mass Error (%)", 0.5, 2, 160, 615));
    // Processing.
    c.push_back(check(BATCH_HD_BASELINE, "BATCH_HD_BASELINE", "Baseline Correct", 215, 15, nullptr, 1));
    c.push_back(num(BATCH_HD_TRUNCATE, "BATCH_HD_TRUNCATE", "Truncations", 0, 0, 10, 270, 15));
    c.push_back(num(BATCH_HD_ZEROFILL, "BATCH_HD_ZEROFILL", "Zerofills", 1, 0, 4, 270, 165));
    ui::ControlDef apod =
        ui::makeControl(BATCH_HD_APODIZE, "BATCH_HD_APODIZE", CtrlKind::Ring, "Apodization", 270, 315);
    // Item values run 0 to 3 in list order, so value 3 makes Hanning the starting choice.
    apod.items = {{"None", 0}, {"Quarter Sine", 1}, {"Hamming", 2}, {"Hanning", 3}};
    apod.value = 3;
    apod.width = 130;
    c.push_back(apod);
    // Peak search.
    c.push_back(dbl(BATCH_HD_FPSTART, "BATCH_HD_FPSTART", "Start search from m/z:", 200, 4, 330, 15));
    c.push_back(dbl(BATCH_HD_FPEND, "BATCH_HD_FPEND", "End  search at m/z:", 2000, 4, 330, 165));
    c.push_back(dbl(BATCH_HD_FPMINWIDTH, "BATCH_HD_FPMINWIDTH", "Minimum Peak Width", 3, 1, 330, 315));
    c.push_back(dbl(BATCH_HD_FPTHRESD, "BATCH_HD_FPTHRESD", "Threshold (%):", 5, 1, 330, 465));
    c.push_back(
        dbl(BATCH_HD_FPNOISETHRESD, "BATCH_HD_FPNOISETHRESD", "Noise Threshold (%):", 1, 1, 330, 615));
    // A binary switch between Absolute (0) and Relative (1), starting at Relative.
    ui::ControlDef rel =
        ui::makeControl(BATCH_HD_FPRELATIVE, "BATCH_HD_FPRELATIVE", CtrlKind::BinarySwitch, "", 330, 740);
    rel.items = {{"Absolute", 0}, {"Relative", 1}};
    rel.value = 1;
    rel.callback = HdRelativeCallback;
    c.push_back(rel);
    c.push_back(dbl(BATCH_HD_SCALE, "BATCH_HD_SCALE", "Scale Factor", 1, 4, 390, 15));
    c.push_back(check(BATCH_HD_THRASH, "BATCH_HD_THRASH", "THRASH Data", 395, 165, nullptr));
    c.push_back(check(BATCH_HD_RECAL, "BATCH_HD_RECAL", "Recalibrate", 395, 315, RecalibrateCallback));
    // Recalibration constants A and B start dimmed, with 6 decimals, beside the unchecked
    // Recalibrate box.
    c.push_back(dbl(BATCH_HD_A, "BATCH_HD_A", "A", 0, 6, 390, 465, true));
    c.push_back(dbl(BATCH_HD_B, "BATCH_HD_B", "B", 0, 6, 390, 615, true));
    // Run.
    c.push_back(check(BATCH_HD_SILENT, "BATCH_HD_SILENT", "Silent", 450, 15, nullptr));
    c.push_back(
        check(BATCH_HD_AUTOSAVE, "BATCH_HD_AUTOSAVE", "Auto Save Result", 450, 165, AutoSaveCallback));
    // The save file name starts dimmed, as Auto Save Result starts unchecked.
    ui::ControlDef save =
        text(BATCH_HD_SAVEFILE, "BATCH_HD_SAVEFILE", "Save Filename", CtrlKind::String, 450, 315, 420);
    save.dimmed = true;
    c.push_back(save);
    // Process, Stop and Cancel step 110 apart, at lefts 15, 125 and 235.
    c.push_back(ui::makeButton(BATCH_HD_OK, "BATCH_HD_OK", "__Process", 495, 15, StartBatchHD));
    c.push_back(ui::makeButton(BATCH_HD_STOP, "BATCH_HD_STOP", "__Stop", 495, 125, HdStopCallback));
    c.push_back(ui::makeButton(BATCH_HD_CANCEL, "BATCH_HD_CANCEL", "__Cancel", 495, 235, CancelBatchHD));
    // The progress controls carry the batch panel's names for them.
    ui::ControlDef file =
        text(BATCH_HD_FILENAME, "BATCH_HD_FILENAME", "File Name", CtrlKind::String, 545, 15, 830);
    file.indicator = true;
    c.push_back(file);
    ui::ControlDef msg =
        text(BATCH_HD_MESSAGE, "BATCH_HD_MESSAGE", "Status", CtrlKind::TextBox, 595, 15, 640);
    msg.height = 90;
    msg.indicator = true;
    c.push_back(msg);
    // The Files Finished slide runs 0 to 100 and starts at 0. As an indicator it only displays.
    ui::ControlDef done =
        ui::makeControl(BATCH_HD_FINISHED, "BATCH_HD_FINISHED", CtrlKind::Slide, "Files Finished", 605, 670);
    done.value = 0;
    done.min = 0;
    done.max = 100;
    done.indicator = true;
    done.width = 170;
    c.push_back(done);
    return p;
}

// A namespace-scope object, so it is constructed during static initialization with the resource
// name and the builder.
ui::PanelRegistrar reg(kHdUir, &buildBatchHdPanel);

} // namespace
