/*
 * Builds the resizable plot window, with a graph across the full width and three rows of
 * read-outs, captions and pan buttons under it, and attaches the PLOTMENU bar. Positions below the
 * graph are all offsets from one base `b` derived from the graph's height. The phasing-result
 * texts and the height read-out start hidden. The builder is registered under the plotting
 * resource file.
 */
#include "analysis/panels/plotting/plotpanel.h"

#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/panels/plotting_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

// Makes a read-only string control that shows `value` as its starting text, at the given width.
ui::ControlDef readout(int id, const char* name, const char* value, int top, int left, int width) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, "", top, left);
    c.type = ui::ValueType::String;
    c.value = std::string(value);
    c.indicator = true;
    c.width = width;
    return c;
}

// Makes a text-message control whose value repeats its text, so the label is available as the
// control's value as well.
ui::ControlDef caption(int id, const char* name, const char* text, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::TextMessage, text, top, left);
    c.type = ui::ValueType::String;
    c.value = std::string(text);
    return c;
}

ui::PanelDef buildPlotPanel() {
    ui::PanelDef p = ui::makePanel(PLOTPANEL, "PLOTPANEL", "New Plot Panel", 900, 560);
    // Plot_Panel_Callback receives the panel's own events, and menuBar links the bar with the
    // PLOTMENU id.
    p.callback = Plot_Panel_Callback;
    p.menuBar = PLOTMENU;

    // The graph takes the whole width; its height is 560 - 26 - 80 = 454, which leaves the menu
    // bar and the read-out rows their space inside the window.
    ui::ControlDef graph = ui::makeControl(PLOTPANEL_GRAPH, "PLOTPANEL_GRAPH", ui::CtrlKind::Graph, "", 0, 0);
    graph.width = 900;
    graph.height = 560 - kPlotMenuBarHeight - kPlotReadoutSpace;
    // The axis titles are "data point" and "Signal"; the 4 matches the graph's four cursors listed
    // in the header.
    graph.graph = {"data point", "Signal", 4};
    graph.callback = GraphCallback;
    p.controls.push_back(graph);

    // Read-outs in three rows under the graph; Plot_Panel_Callback moves them when the window
    // is resized.
    const int b = graph.height + 2;
    p.controls.push_back(caption(PLOTPANEL_TEXTMSG, "PLOTPANEL_TEXTMSG", "Zoom Cursor", b + 6, 10));
    ui::ControlDef zoom = readout(PLOTPANEL_ZOOM, "PLOTPANEL_ZOOM", "0000.000 - infinity", b + 4, 120, 225);
    // ManualZoomRange handles the zoom read-out's events; per the header, a double click on it
    // opens "Zoom Range".
    zoom.callback = ManualZoomRange;
    p.controls.push_back(zoom);
    p.controls.push_back(caption(PLOTPANEL_TEXTMSG2, "PLOTPANEL_TEXTMSG2", "Cross Cursor", b + 6, 355));
    p.controls.push_back(readout(PLOTPANEL_CROSS, "PLOTPANEL_CROSS", "0000.000 , 0000.000", b + 4, 445, 240));
    p.controls.push_back(
        caption(PLOTPANEL_TEXTMSG_2, "PLOTPANEL_TEXTMSG_2", "Data Points in File", b + 6, 700));
    // The pan buttons sit at lefts 820 and 858 and are 34 wide each, ending at 854 and 892
    // respectively.
    ui::ControlDef left =
        ui::makeButton(PLOTPANEL_MOVE_LEFT, "PLOTPANEL_MOVE_LEFT", "<<", b + 28, 820, MoveGraph);
    ui::ControlDef right =
        ui::makeButton(PLOTPANEL_MOVE_RIGHT, "PLOTPANEL_MOVE_RIGHT", ">>", b + 28, 858, MoveGraph);
    left.width = right.width = 34;
    p.controls.push_back(left);
    p.controls.push_back(right);
    p.controls.push_back(caption(PLOTPANEL_TEXTMSG_3, "PLOTPANEL_TEXTMSG_3", "Zoom Difference", b + 30, 10));
    p.controls.push_back(
        readout(PLOTPANEL_ZOOM_DIFFERENCE, "PLOTPANEL_ZOOM_DIFFERENCE", "infinity", b + 28, 120, 140));
    p.controls.push_back(readout(PLOTPANEL_DPS, "PLOTPANEL_DPS", "", b + 28, 700, 100));
    // The "Height" caption and its read-out start hidden and share the cross cursor's columns at
    // 355 and 445 on the second row.
    ui::ControlDef hlabel = caption(PLOTPANEL_HLABEL, "PLOTPANEL_HLABEL", "Height", b + 30, 355);
    hlabel.visible = false;
    p.controls.push_back(hlabel);
    ui::ControlDef height = readout(PLOTPANEL_HEIGHT, "PLOTPANEL_HEIGHT", "0000.000 ", b + 28, 445, 120);
    height.visible = false;
    p.controls.push_back(height);
    p.controls.push_back(caption(PLOTPANEL_TEXTMSG_4, "PLOTPANEL_TEXTMSG_4", "Resolving Power", b + 54, 10));
    p.controls.push_back(readout(PLOTPANEL_RP, "PLOTPANEL_RP", "", b + 52, 120, 140));
    // The parent mass is shown as a four-decimal numeric indicator rather than a string read-out,
    // and its caption is pushed first.
    ui::ControlDef pmass = ui::makeDoubleNumeric(PLOTPANEL_PMASS, "PLOTPANEL_PMASS", "", 0, 4, b + 52, 445);
    pmass.indicator = true;
    pmass.width = 120;
    p.controls.push_back(caption(PLOTPANEL_A, "PLOTPANEL_A", "Parent Mass", b + 54, 355));
    p.controls.push_back(pmass);
    p.controls.push_back(readout(PLOTPANEL_NUMBER, "PLOTPANEL_NUMBER", "", b + 52, 850, 40));
    // The phasing run's result texts.
    for (auto [id, name, top, left, width] :
         {std::tuple{PLOTPANEL_ATERM, "PLOTPANEL_ATERM", b + 30, 268, 85},
          std::tuple{PLOTPANEL_B, "PLOTPANEL_B", b + 54, 268, 85},
          std::tuple{PLOTPANEL_CTERM, "PLOTPANEL_CTERM", b + 30, 575, 120},
          std::tuple{PLOTPANEL_SCORE, "PLOTPANEL_SCORE", b + 54, 575, 150},
          std::tuple{PLOTPANEL_DROP, "PLOTPANEL_DROP", b + 54, 730, 110}}) {
        ui::ControlDef c = caption(id, name, "", top, left);
        c.visible = false;
        c.width = width;
        p.controls.push_back(c);
    }
    // The decoration spans 845..895 horizontally and b+48..b+76 vertically, so it frames the
    // slot-number read-out at 850..890 on the third row.
    ui::ControlDef deco = ui::makeControl(PLOTPANEL_DECORATION, "PLOTPANEL_DECORATION",
                                          ui::CtrlKind::Decoration, "", b + 48, 845);
    deco.width = 50;
    deco.height = 28;
    p.controls.push_back(deco);
    return p;
}

ui::PanelRegistrar reg(kPlottingUir, &buildPlotPanel);

} // namespace
