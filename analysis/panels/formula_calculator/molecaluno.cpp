// The single-peak formula calculator MOLECALUNO ("Molecular Formula Calculator") of
// "Formula Calculator2.uir": every candidate formula of one m/z, and the commands that write
// the chosen one over the peak's Kendrick series or calibrate from it.
#include "analysis/gui/formula/formula_calculator_commands.h"
#include "analysis/gui/formula/kendrick_calibration.h"
#include "analysis/panels/formula_calculator/settings_controls.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

// Clears visible on its copy and returns it, for the controls this builder adds hidden.
ui::ControlDef hidden(ui::ControlDef c) {
    c.visible = false;
    return c;
}

// Lays out the single-peak calculator. The shared settings are added in their batch=false form,
// without abundance columns or the top-down option. The m/z entry and the indices sit in the
// column at kResultColumn, the candidate list runs across the bottom, and in the button row at 645
// only Calculate and Exit start visible.
ui::PanelDef buildMolecalunoPanel() {
    ui::PanelDef p = ui::makePanel(MOLECALUNO, "MOLECALUNO", "Molecular Formula Calculator", 860, 730);
    p.callback = molepanel_single_callback;
    AddFormulaSettingsControls(p, false, set_charge2);

    // The column of results right of the scoring settings, clear of their captions' text.
    constexpr int kResultColumn = 706;
    ui::ControlDef mz =
        ui::makeDoubleNumeric(MOLECALUNO_MZ, "MOLECALUNO_MZ", "m/z", 0.0, 6, 40, kResultColumn);
    mz.width = 120;
    p.controls.push_back(mz);
    ui::ControlDef list =
        ui::makeControl(MOLECALUNO_FORMULA, "MOLECALUNO_FORMULA", ui::CtrlKind::ListBox, "", 470, 10);
    // The candidate rows put their columns at 1, 80, 220 and 500 pixels.
    list.columns = {{"Error (ppm)", ui::ValueType::String, 80, 0},
                    {"Group", ui::ValueType::String, 140, 0},
                    {"Molecular Formula", ui::ValueType::String, 280, 0}};
    // The row values are doubles while each column shows a string; the widths 80 and 140 put
    // columns two and three at 80 and 80 + 140 = 220.
    list.type = ui::ValueType::Double;
    list.width = 840;
    // At top 470 and height 160 the list ends at 630, above the button row at 645; the Sort box at
    // 428 sits just over it.
    list.height = 160;
    p.controls.push_back(list);
    p.controls.push_back(ui::makeCheckBox(MOLECALUNO_SORT, "MOLECALUNO_SORT", "Sort", 428, 10));

    int left = kResultColumn;
    int top = 80;
    // O/E, K-Index and Op-Index stack at tops 80, 120 and 160 in the result column; each accepts
    // -1 up to 2^30 and starts at 0.
    for (auto [id, name, label] : {std::tuple{MOLECALUNO_ODDEVEN, "MOLECALUNO_ODDEVEN", "O/E"},
                                   std::tuple{MOLECALUNO_KENINDEX, "MOLECALUNO_KENINDEX", "K-Index"},
                                   std::tuple{MOLECALUNO_OP_INDEX, "MOLECALUNO_OP_INDEX", "Op-Index"}}) {
        ui::ControlDef n = ui::makeIntNumeric(id, name, label, 0, -1, 1 << 30, top, left);
        n.width = 70;
        p.controls.push_back(n);
        top += 40;
    }
    // Quick, Hide and Processed are built hidden, at tops 190 and 215.
    p.controls.push_back(
        hidden(ui::makeCheckBox(MOLECALUNO_QUICK, "MOLECALUNO_QUICK", "Quick", 190, kResultColumn)));
    p.controls.push_back(
        hidden(ui::makeCheckBox(MOLECALUNO_HIDE, "MOLECALUNO_HIDE", "Hide", 190, kResultColumn + 60)));
    p.controls.push_back(hidden(
        ui::makeCheckBox(MOLECALUNO_PROCESSED, "MOLECALUNO_PROCESSED", "Processed", 215, kResultColumn)));
    ui::ControlDef process = ui::makeControl(MOLECALUNO_PROCESS, "MOLECALUNO_PROCESS",
                                             ui::CtrlKind::BinarySwitch, "Process Petro", 240, kResultColumn);
    p.controls.push_back(process);
    // Theoretical Mass is display-only, with six decimals, and starts at -1.0.
    ui::ControlDef theor = ui::makeDoubleNumeric(MOLECALUNO_THEORMASS, "MOLECALUNO_THEORMASS",
                                                 "Theoretical Mass", -1.0, 6, 275, kResultColumn);
    theor.width = 120;
    theor.indicator = true;
    p.controls.push_back(theor);
    // Upper Mass for Recal starts at 1000.0 with four decimals and is built hidden.
    ui::ControlDef upper = ui::makeDoubleNumeric(MOLECALUNO_UPMASS, "MOLECALUNO_UPMASS",
                                                 "Upper Mass for Recal", 1000.0, 4, 315, kResultColumn);
    upper.width = 120;
    upper.visible = false;
    p.controls.push_back(upper);

    const int row = 645;
    // Captures p by reference, so each call appends one button to this panel with the row, width
    // and visibility it is given.
    const auto button = [&](int id, const char* name, const char* label, int top, int leftAt, int width,
                            ui::CtrlCallback cb, bool visible) {
        ui::ControlDef b = ui::makeButton(id, name, label, top, leftAt, cb);
        b.width = width;
        b.visible = visible;
        p.controls.push_back(b);
    };
    button(MOLECALUNO_CALC_FORM, "MOLECALUNO_CALC_FORM", "__Calculate Formula", row, 10, 140,
           calc_form_single, true);
    button(MOLECALUNO_UPDATE_KENDRICK, "MOLECALUNO_UPDATE_KENDRICK", "__Update  Assignment", row, 160, 140,
           update_kendrick_callback, false);
    button(MOLECALUNO_ASSIGN_NOHIT, "MOLECALUNO_ASSIGN_NOHIT", "Assign __No Hit", row, 310, 120,
           nohit_kendrick_callback, false);
    // Both recalibration buttons share RecalKendrick_callback; the second sits 35 pixels lower, at
    // top 680.
    button(MOLECALUNO_RECAL, "MOLECALUNO_RECAL", "__Build Cal List and Recal", row, 440, 170,
           RecalKendrick_callback, false);
    button(MOLECALUNO_RECAL_2, "MOLECALUNO_RECAL_2", "__Make Cal List, Recal, & Apply", row + 35, 440, 200,
           RecalKendrick_callback, false);
    // Exit ends at 780 + 70 = 850, inside the 860-wide panel.
    button(MOLECALUNO_CLOSE, "MOLECALUNO_CLOSE", "__Exit", row, 780, 70, Close_calc_form_single, true);
    return p;
}

// Registered under kFormulaCalculator2Uir, not the batch calculator's kFormulaCalculatorUir.
ui::PanelRegistrar reg(kFormulaCalculator2Uir, &buildMolecalunoPanel);

} // namespace
