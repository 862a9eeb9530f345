#include "analysis/panels/vuvarazi/analyze.h"

#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/analyze_callback.h"
#include "platform/ui/resources.h"

namespace {

ui::ControlDef control(int id, const char* name, ui::CtrlKind kind, const char* label, int top, int left) {
    ui::ControlDef c;
    c.id = id;
    c.name = name;
    c.kind = kind;
    c.label = label;
    c.top = top;
    c.left = left;
    return c;
}

ui::ControlDef number(int id, const char* name, const char* label, double value, int top, int left,
                      int precision = 2) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::Numeric, label, top, left);
    c.type = ui::ValueType::Double;
    c.value = value;
    c.precision = precision;
    return c;
}

ui::ControlDef whole(int id, const char* name, const char* label, int value, int min, int max, int top,
                     int left) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::Numeric, label, top, left);
    c.value = value;
    c.min = min;
    c.max = max;
    return c;
}

ui::ControlDef check(int id, const char* name, const char* label, int top, int left,
                     ui::CtrlCallback cb = nullptr) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::CheckBox, label, top, left);
    c.callback = cb;
    return c;
}

ui::ControlDef button(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::CommandButton, label, top, left);
    c.callback = AnalyzeCallback;
    return c;
}

ui::PanelDef buildAnalyzePanel() {
    ui::PanelDef p;
    p.id = ANALYZE;
    p.name = "ANALYZE";
    p.title = "Peak Search Options";
    p.width = 340;
    p.height = 434;
    p.sizable = false;
    p.controls.push_back(number(ANALYZE_FPSTART, "ANALYZE_FPSTART", "Find Peak from m/z:", 200, 15, 20, 4));
    p.controls.push_back(number(ANALYZE_FPEND, "ANALYZE_FPEND", "Find Peak to m/z:", 2000, 15, 180, 4));
    p.controls.push_back(number(ANALYZE_FPMINWIDTH, "ANALYZE_FPMINWIDTH", "Minimum Peak Width", 3, 60, 20));
    p.controls.push_back(number(ANALYZE_SCALE, "ANALYZE_SCALE", "Scale Factor", 1.0, 60, 180, 4));
    p.controls.push_back(
        number(ANALYZE_FPRELTHRESD, "ANALYZE_FPRELTHRESD", "Abundance Threshold :", 20, 105, 20));
    p.controls.push_back(
        number(ANALYZE_FPNOISETHRESD, "ANALYZE_FPNOISETHRESD", "Noise Threshold :", 5, 105, 180));
    ui::ControlDef relative =
        control(ANALYZE_FPRELATIVE, "ANALYZE_FPRELATIVE", ui::CtrlKind::BinarySwitch, "", 150, 20);
    relative.items = {{"Absolute", 0}, {"Relative", 1}};
    relative.value = 1;
    p.controls.push_back(relative);
    p.controls.push_back(number(ANALYZE_SNRATIO, "ANALYZE_SNRATIO", "S/N ratio Threshold", 3, 195, 20));
    p.controls.push_back(
        number(ANALYZE_SHOULTHRESD, "ANALYZE_SHOULTHRESD", "S/N Shoulder Threshold", 2, 195, 180));
    p.controls.push_back(number(ANALYZE_SNWIDTH, "ANALYZE_SNWIDTH", "S/N Width (m/z)", 100, 240, 20));
    p.controls.push_back(
        check(ANALYZE_FULLWIDTH, "ANALYZE_FULLWIDTH", "Full Width", 245, 180, AnalyzeCallback));
    p.controls.push_back(
        whole(ANALYZE_PRECISION, "ANALYZE_PRECISION", "Decimals to display", 4, 0, 10, 285, 20));
    p.controls.push_back(whole(ANALYZE_PRECISION2, "ANALYZE_PRECISION2", "", 2, 0, 10, 285, 180));
    p.controls.push_back(button(ANALYZE_FPSNAPTO, "ANALYZE_FPSNAPTO", "Snap To Zoom Cursors", 325, 20));
    p.controls.push_back(check(ANALYZE_ACLOSE, "ANALYZE_ACLOSE", "Close  on Peak Processing", 325, 180));
    p.controls.push_back(button(ANALYZE_FIND_SN_RATIO, "ANALYZE_FIND_SN_RATIO",
                                "Find Peaks by S/N __Ratio Threshold", 360, 20));
    p.controls.push_back(
        button(ANALYZE_FIND, "ANALYZE_FIND", "Find Peaks by A__bundance Threshold", 395, 20));
    p.controls.push_back(button(ANALYZE_CLOSE, "ANALYZE_CLOSE", "Close", 395, 260));
    p.controls.push_back(check(ANALYZE_USEEXCLUDE, "ANALYZE_USEEXCLUDE", "Exclude Regions from Peak Picking",
                               15, 360, UseExclude_callback));
    ui::ControlDef notches =
        whole(ANALYZE_NOTCHNUM, "ANALYZE_NOTCHNUM", "Number of Exclude Notches", 0, 0, 100, 50, 360);
    notches.callback = NotchNum_callback;
    p.controls.push_back(notches);
    ui::ControlDef table = control(ANALYZE_TABLE, "ANALYZE_TABLE", ui::CtrlKind::Table,
                                   "Notches to Exclude from Peak Picking", 95, 360);
    table.columns = {{"Start m/z", ui::ValueType::Double, 100, 4},
                     {"End m/z", ui::ValueType::Double, 100, 4}};
    table.width = 220;
    table.height = 300;
    p.controls.push_back(table);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildAnalyzePanel);

} // namespace
