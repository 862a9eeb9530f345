#include "analysis/panels/vuvarazi/peaklist2.h"

#include "analysis/panels/vuvarazi_panels.h"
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

ui::ControlDef button(int id, const char* name, const char* label, int top, int left) {
    return control(id, name, ui::CtrlKind::CommandButton, label, top, left);
}

ui::ControlDef percent(int id, const char* name, const char* label, double value, int left) {
    ui::ControlDef c = control(id, name, ui::CtrlKind::Numeric, label, 420, left);
    c.type = ui::ValueType::Double;
    c.value = value;
    c.precision = 2;
    return c;
}

// The panel's commands belong to the peak-list panel's own callback, installed when it is built.
ui::PanelDef buildPeaklist2Panel() {
    ui::PanelDef p;
    p.id = PEAKLIST2;
    p.name = "PEAKLIST2";
    p.title = "Peaks Found";
    p.width = 700;
    p.height = 500;
    ui::ControlDef rows = control(PEAKLIST2_NUMBER, "PEAKLIST2_NUMBER", ui::CtrlKind::ListBox,
                                  "m/z\tFrequency\tRel Abundance\tScaled Abundance\tS/N", 20, 10);
    rows.checkMode = true;
    rows.width = 680;
    rows.height = 380;
    p.controls.push_back(rows);
    p.controls.push_back(button(PEAKLIST2_CLOSE, "PEAKLIST2_CLOSE", "E__xit", 460, 10));
    p.controls.push_back(button(PEAKLIST2_SAVE, "PEAKLIST2_SAVE", "__Save Relative", 460, 80));
    p.controls.push_back(button(PEAKLIST2_SAVE2, "PEAKLIST2_SAVE2", "SR2", 460, 190));
    p.controls.push_back(button(PEAKLIST2_SAVE_2, "PEAKLIST2_SAVE_2", "Save __Relative w SN", 460, 240));
    p.controls.push_back(
        button(PEAKLIST2_CALIBRATE_AUTO, "PEAKLIST2_CALIBRATE_AUTO", "__Auto calibrate", 460, 380));
    p.controls.push_back(button(PEAKLIST2_CALIBRATE, "PEAKLIST2_CALIBRATE", "__Calibrate", 460, 490));
    p.controls.push_back(button(PEAKLIST2_LABEL, "PEAKLIST2_LABEL", "__Label", 460, 580));
    p.controls.push_back(button(PEAKLIST2_HDHELP, "PEAKLIST2_HDHELP", "__HD Helper", 420, 580));
    p.controls.push_back(button(PEAKLIST2_KENDRICK, "PEAKLIST2_KENDRICK", "__Kendrick", 420, 490));
    p.controls.push_back(percent(PEAKLIST2_KENFIT, "PEAKLIST2_KENFIT", "Kendrick Fit (ppm)", 0.50, 10));
    p.controls.push_back(percent(PEAKLIST2_ABUNHI, "PEAKLIST2_ABUNHI", "Abun Fit Hi (%)", 50.00, 160));
    p.controls.push_back(percent(PEAKLIST2_ABUNLO, "PEAKLIST2_ABUNLO", "Abun Fit Lo (%)", 50.00, 310));
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildPeaklist2Panel);

} // namespace
