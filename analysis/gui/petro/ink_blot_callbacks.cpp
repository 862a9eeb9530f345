/*
 * Builds Ink Blot maps of abundance over carbon number and DBE from the C distribution table of
 * PETRO. CarbonTableRows reads that table each time a map is drawn, so later edits show on the
 * next Refresh. The class switches act as a radio group matched by class text, and Refresh draws
 * either all rows or the rows of the class whose switch is on. Opening the window starts from the
 * first class in the table. Closing discards the window and clears EyechartPanelHandle when it
 * still names that window.
 */
#include "analysis/gui/petro/ink_blot_callbacks.h"

#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/panels/eyechart/eyechart.h"
#include "analysis/panels/eyechart_panels.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/petro/ink_blot.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <cstdio>
#include <string>
#include <vector>

int EyechartPanelHandle = -1;

namespace {

// The class switches in the order a Refresh reads them, with the class text each selects as the
// class texts of the assignment write it.
struct ClassSwitch {
    int control;
    std::string classText;
};

// Takes each family's switch IDs to be consecutive from its first control, for example EYECHART_O1
// + 8 for O9. Every text starts with a comma and, apart from HC, ends with a space, so it compares
// equal to a whole group cell.
std::vector<ClassSwitch> ClassSwitches() {
    std::vector<ClassSwitch> out;
    for (int k = 1; k <= 6; ++k)
        out.push_back({EYECHART_S1 + k - 1, ",S" + std::to_string(k) + " "});
    for (int k = 1; k <= 3; ++k)
        out.push_back({EYECHART_N1 + k - 1, ",N" + std::to_string(k) + " "});
    for (int k = 1; k <= 9; ++k)
        out.push_back({EYECHART_O1 + k - 1, ",O" + std::to_string(k) + " "});
    // Sulfur-oxygen classes: the assignment writes O before S.
    for (int k = 1; k <= 3; ++k)
        out.push_back({EYECHART_SO1 + k - 1, ",O" + std::to_string(k) + " S1 "});
    for (int k = 1; k <= 3; ++k)
        out.push_back({EYECHART_N1_O1 + k - 1, ",N1 O" + std::to_string(k) + " "});
    out.push_back({EYECHART_N1_S1, ",N1 S1 "});
    // The class text uses the first user-defined symbol from the formula settings, so it follows
    // whatever that setting holds.
    out.push_back({EYECHART_N1_13C1, ",N1 " + PetroFormulaSettings().userSymbol(0) + "1 "});
    out.push_back({EYECHART_HC, ",HC"});
    return out;
}

// The rows of the C distribution table of the PETRO panel.
std::vector<InkBlotRow> CarbonTableRows() {
    // Columns 3, 4, 7 and 9 hold abundance, DBE, class text and carbon number.
    std::vector<InkBlotRow> rows;
    int count = 0;
    ui::getNumTableRows(CarbonNumPanelHandle, CARBONNUM_TABLE, count);
    for (int r = 1; r <= count; ++r) {
        ui::Value abundance, dbe, group, carbon;
        ui::getTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, r, 3, abundance);
        ui::getTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, r, 4, dbe);
        ui::getTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, r, 7, group);
        ui::getTableCellVal(CarbonNumPanelHandle, CARBONNUM_TABLE, r, 9, carbon);
        InkBlotRow row;
        // A cell that cannot be read as a number counts as 0, and a group cell that is not text
        // leaves the class empty.
        auto number = [](const ui::Value& v) {
            if (const double* d = std::get_if<double>(&v))
                return *d;
            if (const int* i = std::get_if<int>(&v))
                return static_cast<double>(*i);
            return 0.0;
        };
        row.abundance = number(abundance);
        row.dbe = number(dbe);
        row.carbon = static_cast<int>(number(carbon));
        if (const std::string* s = std::get_if<std::string>(&group))
            row.group = *s;
        rows.push_back(std::move(row));
    }
    return rows;
}

