#include "analysis/panels/batch/batch.h"

#include "analysis/panels/batch_panels.h"
#include "analysis/workbench/batch_peak_callbacks.h"
#include "platform/ui/resources.h"

namespace {

ui::ControlDef control(int id, const char* name, ui::CtrlKind kind, const char* label, int top, int left,
                       ui::CtrlCallback cb = nullptr) {
    ui::ControlDef c;
    c.id = id;
    c.name = name;
    c.kind = kind;
    c.label = label;
    c.top = top;
    c.left = left;
    c.callback = cb;
    return c;
}

ui::ControlDef mz(int id, const char* name, const char* label, double value, int left) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::Numeric, label, 20, left);
    c.type = ui::ValueType::Double;
    c.value = value;
    c.precision = 4;
    return c;
}

ui::ControlDef rangeTable(int id, const char* name, const char* label, ui::CtrlCallback cb) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::Table, label, 90, 430, cb);
    c.columns = {{"Start m/z", ui::ValueType::Double, 100, 4}, {"End m/z", ui::ValueType::Double, 100, 4}};
    c.width = 220;
    c.height = 300;
    c.visible = false;
    return c;
}

ui::ControlDef rowCount(int id, const char* name, const char* label) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::Numeric, label, 50, 430, NotchNumBatch_callback);
    c.value = 0;
    c.min = 0;
    c.max = 100;
    c.visible = false;
    return c;
}

ui::ControlDef check(int id, const char* name, const char* label, int top, ui::CtrlCallback cb = nullptr) {
    return control(id, name, ui::CtrlKind::CheckBox, label, top, 20, cb);
}

ui::PanelDef buildBatchPanel() {
    ui::PanelDef p;
    p.id = BATCH;
    p.name = "BATCH";
    p.title = "Batch File Processing";
    p.width = 420;
    p.height = 560;
    p.controls.push_back(mz(BATCH_FPSTART, "BATCH_FPSTART", "Find Peak from m/z:", 200, 20));
    p.controls.push_back(mz(BATCH_FPEND, "BATCH_FPEND", "Find Peak to m/z:", 2000, 200));
    p.controls.push_back(
        rangeTable(BATCH_INC_TABLE, "BATCH_INC_TABLE", "Include Regions", IncludeTable_callback));
    p.controls.push_back(
        rangeTable(BATCH_EXC_TABLE, "BATCH_EXC_TABLE", "Exclude Regions", ExcludeTable_callback));
    p.controls.push_back(rowCount(BATCH_INC_NOTCHNUM, "BATCH_INC_NOTCHNUM", "Number of Include Regions"));
    p.controls.push_back(rowCount(BATCH_EXC_NOTCHNUM, "BATCH_EXC_NOTCHNUM", "Number of Exclude Notches"));
    p.controls.push_back(
        check(BATCH_USEINCLUDE, "BATCH_USEINCLUDE", "Include Regions", 80, UseIncludeBatch_callback));
    p.controls.push_back(
        check(BATCH_USEEXCLUDE, "BATCH_USEEXCLUDE", "Exclude Regions", 110, UseExcludeBatch_callback));
    ui::ControlDef max = check(BATCH_MAX, "BATCH_MAX", "Maximum Ion", 150, MaxIon_callback);
    max.dimmed = true;
    p.controls.push_back(max);
    p.controls.push_back(check(BATCH_SIGNOISE, "BATCH_SIGNOISE", "Signal to Noise", 180, SigNoise_callback));
    p.controls.push_back(check(BATCH_STATS, "BATCH_STATS", "Statistics", 210));
    p.controls.push_back(check(BATCH_NOISE, "BATCH_NOISE", "Noise", 240));
    p.controls.push_back(check(BATCH_FREQ, "BATCH_FREQ", "Frequency", 270));
    return p;
}

ui::PanelRegistrar reg(kBatchUir, &buildBatchPanel);

} // namespace
