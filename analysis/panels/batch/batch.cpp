/*
 * Builds the BATCH panel's definition and registers it under kBatchUir. Small helpers give the
 * common shapes: m/z numerics with four decimals, hidden range tables with their row counts, check
 * boxes with a start value, empty indicator strings, 0-to-1 progress bars and bottom buttons on
 * one row at top 672. The builder lays the panel out in bands from the top down: processing
 * settings, peak search, notch tables and summary switches, progress, and then the buttons that
 * start, stop and cancel a run through the batch callbacks.
 */
#include "analysis/panels/batch/batch.h"

#include "analysis/gui/batch/batch_callbacks.h"
#include "analysis/gui/batch/batch_peak_callbacks.h"
#include "analysis/gui/batch/stop_batch.h"
#include "analysis/panels/batch_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::ControlDef mz(int id, const char* name, const char* label, double value, int top, int left) {
    return ui::makeDoubleNumeric(id, name, label, value, 4, top, left);
}

// Both tables share position 90,430 and start hidden. Their two columns hold the start and end m/z
// of each range as doubles with four decimals.
ui::ControlDef rangeTable(int id, const char* name, const char* label, ui::CtrlCallback cb) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Table, label, 90, 430);
    c.callback = cb;
    c.columns = {{"Start m/z", ui::ValueType::Double, 100, 4}, {"End m/z", ui::ValueType::Double, 100, 4}};
    c.width = 220;
    c.height = 300;
    c.visible = false;
    return c;
}

// The row counts run from 0 to 100 and start at 0, hidden at 50,430, and both report to
// NotchNumBatch_callback.
ui::ControlDef rowCount(int id, const char* name, const char* label) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, 0, 100, 50, 430);
    c.callback = NotchNumBatch_callback;
    c.visible = false;
    return c;
}

ui::ControlDef check(int id, const char* name, const char* label, int value, int top, int left,
                     ui::CtrlCallback cb = nullptr) {
    ui::ControlDef c = ui::makeCheckBox(id, name, label, top, left, cb);
    c.value = value;
    return c;
}

// Indicator strings start empty and always sit at left 15; only their top and width vary.
ui::ControlDef text(int id, const char* name, const char* label, int top, int width) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, label, top, 15);
    c.type = ui::ValueType::String;
    c.value = std::string();
    c.indicator = true;
    c.width = width;
    return c;
}

ui::ControlDef slide(int id, const char* name, const char* label, int top, int left, int width) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::ProgressBar, label, top, left);
    c.min = 0;
    c.max = 1;
    c.value = 0;
    c.indicator = true;
    c.width = width;
    return c;
}

ui::ControlDef button(int id, const char* name, const char* label, int left, ui::CtrlCallback cb) {
    return ui::makeButton(id, name, label, 672, left, cb);
}

// Takes the definition by value and returns the changed copy, so it can wrap a maker call inline.
ui::ControlDef sized(ui::ControlDef c, int width) {
    c.width = width;
    return c;
}

// Three columns of numerics, each 120 pixels wide under its label.
constexpr int kColumn[3] = {15, 156, 285};
constexpr int kNumericWidth = 120;

