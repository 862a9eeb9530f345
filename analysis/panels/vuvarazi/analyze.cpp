/*
 * Builds the non-resizable "Peak Search Options" panel ANALYZE of vuvarazi.uir. The left side
 * stacks pairs of numerics at lefts 20 and 180: m/z range, peak width, scale, thresholds and S/N
 * settings. Below them come an Absolute/Relative switch, decimal counts and the action buttons.
 * The right side, from left 390, holds the exclude-region check box, the notch count and a
 * two-column table of excluded m/z ranges. The Full Width box, Snap To, both Find buttons and
 * Close all share AnalyzeCallback.
 */
#include "analysis/panels/vuvarazi/analyze.h"

#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildAnalyzePanel() {
    ui::PanelDef p = ui::makePanel(ANALYZE, "ANALYZE", "Peak Search Options", 630, 434);
    p.sizable = false;
    // Peak search defaults to m/z 200 through 2000, shown with 4 decimals.
    p.controls.push_back(
        ui::makeDoubleNumeric(ANALYZE_FPSTART, "ANALYZE_FPSTART", "Find Peak from m/z:", 200, 4, 15, 20));
    p.controls.push_back(
        ui::makeDoubleNumeric(ANALYZE_FPEND, "ANALYZE_FPEND", "Find Peak to m/z:", 2000, 4, 15, 180));
    p.controls.push_back(
        ui::makeDoubleNumeric(ANALYZE_FPMINWIDTH, "ANALYZE_FPMINWIDTH", "Minimum Peak Width", 3, 2, 60, 20));
    p.controls.push_back(
        ui::makeDoubleNumeric(ANALYZE_SCALE, "ANALYZE_SCALE", "Scale Factor", 1.0, 4, 60, 180));
    p.controls.push_back(ui::makeDoubleNumeric(ANALYZE_FPRELTHRESD, "ANALYZE_FPRELTHRESD",
                                               "Abundance Threshold :", 20, 2, 105, 20));
    p.controls.push_back(ui::makeDoubleNumeric(ANALYZE_FPNOISETHRESD, "ANALYZE_FPNOISETHRESD",
                                               "Noise Threshold :", 5, 2, 105, 180));
    // Binary switch with an empty caption, using item values 0 for "Absolute" and 1 for
    // "Relative".
    ui::ControlDef relative =
        ui::makeControl(ANALYZE_FPRELATIVE, "ANALYZE_FPRELATIVE", ui::CtrlKind::BinarySwitch, "", 150, 20);
    relative.items = {{"Absolute", 0}, {"Relative", 1}};
    // Starts on "Relative" (1).
    relative.value = 1;
    p.controls.push_back(relative);
    p.controls.push_back(
        ui::makeDoubleNumeric(ANALYZE_SNRATIO, "ANALYZE_SNRATIO", "S/N ratio Threshold", 3, 2, 195, 20));
    p.controls.push_back(ui::makeDoubleNumeric(ANALYZE_SHOULTHRESD, "ANALYZE_SHOULTHRESD",
                                               "S/N Shoulder Threshold", 2, 2, 195, 180));
    p.controls.push_back(
        ui::makeDoubleNumeric(ANALYZE_SNWIDTH, "ANALYZE_SNWIDTH", "S/N Width (m/z)", 100, 2, 240, 20));
    // A check box that shares AnalyzeCallback with the buttons.
    p.controls.push_back(
        ui::makeCheckBox(ANALYZE_FULLWIDTH, "ANALYZE_FULLWIDTH", "Full Width", 258, 210, AnalyzeCallback));
    // Both decimal counts range from 0 to 10. The unlabelled second one defaults to 2 and, per the
    // header, sets the decimals of abundances.
    p.controls.push_back(
        ui::makeIntNumeric(ANALYZE_PRECISION, "ANALYZE_PRECISION", "Decimals to display", 4, 0, 10, 285, 20));
    p.controls.push_back(
        ui::makeIntNumeric(ANALYZE_PRECISION2, "ANALYZE_PRECISION2", "", 2, 0, 10, 285, 180));
    p.controls.push_back(ui::makeButton(ANALYZE_FPSNAPTO, "ANALYZE_FPSNAPTO", "Snap To Zoom Cursors", 325, 20,
                                        AnalyzeCallback));
    // The callback is passed as nullptr, so changing this box triggers nothing by itself.
    p.controls.push_back(
        ui::makeCheckBox(ANALYZE_ACLOSE, "ANALYZE_ACLOSE", "Close  on Peak Processing", 325, 180, nullptr));
    p.controls.push_back(ui::makeButton(ANALYZE_FIND_SN_RATIO, "ANALYZE_FIND_SN_RATIO",
                                        "Find Peaks by S/N __Ratio Threshold", 360, 20, AnalyzeCallback));
    p.controls.push_back(ui::makeButton(ANALYZE_FIND, "ANALYZE_FIND", "Find Peaks by A__bundance Threshold",
                                        395, 20, AnalyzeCallback));
    p.controls.push_back(ui::makeButton(ANALYZE_CLOSE, "ANALYZE_CLOSE", "Close", 395, 260, AnalyzeCallback));
    p.controls.push_back(ui::makeCheckBox(ANALYZE_USEEXCLUDE, "ANALYZE_USEEXCLUDE",
                                          "Exclude Regions from Peak Picking", 15, 390, UseExclude_callback));
    // Defaults to 0 notches, with a range of 0 to 100. Changes go to NotchNum_callback.
    ui::ControlDef notches = ui::makeIntNumeric(ANALYZE_NOTCHNUM, "ANALYZE_NOTCHNUM",
                                                "Number of Exclude Notches", 0, 0, 100, 50, 390);
    notches.callback = NotchNum_callback;
    p.controls.push_back(notches);
    // No row count is set here. The two columns hold the start and end m/z of each excluded
    // region, at 4 decimals.
    ui::ControlDef table = ui::makeControl(ANALYZE_TABLE, "ANALYZE_TABLE", ui::CtrlKind::Table,
                                           "Notches to Exclude from Peak Picking", 95, 390);
    table.columns = {{"Start m/z", ui::ValueType::Double, 100, 4},
                     {"End m/z", ui::ValueType::Double, 100, 4}};
    table.width = 220;
    table.height = 300;
    p.controls.push_back(table);
    return p;
}

// Registered under kVuvaraziUir.
ui::PanelRegistrar reg(kVuvaraziUir, &buildAnalyzePanel);

} // namespace
