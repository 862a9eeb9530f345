/*
 * Builds the KENDRICK panel in three rows around a check-mark peak list: series commands at the
 * top, labelling and assignment results in the middle, and save, calibrate and search commands at
 * the bottom. The middle and bottom rows are derived from kKendrickPanelMinHeight, so changing
 * that one constant moves them together. Most buttons report to KendrickCallback, a few carry
 * their own callbacks, and several controls start hidden or dimmed.
 */
#include "analysis/panels/vuvarazi/kendrick.h"

#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/petro/petro_forwarded_callbacks.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

// With the minimum height of 497, the bottom row is at 462, the middle row at 425 and the result
// boxes at 429, four pixels below the middle-row buttons.
constexpr int kBottomRow = kKendrickPanelMinHeight - 35;
constexpr int kMiddleRow = kKendrickPanelMinHeight - 72;
constexpr int kResultRow = kKendrickPanelMinHeight - 68;

// Makes a command button of the given width that reports to KendrickCallback unless another
// callback is passed.
ui::ControlDef button(int id, const char* name, const char* label, int top, int left, int width,
                      ui::CtrlCallback callback = KendrickCallback) {
    ui::ControlDef b = ui::makeButton(id, name, label, top, left, callback);
    b.width = width;
    return b;
}

// Makes a read-only numeric with three decimals for one assignment result, placed on kResultRow at
// the given left edge.
ui::ControlDef result(int id, const char* name, const char* label, int left) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, 0.0, 3, kResultRow, left);
    c.indicator = true;
    c.visible = false; // shown once a formula assignment has run
    c.width = 90;
    return c;
}

// The top row sits below the captions of its number boxes; the list below the row and the two
// lines of its column headings.
constexpr int kTopRow = 20, kListTop = kKendrickListTop;