void DrawInkBlot(int panel, std::span<const InkBlotRow> rows) {
    char line[160];
    // Prints MaxDBE twice to the console before the map is built with that same limit.
    std::snprintf(line, sizeof line, "globale dbe limit = %i and dbe_limit = %i\n", MaxDBE, MaxDBE);
    ui::consoleWrite(line);
    const InkBlotMap map = BuildInkBlotMap(rows, MaxDBE);
    ui::setCtrlVal(panel, EYECHART_MAXDBE, map.maxDbe);
    ui::setCtrlVal(panel, EYECHART_MAXCN, map.maxCarbon);
    // Removes every earlier plot first, so a Refresh replaces the map rather than layering over
    // it.
    ui::deleteGraphPlot(panel, EYECHART_GRAPH, -1, false);
    std::vector<ui::ColorMapEntry> colors;
    for (const ColorMapEntry& e : DefineColormap(map.largest))
        colors.push_back({e.value, e.color});
    // The grid is drawn as (maxCarbon + 1) by (maxDbe + 1) cells, so carbon 0 and DBE 0 each have
    // a column and row.
    ui::plotIntensity(panel, EYECHART_GRAPH, map.grid.data(), map.maxCarbon + 1, map.maxDbe + 1, colors,
                      kInkBlotAboveColor, true);
    ui::setCtrlVal(panel, EYECHART_ORIGIN, map.at(0, 0));
    std::string note;
    // Tells the user how many rows fell outside the map, for example "1 row outside the map not
    // drawn". The empty note written when none did clears any note left from the previous map.
    if (map.outside > 0) {
        std::snprintf(line, sizeof line, "%i row%s outside the map not drawn", map.outside,
                      map.outside == 1 ? "" : "s");
        note = line;
    }
    ui::setCtrlVal(panel, EYECHART_NOTE, note);
    ui::displayPanel(panel);
}

// The switches show the class the map was drawn for: the one whose class text is `group`, none
// where no switch names it.
void showClassSwitch(int panel, const std::string& group) {
    for (const ClassSwitch& s : ClassSwitches())
        ui::setCtrlVal(panel, s.control, s.classText == group ? 1 : 0);
    ui::setCtrlVal(panel, EYECHART_ALL, 0);
}

} // namespace

int CallEyePanel_Callback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const int panel = ui::loadPanel(0, kEyechartUir, EYECHART);
    if (panel < 0)
        return 0;
    // A new window is loaded on every press, and the handle follows the most recent one.
    EyechartPanelHandle = panel;
    const std::vector<InkBlotRow> rows = CarbonTableRows();
    const std::span<const InkBlotRow> first = FirstClassRows(rows);
    // The first map is the table's leading class (the most abundant): its switch is the one on,
    // so that the window names what it draws and Refresh draws it again.
    showClassSwitch(panel, first.empty() ? std::string() : first.front().group);
    DrawInkBlot(panel, first);
    return 0;
}

int Redraw_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const std::vector<InkBlotRow> rows = CarbonTableRows();
    // ALL takes precedence and draws every row, whatever the class switches show.
    if (ui::ctrlInt(panel, EYECHART_ALL)) {
        DrawInkBlot(panel, rows);
        return 0;
    }
    std::string selected;
    // When several switches are on, the last one in ClassSwitches order wins.
    for (const ClassSwitch& s : ClassSwitches())
        if (ui::ctrlInt(panel, s.control))
            selected = s.classText;
    // No switch on, or a class with no rows, shows the popup and returns -1 without redrawing.
    const auto chosen = selected.empty() ? std::nullopt : ClassRows(rows, selected);
    if (!chosen) {
        ui::messagePopup("No matching class found.", "Please try a different class.");
        return -1;
    }
    DrawInkBlot(panel, *chosen);
    return 0;
}

// Makes the pressed switch the only one on among the class switches and ALL. Pressing ALL clears
// every class switch.
int ecpressed_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    for (const ClassSwitch& s : ClassSwitches())
        if (s.control != control)
            ui::setCtrlVal(panel, s.control, 0);
    if (control != EYECHART_ALL)
        ui::setCtrlVal(panel, EYECHART_ALL, 0);
    ui::setCtrlVal(panel, control, 1);
    return 0;
}

// Double-clicking the map writes the click's two event values into the ORIGIN label. The value
// shown stays the one for cell 0, 0.
int EyeCandy_Callback(int panel, int, int event, void*, int eventData1, int eventData2) {
    if (event != ui::EVENT_LEFT_DOUBLE_CLICK)
        return 0;
    char label[64];
    std::snprintf(label, sizeof label, "Value at %i, %i", eventData1, eventData2);
    ui::setCtrlAttr(panel, EYECHART_ORIGIN, ui::Attr::Label, std::string(label));
    return 0;
}

int EyeChart_Callback(int panel, int event, void*, int, int) {
    if (event != ui::EVENT_CLOSE)
        return 0;
    ui::discardPanel(panel);
    if (EyechartPanelHandle == panel)
        EyechartPanelHandle = -1;
    return 0;
}
