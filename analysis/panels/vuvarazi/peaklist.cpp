/*
 * Builds PEAKLIST as seven side-by-side list boxes, one per peak property, each 105 wide and
 * spaced 115 pixels apart from left 10 to 700. A numeric View box and four command buttons sit
 * below them. Every list reports to PeakIndexChangeCallback and every button to PeakListCallback.
 */
#include "analysis/panels/vuvarazi/peaklist.h"

#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// The value type sets what a list holds: Int for Number and Double for the other six.
ui::ControlDef list(int id, const char* name, const char* label, ui::ValueType type, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::ListBox, label, 20, left);
    c.type = type;
    c.width = 105;
    c.height = 300;
    c.callback = PeakIndexChangeCallback;
    return c;
}

ui::ControlDef button(int id, const char* name, const char* label, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::CommandButton, label, 20, left);
    // Overrides the top of 20 given to makeControl. The lists run from 20 to 320, so the button
    // row starts below them at 340.
    c.top = 340;
    c.callback = PeakListCallback;
    return c;
}

ui::PanelDef buildPeaklistPanel() {
    ui::PanelDef p = ui::makePanel(PEAKLIST, "PEAKLIST", "Peak List", 820, 380);
    p.controls.push_back(list(PEAKLIST_NUMBER, "PEAKLIST_NUMBER", "Number", ui::ValueType::Int, 10));
    p.controls.push_back(list(PEAKLIST_MZ, "PEAKLIST_MZ", "m/z", ui::ValueType::Double, 125));
    p.controls.push_back(
        list(PEAKLIST_FREQUENCY, "PEAKLIST_FREQUENCY", "Frequency", ui::ValueType::Double, 240));
    p.controls.push_back(
        list(PEAKLIST_ABUNDANCE, "PEAKLIST_ABUNDANCE", "Abundance", ui::ValueType::Double, 355));
    p.controls.push_back(list(PEAKLIST_SCALED_ABUNDANCE, "PEAKLIST_SCALED_ABUNDANCE", "Scaled Abundance",
                              ui::ValueType::Double, 470));
    p.controls.push_back(list(PEAKLIST_RP, "PEAKLIST_RP", "Resolving Power", ui::ValueType::Double, 585));
    p.controls.push_back(list(PEAKLIST_SN, "PEAKLIST_SN", "S/N", ui::ValueType::Double, 700));
    ui::ControlDef view =
        ui::makeControl(PEAKLIST_VIEW, "PEAKLIST_VIEW", ui::CtrlKind::Numeric, "View", 20, 10);
    // A Double shown with six decimals, placed on the button row at left 10, ahead of Close at
    // 200.
    view.type = ui::ValueType::Double;
    view.value = 0.0;
    view.top = 340;
    view.precision = 6;
    p.controls.push_back(view);
    p.controls.push_back(button(PEAKLIST_CLOSE, "PEAKLIST_CLOSE", "Close", 200));
    p.controls.push_back(button(PEAKLIST_SAVE, "PEAKLIST_SAVE", "Save", 300));
    p.controls.push_back(button(PEAKLIST_CALIBRATE_AUTO, "PEAKLIST_CALIBRATE_AUTO", "Auto Calibrate", 400));
    p.controls.push_back(button(PEAKLIST_CALIBRATE, "PEAKLIST_CALIBRATE", "Calibrate", 520));
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildPeaklistPanel);

} // namespace
