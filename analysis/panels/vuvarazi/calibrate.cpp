/*
 * Builds the "Quarn Calibration" panel of vuvarazi.uir. An eight-column table of calibration peaks
 * has its own index callback. Below it are fit and field inputs, most made through the local
 * number helper so they report to Calibration_Callback. Nine command buttons are laid out in
 * wrapping rows, with option boxes underneath.
 */
#include "analysis/panels/vuvarazi/calibrate.h"

#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

// Wraps makeDoubleNumeric and binds Calibration_Callback, so each input made with it notifies the
// same handler.
ui::ControlDef number(int id, const char* name, const char* label, double value, int precision, int top,
                      int left) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, value, precision, top, left);
    c.callback = Calibration_Callback;
    return c;
}

ui::PanelDef buildCalibratePanel() {
    ui::PanelDef p = ui::makePanel(CALIBRATE, "CALIBRATE", "Quarn Calibration", 710, 550);
    ui::ControlDef table =
        ui::makeControl(CALIBRATE_TABLE, "CALIBRATE_TABLE", ui::CtrlKind::Table, "", 10, 10);
    table.width = 680;
    table.height = 250;
    // "Error (ppm)" is the only String column. "Number" is an Int with 0 decimals, and the rest
    // are doubles at the listed precisions.
    table.columns = {{"Number", ui::ValueType::Int, 55, 0},
                     {"Frequency", ui::ValueType::Double, 95, 2},
                     {"Theoretical", ui::ValueType::Double, 90, 5},
                     {"Measured", ui::ValueType::Double, 90, 5},
                     {"Error (ppm)", ui::ValueType::String, 80, 0},
                     {"Scaled Abun", ui::ValueType::Double, 90, 2},
                     {"Relative Abun", ui::ValueType::Double, 90, 2},
                     {"S/N", ui::ValueType::Double, 60, 2}};
    table.callback = CalibrationIndex_Callback;
    p.controls.push_back(table);

    p.controls.push_back(number(CALIBRATE_KENFIT, "CALIBRATE_KENFIT", "Kendrick Fit", 0.300, 3, 280, 10));
    p.controls.push_back(number(CALIBRATE_ABUNHI, "CALIBRATE_ABUNHI", "Abun Fit Hi (%)", 50.00, 2, 280, 150));
    p.controls.push_back(number(CALIBRATE_ABUNLO, "CALIBRATE_ABUNLO", "Abun Fit Lo (%)", 50.00, 2, 280, 290));
    // Made through number but turned into an indicator, so the callback it set is cleared again.
    ui::ControlDef rms = number(CALIBRATE_RMS, "CALIBRATE_RMS", "RMS Error", 0.0, 3, 280, 430);
    rms.indicator = true;
    rms.callback = nullptr;
    p.controls.push_back(rms);
    // Display-only count with a range of 0 to 2^30 (1073741824) and no callback.
    ui::ControlDef points = ui::makeIntNumeric(CALIBRATE_POINTS, "CALIBRATE_POINTS", "Calibration Points", 0,
                                               0, 1 << 30, 280, 570);
    points.indicator = true;
    p.controls.push_back(points);
    p.controls.push_back(number(CALIBRATE_B, "CALIBRATE_B", "Magnetic Field", 0.0, 6, 340, 10));
    p.controls.push_back(number(CALIBRATE_TRAPS, "CALIBRATE_TRAPS", "Trap Plates", 1.000, 3, 340, 177));
    p.controls.push_back(number(CALIBRATE_INPUT, "CALIBRATE_INPUT", "Theoretical", 1000.00000, 5, 340, 321));
    p.controls.push_back(number(CALIBRATE_BTERM, "CALIBRATE_BTERM", "B-Term", 0.0, 6, 390, 10));
    p.controls.push_back(number(CALIBRATE_ATERM, "CALIBRATE_ATERM", "A-Term", 0.0, 6, 390, 177));

    // Two rows of commands, as wide as the table: the panel then fits beside the list of peaks it
    // calibrates on a wide screen, and leaves more of it in sight on a narrow one.
    int left = 10, top = 440;
    // Each tuple is id, resource name and caption, and every button gets Calibration_Callback.
    for (auto [id, name, label] :
         {std::tuple{CALIBRATE_APPLY, "CALIBRATE_APPLY", "__Apply"},
          std::tuple{CALIBRATE_DELETE, "CALIBRATE_DELETE", "__Delete"},
          std::tuple{CALIBRATE_CALCULATE, "CALIBRATE_CALCULATE", "__Calculate"},
          std::tuple{CALIBRATE_CLOSE, "CALIBRATE_CLOSE", "Close"},
          std::tuple{CALIBRATE_LOAD, "CALIBRATE_LOAD", "__Load"},
          std::tuple{CALIBRATE_RECAL_MULTIPLE, "CALIBRATE_RECAL_MULTIPLE", "Recal Multi Files"},
          std::tuple{CALIBRATE_RECAL_SINGLE, "CALIBRATE_RECAL_SINGLE", "Recal file"},
          std::tuple{CALIBRATE_SAVECSV, "CALIBRATE_SAVECSV", "Save as CS__V"},
          std::tuple{CALIBRATE_SAVE, "CALIBRATE_SAVE", "__Save"}}) {
        ui::ControlDef b = ui::makeButton(id, name, label, top, left, Calibration_Callback);
        b.width = 110;
        // The wrap test runs after each step of 114: the sixth button sits at 580, then 694+110
        // exceeds 700, so buttons 7 to 9 go to a second row at top 472, lefts 10, 124 and 238.
        left += 114;
        if (left + 110 > 700) {
            left = 10;
            top += 32;
        }
        p.controls.push_back(b);
    }
    // The option row at top 515 sits below the second button row.
    p.controls.push_back(ui::makeCheckBox(CALIBRATE_ABUNDWEIGHT, "CALIBRATE_ABUNDWEIGHT",
                                          "Abundance 3 term Calibration", 515, 10));
    p.controls.push_back(
        ui::makeCheckBox(CALIBRATE_WALKING, "CALIBRATE_WALKING", "Walking Calibration", 515, 230));
    // Unlabelled int with default 2 and a range of 0 to 1000, placed next to the walking
    // calibration box.
    p.controls.push_back(
        ui::makeIntNumeric(CALIBRATE_WALKPTS, "CALIBRATE_WALKPTS", "", 2, 0, 1000, 515, 390));
    p.controls.push_back(ui::makeCheckBox(CALIBRATE_ODDEVEN, "CALIBRATE_ODDEVEN", "Odd/Even", 515, 480));
    return p;
}

// Registered under kVuvaraziUir with the peak-search panel.
ui::PanelRegistrar reg(kVuvaraziUir, &buildCalibratePanel);

} // namespace