ui::PanelDef buildKendrickPanel() {
    ui::PanelDef p = ui::makePanel(KENDRICK, "KENDRICK", "Kendrick Peaks Found", kKendrickPanelWidth,
                                   kKendrickPanelMinHeight);
    p.callback = Kendrick_Callback;

    // Series selection and the quick calibration.
    p.controls.push_back(
        button(KENDRICK_FINDMAX, "KENDRICK_FINDMAX", "__Find Abund Kendrick", kTopRow, 10, 140));
    ui::ControlDef nextMax =
        button(KENDRICK_NEXTMAX, "KENDRICK_NEXTMAX", "__Next Abund Kendrick", kTopRow, 155, 140);
    nextMax.dimmed = true;
    p.controls.push_back(nextMax);
    p.controls.push_back(
        button(KENDRICK_QUICKCAL, "KENDRICK_QUICKCAL", "__Quick Calibrate Series", kTopRow, 300, 160));
    ui::ControlDef minSeries =
        ui::makeIntNumeric(KENDRICK_MINSERIES, "KENDRICK_MINSERIES", "MinNum", 4, 1, 100000, kTopRow, 500);
    minSeries.width = 50;
    p.controls.push_back(minSeries);
    ui::ControlDef sum =
        ui::makeDoubleNumeric(KENDRICK_CURR_K_ABUN, "KENDRICK_CURR_K_ABUN", "", 0.0, 4, kTopRow, 600);
    sum.indicator = true;
    sum.width = 90;
    p.controls.push_back(sum);

    // Each column width below is the gap to the next column's start; for example, Number is 80 -
    // 18 = 62. The widths sum to 800, which is the Formula start of 500 plus its 300.
    ui::ControlDef rows =
        ui::makeControl(KENDRICK_NUMBER, "KENDRICK_NUMBER", ui::CtrlKind::ListBox, "", kListTop, 10);
    // Headings over the row columns, which start at 18, 80, 145, 220, 280, 325, 370, 422 and 465
    // pixels and centre their text up to the next column; the formula follows at 500.
    rows.columns = {{"", ui::ValueType::String, 18, 0},
                    {"Number", ui::ValueType::String, 62, 0},
                    {"m/z", ui::ValueType::String, 65, 0},
                    {"Rel. Abun.", ui::ValueType::String, 75, 0},
                    {"Kendrick Mass", ui::ValueType::String, 60, 0},
                    {"Nom. Mass", ui::ValueType::String, 45, 0},
                    {"Odd", ui::ValueType::String, 45, 0},
                    {"Z*", ui::ValueType::String, 52, 0},
                    {"KMD", ui::ValueType::String, 43, 0},
                    {"Series", ui::ValueType::String, 35, 0},
                    {"Formula", ui::ValueType::String, 300, 0}};
    rows.checkMode = true;
    // This leaves a 10-pixel margin on each side: 864 - 20 = 844.
    rows.width = kKendrickPanelWidth - 20;
    // The list fills from kListTop down to 20 pixels above the middle row: 425 - 20 - 80 = 325
    // pixels.
    rows.height = kMiddleRow - 20 - kListTop;
    // List events, such as checking a row, go to the same KendrickCallback as the buttons.
    rows.callback = KendrickCallback;
    p.controls.push_back(rows);

    ui::ControlDef check = button(KENDRICK_CHECKFORMULA, "KENDRICK_CHECKFORMULA", "CheckFormula", kMiddleRow,
                                  100, 90, CheckFormulaCallback);
    check.visible = false;
    p.controls.push_back(check);
    // Labels Off and Label share the same spot at left 10. Labels Off starts hidden, so only Label
    // shows at first.
    ui::ControlDef kill =
        button(KENDRICK_KILL_LABEL, "KENDRICK_KILL_LABEL", "Labels Off", kMiddleRow, 10, 80);
    kill.visible = false;
    p.controls.push_back(kill);
    p.controls.push_back(button(KENDRICK_LABEL, "KENDRICK_LABEL", "Label", kMiddleRow, 10, 80));
    // The default of -1 equals the lower bound, so the box can hold "no hit yet". The upper bound
    // 1 << 30 is 1073741824.
    ui::ControlDef searched = ui::makeIntNumeric(KENDRICK_SEARCHED, "KENDRICK_SEARCHED", "Search Start Index",
                                                 -1, -1, 1 << 30, kMiddleRow, 200);
    searched.width = 70;
    p.controls.push_back(searched);
    // The four result boxes sit on the result row at left 300, 440, 560 and 690, each 90 wide, and
    // all of them start hidden.
    p.controls.push_back(result(KENDRICK_RMS, "KENDRICK_RMS", "RMS error - assigned", 300));
    p.controls.push_back(result(KENDRICK_RMS_OUTLIER, "KENDRICK_RMS_OUTLIER", "RMS outlier", 440));
    p.controls.push_back(result(KENDRICK_PERCENT, "KENDRICK_PERCENT", "% abun assigned", 560));
    p.controls.push_back(result(KENDRICK_PERCENT2, "KENDRICK_PERCENT2", "% abun assigned (series)", 690));

    // Lays the bottom buttons out left to right with 5-pixel gaps: Exit at 10, Save Relative at
    // 70, Save Absolute at 175, Save 3 at 280, Calibrate at 340, Calibrate Ref File at 420 and
    // Locate at 545. That leaves left at 610.
    int left = 10;
    for (auto [id, name, label, width] :
         {std::tuple{KENDRICK_CLOSE, "KENDRICK_CLOSE", "__Exit", 55},
          std::tuple{KENDRICK_SAVE, "KENDRICK_SAVE", "__Save. Relative", 100},
          std::tuple{KENDRICK_SAVE2, "KENDRICK_SAVE2", "Save __Absolute", 100},
          std::tuple{KENDRICK_SAVE3, "KENDRICK_SAVE3", "Save 3", 55},
          std::tuple{KENDRICK_CALIBRATE, "KENDRICK_CALIBRATE", "__Calibrate", 75},
          std::tuple{KENDRICK_ACALIBRATE, "KENDRICK_ACALIBRATE", "Calibrate __Ref File", 120},
          std::tuple{KENDRICK_LOCATE, "KENDRICK_LOCATE", "__Locate", 60}}) {
        p.controls.push_back(button(id, name, label, kBottomRow, left, width));
        left += width + 5;
    }
    // Placed at left 610, the same spot as the search text that follows. It starts hidden, so the
    // search text is what shows there.
    ui::ControlDef formula = button(KENDRICK_FORMLA_CALCULATOR, "KENDRICK_FORMLA_CALCULATOR",
                                    "__Formula Calculator", kBottomRow, left, 120, formulacal_callback);
    formula.visible = false; // the Kendrick step hides it
    p.controls.push_back(formula);
    ui::ControlDef text = ui::makeControl(KENDRICK_STRING, "KENDRICK_STRING", ui::CtrlKind::String,
                                          "SearchText", kBottomRow, left);
    text.type = ui::ValueType::String;
    text.value = std::string();
    text.width = 120;
    text.callback = k_string_callback;
    p.controls.push_back(text);
    // Placed 125 to the right of the search text, which is its 120 width plus a 5-pixel gap,
    // giving left 735.
    p.controls.push_back(button(KENDRICK_K_SEARCH, "KENDRICK_K_SEARCH", "__Table Search", kBottomRow,
                                left + 125, 100, k_search_callback));
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildKendrickPanel);

} // namespace
