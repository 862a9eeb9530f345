/*
 * Builds the "Peaks Found" panel definition and registers it with the vuvarazi resource: a
 * checkable multi-column list of peaks above two rows of controls, with every button reporting to
 * PeakList2Callback, plus three numeric fit settings. Nothing here fills the list; it only fixes
 * the layout, the column headings and the starting values.
 */
#include "analysis/panels/vuvarazi/peaklist2.h"

#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// Numeric for the bottom row: the 2 and 420 are shared by all three uses, and only the left edge
// varies (10, 160, 310). The width of 130 keeps neighbours apart, for example 10 + 130 = 140 ends
// before 160.
ui::ControlDef percent(int id, const char* name, const char* label, double value, int left) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, value, 2, 420, left);
    c.width = 130;
    return c;
}

ui::PanelDef buildPeaklist2Panel() {
    ui::PanelDef p = ui::makePanel(PEAKLIST2, "PEAKLIST2", "Peaks Found", 720, 500);
    ui::ControlDef rows =
        ui::makeControl(PEAKLIST2_NUMBER, "PEAKLIST2_NUMBER", ui::CtrlKind::ListBox, "", 40, 10);
    // Check marks let the user tick single peaks; the empty heading 30 wide sits over them.
    rows.checkMode = true;
    // Headings over the columns of the rows (check mark, number, m/z, frequency, relative and
    // scaled abundance, resolving power, S/N), each as wide as the column it names.
    rows.columns = {{"", ui::ValueType::String, 30, 0},
                    {"", ui::ValueType::String, 70, 0},
                    {"m/z", ui::ValueType::String, 100, 0},
                    {"Frequency", ui::ValueType::String, 100, 0},
                    {"Rel Abundance", ui::ValueType::String, 110, 0},
                    {"Scaled Abundance", ui::ValueType::String, 110, 0},
                    {"RP", ui::ValueType::String, 80, 0},
                    {"S/N", ui::ValueType::String, 80, 0}};
    // Room for the S/N column, the last, beside the scroll bar.
    rows.width = 700;
    // The eight column widths add up to 680, so a width of 700 leaves 20 for the scroll bar. A
    // height of 360 from top 40 ends the list at 400, above the rows at 420 and 460.
    rows.height = 360;
    p.controls.push_back(rows);
    p.controls.push_back(
        ui::makeButton(PEAKLIST2_CLOSE, "PEAKLIST2_CLOSE", "E__xit", 460, 10, PeakList2Callback));
    p.controls.push_back(
        ui::makeButton(PEAKLIST2_SAVE, "PEAKLIST2_SAVE", "__Save Relative", 460, 90, PeakList2Callback));
    ui::ControlDef sr2 =
        ui::makeButton(PEAKLIST2_SAVE2, "PEAKLIST2_SAVE2", "SR2", 460, 200, PeakList2Callback);
    // Narrowed so that, starting at 200, it ends at 255, before the next button on the same row at
    // 260.
    sr2.width = 55;
    p.controls.push_back(sr2);
    p.controls.push_back(ui::makeButton(PEAKLIST2_SAVE_2, "PEAKLIST2_SAVE_2", "Save __Relative w SN", 460,
                                        260, PeakList2Callback));
    p.controls.push_back(ui::makeButton(PEAKLIST2_CALIBRATE_AUTO, "PEAKLIST2_CALIBRATE_AUTO",
                                        "__Auto calibrate", 460, 410, PeakList2Callback));
    p.controls.push_back(ui::makeButton(PEAKLIST2_CALIBRATE, "PEAKLIST2_CALIBRATE", "__Calibrate", 460, 520,
                                        PeakList2Callback));
    p.controls.push_back(
        ui::makeButton(PEAKLIST2_LABEL, "PEAKLIST2_LABEL", "__Label", 460, 610, PeakList2Callback));
    p.controls.push_back(
        ui::makeButton(PEAKLIST2_HDHELP, "PEAKLIST2_HDHELP", "__HD Helper", 420, 610, PeakList2Callback));
    p.controls.push_back(
        ui::makeButton(PEAKLIST2_KENDRICK, "PEAKLIST2_KENDRICK", "__Kendrick", 420, 520, PeakList2Callback));
    p.controls.push_back(percent(PEAKLIST2_KENFIT, "PEAKLIST2_KENFIT", "Kendrick Fit (ppm)", 0.50, 10));
    p.controls.push_back(percent(PEAKLIST2_ABUNHI, "PEAKLIST2_ABUNHI", "Abun Fit Hi (%)", 50.00, 160));
    p.controls.push_back(percent(PEAKLIST2_ABUNLO, "PEAKLIST2_ABUNLO", "Abun Fit Lo (%)", 50.00, 310));
    return p;
}

// Constructing this namespace-scope object is what adds the builder to the resource. The unnamed
// namespace keeps the name reg, which other panel files also use, local to this file.
ui::PanelRegistrar reg(kVuvaraziUir, &buildPeaklist2Panel);

} // namespace