ui::PanelDef buildBatchPanel() {
    ui::PanelDef p = ui::makePanel(BATCH, "BATCH", "Batch File Processing", 420, 710);
    // Processing.
    p.controls.push_back(
        sized(ui::makeIntNumeric(BATCH_TRUNCATE, "BATCH_TRUNCATE", "Truncations", 0, 0, 10, 25, 15), 70));
    p.controls.push_back(
        sized(ui::makeIntNumeric(BATCH_ZEROFILL, "BATCH_ZEROFILL", "Zerofills", 1, 0, 10, 25, 100), 70));
    ui::ControlDef apodize =
        ui::makeControl(BATCH_APODIZE, "BATCH_APODIZE", ui::CtrlKind::Ring, "Apodization", 25, 185);
    // v counts up from 0, so each item's value is its index, from "None" at 0 to "Half Hamming" at
    // 5; the start value 3 selects "Hanning".
    int v = 0;
    for (const char* item : {"None", "Quarter Sine", "Hamming", "Hanning", "Half Hanning", "Half Hamming"})
        apodize.items.push_back({item, v++});
    apodize.value = 3;
    apodize.width = 100;
    p.controls.push_back(apodize);
    p.controls.push_back(check(BATCH_BASELINE, "BATCH_BASELINE", "Baseline Correct", 1, 28, 292));
    p.controls.push_back(check(BATCH_RECAL, "BATCH_RECAL", "Recalibrate", 0, 83, 15));
    // A and B start at fixed values and are shown with six decimals.
    p.controls.push_back(
        sized(ui::makeDoubleNumeric(BATCH_A, "BATCH_A", "A", 47536770.867829, 6, 80, 110), 145));
    p.controls.push_back(
        sized(ui::makeDoubleNumeric(BATCH_B, "BATCH_B", "B", -3379711463.376564, 6, 80, 259), 157));
    // Peak search.
    p.controls.push_back(
        check(BATCH_FINDPEAKS, "BATCH_FINDPEAKS", "Find Peaks", 1, 120, kColumn[0], FindPeaksCallback));
    ui::ControlDef thrash =
        check(BATCH_THRASH, "BATCH_THRASH", "THRASH Data", 0, 120, kColumn[1], ThrashPeaksCallback);
    // THRASH starts unchecked and dimmed, so it cannot be switched until other code undims it.
    thrash.dimmed = true;
    p.controls.push_back(thrash);
    p.controls.push_back(check(BATCH_AUTOCAL, "BATCH_AUTOCAL", "Auto Calibrate", 0, 120, kColumn[2]));
    // The search starts at m/z 200 and ends at m/z 2000 by default, each shown with four decimals.
    p.controls.push_back(sized(
        mz(BATCH_FPSTART, "BATCH_FPSTART", "Start search from m/z:", 200, 170, kColumn[0]), kNumericWidth));
    p.controls.push_back(
        sized(mz(BATCH_FPEND, "BATCH_FPEND", "End  search at m/z:", 2000, 170, kColumn[1]), kNumericWidth));
    p.controls.push_back(sized(
        ui::makeIntNumeric(BATCH_PRECISION, "BATCH_PRECISION", "Decimal places", 4, 0, 10, 170, kColumn[2]),
        70));
    p.controls.push_back(sized(ui::makeDoubleNumeric(BATCH_FPMINWIDTH, "BATCH_FPMINWIDTH",
                                                     "Minimum Peak Width", 3, 1, 220, kColumn[0]),
                               kNumericWidth));
    p.controls.push_back(sized(
        ui::makeDoubleNumeric(BATCH_FPTHRESD, "BATCH_FPTHRESD", "Threshold (%):", 5, 1, 220, kColumn[1]),
        kNumericWidth));
    p.controls.push_back(sized(ui::makeDoubleNumeric(BATCH_FPNOISETHRESD, "BATCH_FPNOISETHRESD",
                                                     "Noise Threshold (%):", 1, 1, 220, kColumn[2]),
                               kNumericWidth));
    // The switch has no label. Its items map Absolute to 0 and Relative to 1, it starts on
    // Relative, and RELvABSCallBack receives each change.
    ui::ControlDef relative = ui::makeControl(BATCH_FPRELATIVE, "BATCH_FPRELATIVE",
                                              ui::CtrlKind::BinarySwitch, "", 273, kColumn[0]);
    relative.items = {{"Absolute", 0}, {"Relative", 1}};
    relative.value = 1;
    relative.callback = RELvABSCallBack;
    p.controls.push_back(relative);
    p.controls.push_back(
        sized(ui::makeDoubleNumeric(BATCH_SCALE, "BATCH_SCALE", "Scale Factor", 1.0, 4, 270, kColumn[1]),
              kNumericWidth));
    p.controls.push_back(check(BATCH_SILENT, "BATCH_SILENT", "Silent", 0, 273, kColumn[2]));
    // Windows and summaries.
    p.controls.push_back(rangeTable(BATCH_INC_TABLE, "BATCH_INC_TABLE",
                                    "Notches to Include from Peak Picking", IncludeTable_callback));
    p.controls.push_back(rangeTable(BATCH_EXC_TABLE, "BATCH_EXC_TABLE",
                                    "Notches to Exclude from Peak Picking", ExcludeTable_callback));
    p.controls.push_back(rowCount(BATCH_INC_NOTCHNUM, "BATCH_INC_NOTCHNUM", "Number of Include Notches"));
    p.controls.push_back(rowCount(BATCH_EXC_NOTCHNUM, "BATCH_EXC_NOTCHNUM", "Number of Exclude Notches"));
    p.controls.push_back(check(BATCH_USEINCLUDE, "BATCH_USEINCLUDE", "Include Notches", 0, 310, kColumn[0],
                               UseIncludeBatch_callback));
    p.controls.push_back(check(BATCH_USEEXCLUDE, "BATCH_USEEXCLUDE", "Exclude Notches", 0, 310, kColumn[1],
                               UseExcludeBatch_callback));
    // Find Max Peak and Include S/N start unchecked and dimmed, with their callbacks already
    // attached.
    ui::ControlDef max = check(BATCH_MAX, "BATCH_MAX", "Find Max Peak", 0, 338, kColumn[0], MaxIon_callback);
    max.dimmed = true;
    p.controls.push_back(max);
    ui::ControlDef sn =
        check(BATCH_SIGNOISE, "BATCH_SIGNOISE", "Include S/N", 0, 338, kColumn[1], SigNoise_callback);
    sn.dimmed = true;
    p.controls.push_back(sn);
    // Stats, Noise and Frequency share the row at top 366, one per column, all unchecked and
    // dimmed; structured bindings unpack each tuple.
    for (auto [id, name, label, left] :
         {std::tuple{BATCH_STATS, "BATCH_STATS", "Include Stats", kColumn[0]},
          std::tuple{BATCH_NOISE, "BATCH_NOISE", "Include Noise", kColumn[1]},
          std::tuple{BATCH_FREQ, "BATCH_FREQ", "Include Frequency", kColumn[2]}}) {
        ui::ControlDef c = check(id, name, label, 0, 366, left);
        c.dimmed = true;
        p.controls.push_back(c);
    }
    // Progress.
    p.controls.push_back(slide(BATCH_FINISHED, "BATCH_FINISHED", "Files Finished", 420, 15, 390));
    p.controls.push_back(text(BATCH_TIMELEFT, "BATCH_TIMELEFT", "", 450, 390));
    p.controls.push_back(text(BATCH_FILENAME, "BATCH_FILENAME", "File Name", 495, 390));
    p.controls.push_back(text(BATCH_MESSAGE, "BATCH_MESSAGE", "Status", 540, 390));
    ui::ControlDef scans = slide(BATCH_SCANS, "BATCH_SCANS", "Scans", 420, 250, 155);
    scans.visible = false;
    p.controls.push_back(scans);
    // Skipped files are listed in a 390 by 75 box just above the button row.
    ui::ControlDef bad =
        ui::makeControl(BATCH_BADFILES, "BATCH_BADFILES", ui::CtrlKind::ListBox, "Files Skipped", 585, 15);
    bad.width = 390;
    bad.height = 75;
    p.controls.push_back(bad);
    // Process, Stop and Cancel are spaced 145 pixels apart, at lefts 15, 160 and 305.
    p.controls.push_back(button(BATCH_OK, "BATCH_OK", "__Process", 15, StartBatch));
    p.controls.push_back(button(BATCH_STOP, "BATCH_STOP", "__Stop", 160, StopBatch_Callback));
    p.controls.push_back(button(BATCH_CANCEL, "BATCH_CANCEL", "__Cancel", 305, CancelBatch));
    return p;
}

// The registrar is a namespace-scope object, so the builder is registered during static
// initialization, before main runs.
ui::PanelRegistrar reg(kBatchUir, &buildBatchPanel);

} // namespace
