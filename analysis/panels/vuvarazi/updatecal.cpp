/*
 * Defines the calibration-input panel: three numeric constants, rings for the display column and
 * the point count, a hidden indicator and an OK button. The panel reports to
 * UpdateCalPanel_Callback and the button reports to UpdateCal_Callback.
 */
#include "analysis/panels/vuvarazi/updatecal.h"

#include "analysis/data/calibration_input.h"
#include "analysis/gui/data/calibration_input_panel.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>

namespace {

ui::ControlDef ring(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.width = 150;
    return c;
}

ui::PanelDef buildUpdatecalPanel() {
    ui::PanelDef p = ui::makePanel(UPDATECAL, "UPDATECAL", "Input calibration Coefficients", 360, 260);
    p.sizable = false;
    p.callback = UpdateCalPanel_Callback;

    p.controls.push_back(
        ui::makeDoubleNumeric(UPDATECAL_ACOEFF, "UPDATECAL_ACOEFF", "A Coeff", 47536770.867829, 6, 20, 20));
    p.controls.push_back(ui::makeDoubleNumeric(UPDATECAL_BCOEFF, "UPDATECAL_BCOEFF", "B Coeff",
                                               -3379711463.376564, 6, 70, 20));
    p.controls.push_back(
        ui::makeDoubleNumeric(UPDATECAL_TRAPV, "UPDATECAL_TRAPV", "Trapping Voltage", 1.0, 3, 120, 20));

    ui::ControlDef display = ring(UPDATECAL_DISPLAY, "UPDATECAL_DISPLAY", "Display", 20, 190);
    // Item values are the DisplayColumn constants, not positions, so the ring's value is one of
    // those constants rather than an index.
    display.items = {{"Real", DISPLAY_REAL},
                     {"Phase", DISPLAY_PHASE},
                     {"Fifth value", DISPLAY_FIFTH},
                     {"Imaginary", DISPLAY_IMAGINARY},
                     {"Wox samples", DISPLAY_WOX_SAMPLES}};
    display.value = DISPLAY_REAL;
    p.controls.push_back(display);

    // Point counts from 1K to 16M, as transients are recorded.
    ui::ControlDef count = ring(UPDATECAL_DATACOUNT, "UPDATECAL_DATACOUNT", "Datacount", 70, 190);
    // Fifteen powers of two, for k from 10 to 24. Labels use M from 2^20 up and K below: k = 19
    // gives 524288, "512K", and k = 20 gives 1048576, "1M". The value is the full count.
    for (int k = 10; k <= 24; ++k) {
        const int n = 1 << k;
        count.items.push_back(
            {n >= (1 << 20) ? std::to_string(n >> 20) + "M" : std::to_string(n >> 10) + "K", n});
    }
    // 16384 is 2^14, the "16K" item.
    count.value = 16384;
    p.controls.push_back(count);

    // Hidden indicator holding 0 within the range -1 to 1; the user never edits it.
    ui::ControlDef done = ui::makeIntNumeric(UPDATECAL_DONE, "UPDATECAL_DONE", "Done", 0, -1, 1, 170, 20);
    done.indicator = true;
    done.visible = false;
    p.controls.push_back(done);

    p.controls.push_back(ui::makeButton(UPDATECAL_GO, "UPDATECAL_GO", "__OK", 200, 140, UpdateCal_Callback));
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildUpdatecalPanel);

} // namespace
