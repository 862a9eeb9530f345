#include "analysis/panels/remote/drovane.h"

#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/panels/remote_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>

namespace {

ui::ControlDef limit(int id, const char* name, const char* label, int value, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, value, -1, 1000, top, left);
    c.width = 70;
    return c;
}

ui::PanelDef buildDrovane() {
    ui::PanelDef p = ui::makePanel(DROVANE, "DROVANE", "Remote Petro Analysis Version 1.3", 520, 330);
    ui::ControlDef frame = ui::makeControl(DROVANE_CONSTRAINTS, "DROVANE_CONSTRAINTS",
                                           ui::CtrlKind::Decoration, "Elemental Constraints", 30, 10);
    frame.width = 250;
    frame.height = 150;
    p.controls.push_back(frame);
    // Rows "14 N", "16 0", "32 S"; columns "Minimum" and "Maximum".
    p.controls.push_back(limit(DROVANE_NMIN, "DROVANE_NMIN", "14 N Minimum", 0, 60, 20));
    p.controls.push_back(limit(DROVANE_NMAX, "DROVANE_NMAX", "Maximum", 2, 60, 140));
    p.controls.push_back(limit(DROVANE_OMIN, "DROVANE_OMIN", "16 0 Minimum", 0, 105, 20));
    p.controls.push_back(limit(DROVANE_OMAX, "DROVANE_OMAX", "Maximum", 6, 105, 140));
    p.controls.push_back(limit(DROVANE_SMIN, "DROVANE_SMIN", "32 S Minimum", 0, 150, 20));
    p.controls.push_back(limit(DROVANE_SMAX, "DROVANE_SMAX", "Maximum", 2, 150, 140));

    p.controls.push_back(ui::makeCheckBox(DROVANE_VPORPHORIN, "DROVANE_VPORPHORIN", "Allow N4V104", 40, 290,
                                          Vanadium_callback));
    p.controls.push_back(
        ui::makeCheckBox(DROVANE_NIPORPHORIN, "DROVANE_NIPORPHORIN", "Allow N4Ni", 70, 290, Nickel_callback));
    p.controls.push_back(ui::makeCheckBox(DROVANE_N4V1O4, "DROVANE_N4V1O4", "N4V1O4", 110, 290));
    p.controls.push_back(ui::makeCheckBox(DROVANE_N4NI1, "DROVANE_N4NI1", "N4Ni", 140, 290));

    ui::ControlDef test =
        ui::makeControl(DROVANE_TESTCLASS, "DROVANE_TESTCLASS", ui::CtrlKind::String, "Test Class", 230, 20);
    test.type = ui::ValueType::String;
    test.value = std::string("N4V1O4");
    test.width = 150;
    p.controls.push_back(test);
    ui::ControlDef button = ui::makeButton(DROVANE_TESTHALVORN, "DROVANE_TESTHALVORN",
                                           "__Test Halvorn FIlter", 228, 190, Halvorn_callback);
    button.width = 170;
    p.controls.push_back(button);
    return p;
}

ui::PanelRegistrar reg(kRemoteUir, &buildDrovane);

} // namespace
