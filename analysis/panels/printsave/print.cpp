/*
 * Builds the fixed-size "Save Panels To Disk" panel, with 26 buttons in a three-column grid, one
 * for each savable panel, all routed to Printsave_Callback. It also adds an "Auto Panel" numeric.
 * The panel's own events go to PRINT_CALLBACK. The builder is registered under the print/save
 * resource file.
 */
#include "analysis/gui/workbench/panel_pictures.h"
#include "analysis/panels/printsave_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildPrintPanel() {
    ui::PanelDef p = ui::makePanel(PRINT, "PRINT", "Save Panels To Disk", 460, 330);
    p.callback = PRINT_CALLBACK;
    p.sizable = false;
    // Each button's id is PRINT_CAL plus its index in this list, so a name here matches its id
    // only while the PRINT_* enum keeps this exact order with no gaps.
    const std::pair<const char*, const char*> buttons[] = {
        {"PRINT_CAL", "Calibrate"},
        {"PRINT_KENDRICK", "Kendrick"},
        {"PRINT_PEAKS", "Peaklist"},
        {"PRINT_THRASH", "THRASH"},
        {"PRINT_TITLE", "TITLE"},
        {"PRINT_MAIN", "Plot Window"},
        {"PRINT_THRASHSETUP", "THRASH SETUP"},
        {"PRINT_HDHELP", "HDHELPER"},
        {"PRINT_PREFERENCE", "PREFERENCE"},
        {"PRINT_STEALTH", "Stealth"},
        {"PRINT_THRASHTABLE", "THRASH Table"},
        {"PRINT_SCRIPT", "ViewScript"},
        {"PRINT_BATCHHD", "Batch HD"},
        {"PRINT_BATCHHDMULT", "Batch HD Multiple"},
        {"PRINT_BATCHHDRESULT", "Batch HD Results"},
        {"PRINT_PHASE", "Phase Controls"},
        {"PRINT_MPHASE", "Manual Phase Controls"},
        {"PRINT_LOADTHRASH", "Load Thrash Sequence"},
        {"PRINT_ANALYZE", "PeakPick Input"},
        {"PRINT_BPHASE", "Batch Phase Controls"},
        {"PRINT_MZERROR", "Petro mz vs error"},
        {"PRINT_BATCHPSSAVERANGE", "Batch PS Use Ranges"},
        {"PRINT_BATCHPHASESEEK", "Batch Phase Seek"},
        {"PRINT_AUTOTTB", "Auto TTB"},
        {"PRINT_TTB", "TTB"},
        {"PRINT_SNERROR", "Petro SN vs error"},
    };
    int id = PRINT_CAL;
    for (const auto& [name, label] : buttons) {
        // The grid has three columns 148 pixels apart and rows 30 pixels apart; for example, k = 7
        // falls in row 2, column 1, giving top 70 and left 158.
        const int k = id - PRINT_CAL;
        ui::ControlDef b =
            ui::makeButton(id++, name, label, 10 + (k / 3) * 30, 10 + (k % 3) * 148, Printsave_Callback);
        b.width = 144; // wide enough for "Manual Phase Controls" and "Load Thrash Sequence"
        p.controls.push_back(b);
    }
    // With 26 buttons the last row is at top 250, so the numeric at 290 sits below the grid; its
    // range of 1..26 matches the button count, and it starts at 5.
    p.controls.push_back(ui::makeIntNumeric(PRINT_AUTO, "PRINT_AUTO", "Auto Panel", 5, 1, 26, 290, 10));
    return p;
}

// This registers the builder, not a built panel, under kPrintSaveUir.
ui::PanelRegistrar reg(kPrintSaveUir, &buildPrintPanel);

} // namespace
