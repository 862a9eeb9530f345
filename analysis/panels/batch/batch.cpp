#include "analysis/panels/batch/batch.h"

#include "analysis/gui/batch/batch_peak_callbacks.h"
#include "analysis/panels/batch_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::ControlDef mz(int id, const char* name, const char* label, double value, int left) {
    return ui::makeDoubleNumeric(id, name, label, value, 4, 20, left);
}

ui::ControlDef rangeTable(int id, const char* name, const char* label, ui::CtrlCallback cb) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Table, label, 90, 430);
    c.callback = cb;
    c.columns = {{"Start m/z", ui::ValueType::Double, 100, 4}, {"End m/z", ui::ValueType::Double, 100, 4}};
    c.width = 220;
    c.height = 300;
    c.visible = false;
    return c;
}

ui::ControlDef rowCount(int id, const char* name, const char* label) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, 0, 100, 50, 430);
    c.callback = NotchNumBatch_callback;
    c.visible = false;
    return c;
}

ui::PanelDef buildBatchPanel() {
    ui::PanelDef p = ui::makePanel(BATCH, "BATCH", "Batch File Processing", 420, 560);
    p.controls.push_back(mz(BATCH_FPSTART, "BATCH_FPSTART", "Find Peak from m/z:", 200, 20));
    p.controls.push_back(mz(BATCH_FPEND, "BATCH_FPEND", "Find Peak to m/z:", 2000, 200));
    p.controls.push_back(
        rangeTable(BATCH_INC_TABLE, "BATCH_INC_TABLE", "Include Regions", IncludeTable_callback));
    p.controls.push_back(
        rangeTable(BATCH_EXC_TABLE, "BATCH_EXC_TABLE", "Exclude Regions", ExcludeTable_callback));
    p.controls.push_back(rowCount(BATCH_INC_NOTCHNUM, "BATCH_INC_NOTCHNUM", "Number of Include Regions"));
    p.controls.push_back(rowCount(BATCH_EXC_NOTCHNUM, "BATCH_EXC_NOTCHNUM", "Number of Exclude Notches"));
    p.controls.push_back(ui::makeCheckBox(BATCH_USEINCLUDE, "BATCH_USEINCLUDE", "Include Regions", 80, 20,
                                          UseIncludeBatch_callback));
    p.controls.push_back(ui::makeCheckBox(BATCH_USEEXCLUDE, "BATCH_USEEXCLUDE", "Exclude Regions", 110, 20,
                                          UseExcludeBatch_callback));
    ui::ControlDef max = ui::makeCheckBox(BATCH_MAX, "BATCH_MAX", "Maximum Ion", 150, 20, MaxIon_callback);
    max.dimmed = true;
    p.controls.push_back(max);
    p.controls.push_back(
        ui::makeCheckBox(BATCH_SIGNOISE, "BATCH_SIGNOISE", "Signal to Noise", 180, 20, SigNoise_callback));
    p.controls.push_back(ui::makeCheckBox(BATCH_STATS, "BATCH_STATS", "Statistics", 210, 20, nullptr));
    p.controls.push_back(ui::makeCheckBox(BATCH_NOISE, "BATCH_NOISE", "Noise", 240, 20, nullptr));
    p.controls.push_back(ui::makeCheckBox(BATCH_FREQ, "BATCH_FREQ", "Frequency", 270, 20, nullptr));
    return p;
}

ui::PanelRegistrar reg(kBatchUir, &buildBatchPanel);

} // namespace
