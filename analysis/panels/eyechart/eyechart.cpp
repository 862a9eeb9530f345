/*
 * Builds the Ink Blot panel and registers it under the eyechart resource file. A graph of carbon
 * number against DBE has its own callback, with read-outs below it and 28 switch check boxes plus
 * a Refresh button beside it. The panel, the graph, each switch and the button are wired to
 * callbacks from the ink blot callback header. This file fixes only the layout, ids and initial
 * values.
 */
#include "analysis/panels/eyechart/eyechart.h"

#include "analysis/gui/petro/ink_blot_callbacks.h"
#include "analysis/panels/eyechart_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>
#include <vector>

namespace {

// An integer indicator with range -2^30 to 2^30 (±1073741824) and width 90; its two uses sit at
// top 515, 110 pixels apart.
ui::ControlDef readout(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, -(1 << 30), 1 << 30, top, left);
    c.indicator = true;
    c.width = 90;
    return c;
}

ui::PanelDef buildEyechart() {
    ui::PanelDef p = ui::makePanel(EYECHART, "EYECHART", "Ink Blot", 860, 560);
    p.callback = EyeChart_Callback;
    ui::ControlDef graph = ui::makeControl(EYECHART_GRAPH, "EYECHART_GRAPH", ui::CtrlKind::Graph, "", 10, 10);
    // At 620 by 480 from top 10, left 10, the graph ends at 490 and 630, so the read-outs at top
    // 515 clear its bottom edge.
    graph.width = 620;
    graph.height = 480;
    graph.graph = {"Carbon Number", "DBE", 0};
    graph.callback = EyeCandy_Callback;
    p.controls.push_back(graph);
    p.controls.push_back(readout(EYECHART_MAXCN, "EYECHART_MAXCN", "Max Carbon Num", 515, 10));
    p.controls.push_back(readout(EYECHART_MAXDBE, "EYECHART_MAXDBE", "Max DBE", 515, 120));
    ui::ControlDef origin =
        ui::makeDoubleNumeric(EYECHART_ORIGIN, "EYECHART_ORIGIN", "Value at 0,0", 0.0, 3, 515, 230);
    origin.indicator = true;
    origin.width = 110;
    p.controls.push_back(origin);
    // The note's string value starts empty; at width 270 from left 360 it ends at 630, in line
    // with the graph's right edge.
    ui::ControlDef note =
        ui::makeControl(EYECHART_NOTE, "EYECHART_NOTE", ui::CtrlKind::TextMessage, "", 518, 360);
    note.type = ui::ValueType::String;
    note.value = std::string();
    note.width = 270;
    p.controls.push_back(note);

    struct Switch {
        int id;
        const char* name;
        const char* label;
    };
    // The entries follow the enum's order, S1 through Everything, and that order also fixes where
    // each one appears on screen.
    const std::vector<Switch> switches = {
        {EYECHART_S1, "EYECHART_S1", "S1"},         {EYECHART_S2, "EYECHART_S2", "S2"},
        {EYECHART_S3, "EYECHART_S3", "S3"},         {EYECHART_S4, "EYECHART_S4", "S4"},
        {EYECHART_S5, "EYECHART_S5", "S5"},         {EYECHART_S6, "EYECHART_S6", "S6"},
        {EYECHART_N1, "EYECHART_N1", "N1"},         {EYECHART_N2, "EYECHART_N2", "N2"},
        {EYECHART_N3, "EYECHART_N3", "N3"},         {EYECHART_O1, "EYECHART_O1", "O1"},
        {EYECHART_O2, "EYECHART_O2", "O2"},         {EYECHART_O3, "EYECHART_O3", "O3"},
        {EYECHART_O4, "EYECHART_O4", "O4"},         {EYECHART_O5, "EYECHART_O5", "O5"},
        {EYECHART_O6, "EYECHART_O6", "O6"},         {EYECHART_O7, "EYECHART_O7", "O7"},
        {EYECHART_O8, "EYECHART_O8", "O8"},         {EYECHART_O9, "EYECHART_O9", "O9"},
        {EYECHART_SO1, "EYECHART_SO1", "SO1"},      {EYECHART_SO2, "EYECHART_SO2", "SO2"},
        {EYECHART_SO3, "EYECHART_SO3", "SO3"},      {EYECHART_N1_O1, "EYECHART_N1_O1", "N1O1"},
        {EYECHART_N1_O2, "EYECHART_N1_O2", "N1O2"}, {EYECHART_N1_O3, "EYECHART_N1_O3", "N1O3"},
        {EYECHART_N1_S1, "EYECHART_N1_S1", "N1S1"}, {EYECHART_N1_13C1, "EYECHART_N1_13C1", "N1 13C1"},
        {EYECHART_HC, "EYECHART_HC", "HC"},         {EYECHART_ALL, "EYECHART_ALL", "Everything"},
    };
    // Two columns of switches beside the graph.
    for (std::size_t i = 0; i < switches.size(); ++i) {
        // Fourteen per column, 30 pixels apart: entry 13 (O5) ends the first column at top 404,
        // and entry 14 (O6) starts the second at top 14, left 750.
        const int top = 14 + static_cast<int>(i % 14) * 30;
        const int left = 650 + static_cast<int>(i / 14) * 100;
        ui::ControlDef s = ui::makeCheckBox(switches[i].id, switches[i].name, switches[i].label, top, left,
                                            ecpressed_callback);
        // Only HC starts checked; Everything and all the other switches start off.
        s.value = switches[i].id == EYECHART_HC ? 1 : 0;
        p.controls.push_back(s);
    }
    // Sits at top 460, under both columns whose last rows are at 404, and at width 180 spans both
    // of them.
    ui::ControlDef redraw =
        ui::makeButton(EYECHART_REDRAW, "EYECHART_REDRAW", "__Refresh", 460, 650, Redraw_callback);
    redraw.width = 180;
    p.controls.push_back(redraw);
    return p;
}

ui::PanelRegistrar reg(kEyechartUir, &buildEyechart);

} // namespace
