/*
 * Defines the Processing Options panel: two bounded counts, two rings whose values are indexes, a
 * whole/window switch, two check boxes and OK/Cancel. The three local helpers fix the column, left
 * 20 for counts and 180 for rings, and give the buttons their shared row and callback.
 */
#include "analysis/panels/vuvarazi/process.h"

#include "analysis/gui/workbench/process_callback.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>

namespace {

// Count bounded from 0 to 10, placed in the left column at left 20.
ui::ControlDef count(int id, const char* name, const char* label, int value, int top) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Numeric, label, top, 20);
    c.value = value;
    c.min = 0;
    c.max = 10;
    return c;
}

// Items are numbered 0, 1, 2 and so on in the order listed, so the value is an index.
// Apodization's 3 selects "Hanning" and Transform's 1 selects "FFT/Magnitude", so reordering the
// items changes what the defaults select.
ui::ControlDef ring(int id, const char* name, const char* label, std::initializer_list<const char*> items,
                    int value, int top) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, 180);
    int v = 0;
    for (const char* item : items)
        c.items.push_back({item, v++});
    c.value = value;
    return c;
}

// Both buttons sit at top 220 and report to ProcessCallback.
ui::ControlDef button(int id, const char* name, const char* label, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::CommandButton, label, 220, left);
    c.callback = ProcessCallback;
    return c;
}

ui::PanelDef buildProcessPanel() {
    ui::PanelDef p = ui::makePanel(PROCESS, "PROCESS", "Processing Options", 380, 270);
    p.sizable = false;
    p.controls.push_back(count(PROCESS_TRUNCATE, "PROCESS_TRUNCATE", "Truncations", 0, 20));
    p.controls.push_back(count(PROCESS_ZEROFILL, "PROCESS_ZEROFILL", "Zerofills", 1, 70));
    p.controls.push_back(ring(PROCESS_APODIZE, "PROCESS_APODIZE", "Apodization",
                              {"None", "Quarter Sine", "Hamming", "Hanning", "Half Hanning", "Half Hamming"},
                              3, 20));
    p.controls.push_back(ring(PROCESS_TRANSFORM, "PROCESS_TRANSFORM", "Transform",
                              {"None", "FFT/Magnitude", "Non-linear/Lomb"}, 1, 70));
    // Value 0 selects "Whole Spectrum". Of the non-button controls, only this switch is given the
    // callback here.
    ui::ControlDef window = ui::makeControl(PROCESS_WINDOW, "PROCESS_WINDOW", ui::CtrlKind::BinarySwitch,
                                            "Window Between Cursors", 120, 180);
    window.items = {{"Whole Spectrum", 0}, {"Window Between Cursors", 1}};
    window.value = 0;
    window.callback = ProcessCallback;
    p.controls.push_back(window);
    ui::ControlDef baseline = ui::makeControl(PROCESS_BASELINE, "PROCESS_BASELINE", ui::CtrlKind::CheckBox,
                                              "Baseline Correct", 120, 20);
    // Baseline correction starts on and Auto Process starts off.
    baseline.value = 1;
    p.controls.push_back(baseline);
    ui::ControlDef autoProcess = ui::makeControl(PROCESS_AUTO_PROCESS, "PROCESS_AUTO_PROCESS",
                                                 ui::CtrlKind::CheckBox, "Auto Process", 160, 20);
    autoProcess.value = 0;
    p.controls.push_back(autoProcess);
    p.controls.push_back(button(PROCESS_OK, "PROCESS_OK", "OK", 80));
    p.controls.push_back(button(PROCESS_CANCEL, "PROCESS_CANCEL", "Cancel", 220));
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildProcessPanel);

} // namespace
