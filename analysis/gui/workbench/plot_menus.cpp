// The plot window's menu bar and the graph's pop-up menu: zoom commands, x units and y
// scaling on the current slot.
#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/annotations.h"
#include "analysis/gui/workbench/chromatogram_commands.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/gui/workbench/plot_window_hooks.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/manualzoom.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/display/zoom.h"
#include "platform/runtime/popups.h"
#include "platform/text/number_format.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <initializer_list>

namespace {

using ui::WaitCursor;

// Radio groups of the menu bar: checkOnly checks the chosen item of one group and unchecks the
// rest of that group.
constexpr std::initializer_list<int> kXUnitItems = {
    PLOTMENU_ATTRIB_XUNITS_TIME,      PLOTMENU_ATTRIB_XUNITS_POINT,     PLOTMENU_ATTRIB_XUNITS_MZ,
    PLOTMENU_ATTRIB_XUNITS_FREQUENCY, PLOTMENU_ATTRIB_XUNITS_PEAK_LIST, PLOTMENU_ATTRIB_XUNITS_CHROMAT};
constexpr std::initializer_list<int> kYUnitItems = {PLOTMENU_ATTRIB_YUNITS_ABSOLUTE,
                                                    PLOTMENU_ATTRIB_YUNITS_RELATIVE};
constexpr std::initializer_list<int> kYAxisItems = {PLOTMENU_ATTRIB_YAXIS_LOCAL,
                                                    PLOTMENU_ATTRIB_YAXIS_GLOBAL};

// Sets Checked on every item of `siblings`, 1 for `item` and 0 for the others; an `item` outside
// the list leaves the whole group unchecked.
void checkOnly(int menuBar, int item, std::initializer_list<int> siblings) {
    for (int sibling : siblings)
        ui::setMenuBarAttr(menuBar, sibling, ui::MenuAttr::Checked, sibling == item ? 1 : 0);
}

// Maps an x-unit menu id to its choice; PLOTMENU_ATTRIB_XUNITS_CHROMAT and any id not listed here
// fall to Chromatogram.
XUnitChoice choiceOf(int item) {
    switch (item) {
    case PLOTMENU_ATTRIB_XUNITS_TIME:
        return XUnitChoice::Time;
    case PLOTMENU_ATTRIB_XUNITS_POINT:
        return XUnitChoice::Point;
    case PLOTMENU_ATTRIB_XUNITS_MZ:
        return XUnitChoice::Mz;
    case PLOTMENU_ATTRIB_XUNITS_FREQUENCY:
        return XUnitChoice::Frequency;
    case PLOTMENU_ATTRIB_XUNITS_PEAK_LIST:
        return XUnitChoice::PeakList;
    default:
        return XUnitChoice::Chromatogram;
    }
}

// Zoom In's interval: the mass-range request, then a right drag, then cursors 1 and 2.
void zoomInterval(int panel, double& x1, double& x2) {
    // Each source is used up once read: clearing its flag makes the next Zoom In fall through to
    // the next source instead of reusing the same interval.
    if (MassRangeZoomRequest) {
        x1 = MassRangeLeft;
        x2 = MassRangeRight;
        MassRangeZoomRequest = 0;
    } else if (RightDragPending) {
        x1 = RightDragStart;
        x2 = RightDragEnd;
        RightDragPending = 0;
    } else {
        // Only the x positions are wanted; both calls write the same y, which is then dropped.
        double y = 0;
        ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 1, x1, y);
        ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 2, x2, y);
    }
}

// Switches the current slot's x unit through SwitchXUnit and, when the new unit needs the raw
// transient, loads it through RawTransientLoadHook before anything on screen changes.
void switchXUnit(int menuBar, int item, int panel) {
    const int slot = CurrentSlotIndex;
    SpectrumSlot& s = panels[slot];
    // SwitchXUnit can change these four fields before the raw file is read, so they are kept to
    // put the slot back if loading fails.
    const int unitBefore = s.x_unit, domainBefore = s.spectrum.domain;
    const int16_t newPanelBefore = s.new_panel;
    const double panStepBefore = s.pan_step;
    const XUnitSwitch sw = SwitchXUnit(s, choiceOf(item), HighMass);
    if (!sw.ok) {
        // A refusal with an empty message is silent.
        if (!sw.message.empty())
            ui::messagePopup(sw.title, sw.message);
        return;
    }
    if (sw.loadRawFile) {
        // An unset hook counts as a failed load, as does any nonzero return.
        if (!RawTransientLoadHook || RawTransientLoadHook(slot) != 0) {
            // The raw file could not be read: the peak list stays as it was shown.
            s.x_unit = unitBefore;
            s.new_panel = newPanelBefore;
            s.pan_step = panStepBefore;
            s.spectrum.domain = domainBefore;
            return;
        }
        // Reached only after a successful load, so the ranges are reset to the transient just
        // read.
        ResetRangesForTransient(s);
    }
    // Axis name, check mark and redraw come last, so a refused or failed switch leaves the menu
    // showing the unit the slot still has.
    ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::XName, sw.axisName);
    checkOnly(menuBar, item, kXUnitItems);
    Update_Display(slot);
}

} // namespace

// Runs a plot-menu item on the current slot's window. A null callbackData lets zoom items redraw;
// any other value leaves drawing to the caller, as ResetSlotView does. Zoom Full > Set never
// redraws, and the y items always do.
void PlotMenuCallback(int menuBar, int item, void* callbackData, int panel) {
    if (CurrentSlotIndex < 0)
        return;
    const int plot = PlotPanelOf(CurrentSlotIndex);
    if (!plot)
        return;
    // A call from another panel or without a menu bar is retargeted to the current slot's window
    // and its menu bar, so check marks land where the slot is shown.
    if (panel != plot || menuBar <= 0) {
        panel = plot;
        menuBar = ui::getPanelMenuBar(plot);
    }
    // Keeps the wait cursor up until the callback returns.
    WaitCursor wait;
    SpectrumSlot& s = panels[CurrentSlotIndex];
    const bool redraw = callbackData == nullptr;
    switch (item) {
    case PLOTMENU_ZOOM_IN: {
        double x1 = 0, x2 = 0;
        zoomInterval(panel, x1, x2);
        ZoomInRange(s, x1, x2);
        if (redraw)
            Update_Display(CurrentSlotIndex);
        break;
    }
    case PLOTMENU_ZOOM_INALL:
        // Zoom In All reloads the plot panels from the main panel, then sends a commit event to
        // the manual zoom panel's Current control.
        LoadPlotPanels(ui::mainPanel());
        CurrentZoom_callback(ManualZoomPanelHandle, MANUALZOOM_CURRENT, ui::EVENT_COMMIT, nullptr, 0, 0);
        break;
    case PLOTMENU_ZOOM_LAST:
        ZoomLast(s);
        if (redraw)
            Update_Display(CurrentSlotIndex);
        break;
    case PLOTMENU_ZOOM_FULL_DISPLAY:
        ZoomFullDisplay(s);
        if (redraw)
            Update_Display(CurrentSlotIndex);
        break;
    case PLOTMENU_ZOOM_FULL_SET:
        ZoomFullSetToCurrent(s);
        break;
    case PLOTMENU_ZOOM_FULL_RESET:
        ZoomFullReset(s);
        if (redraw)
            Update_Display(CurrentSlotIndex);
        break;
    case PLOTMENU_ZOOM_EXACT:
        // Exact zoom is run as a left double-click event on the window's zoom control, through
        // ManualZoomRange.
        ManualZoomRange(panel, PLOTPANEL_ZOOM, ui::EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
        break;
    case PLOTMENU_ATTRIB_XUNITS_TIME:
    case PLOTMENU_ATTRIB_XUNITS_POINT:
    case PLOTMENU_ATTRIB_XUNITS_MZ:
    case PLOTMENU_ATTRIB_XUNITS_FREQUENCY:
    case PLOTMENU_ATTRIB_XUNITS_PEAK_LIST:
    case PLOTMENU_ATTRIB_XUNITS_CHROMAT:
        switchXUnit(menuBar, item, panel);
        break;
    case PLOTMENU_ATTRIB_YUNITS_ABSOLUTE:
    case PLOTMENU_ATTRIB_YUNITS_RELATIVE: {
        // A relative signal gets plain float labels, an absolute one scientific notation.
        const bool relative = item == PLOTMENU_ATTRIB_YUNITS_RELATIVE;
        s.y_relative = relative ? 1 : 0;
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::YName,
                         std::string(relative ? "Relative Signal" : "Absolute Signal"));
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::YLabelFormat,
                         relative ? ui::AXIS_FORMAT_FLOAT : ui::AXIS_FORMAT_SCIENTIFIC);
        checkOnly(menuBar, item, kYUnitItems);
        Update_Display(CurrentSlotIndex);
        break;
    }
    case PLOTMENU_ATTRIB_YAXIS_LOCAL:
    case PLOTMENU_ATTRIB_YAXIS_GLOBAL:
        // y_global is 1 for Global and 0 for Local; the redraw that follows applies it.
        s.y_global = item == PLOTMENU_ATTRIB_YAXIS_GLOBAL ? 1 : 0;
        checkOnly(menuBar, item, kYAxisItems);
        Update_Display(CurrentSlotIndex);
        break;
    default:
        break;
    }
}

// Pop-up menu of the graph: its menu bar and panel arguments are ignored, and the zoom and unit
// items run through PlotMenuCallback on the current slot's window. Nothing happens when that slot
// has no live window.
void FloatMenuCallback(int, int item, void* callbackData, int) {
    const int plot = PlotPanelOf(CurrentSlotIndex);
    if (!plot)
        return;
    const int menuBar = ui::getPanelMenuBar(plot);
    // callbackData is passed on unchanged, so PlotMenuCallback's redraw rule holds for pop-up
    // items as well.
    auto plotMenu = [&](int plotItem) { PlotMenuCallback(menuBar, plotItem, callbackData, plot); };
    switch (item) {
    case FLOAT_MENU_IN:
    case FLOAT_MENU_INALL:
    case FLOAT_MENU_LAST:
    case FLOAT_MENU_FULL_DISPLAY:
    case FLOAT_MENU_FULL_SET:
    case FLOAT_MENU_FULL_RESET:
    case FLOAT_MENU_XUNITS_TIME:
    case FLOAT_MENU_XUNITS_POINT:
    case FLOAT_MENU_XUNITS_MZ:
    case FLOAT_MENU_XUNITS_FREQUENCY:
        plotMenu(item); // the same ids as on the window's menu bar
        break;
    // These pop-up items are mapped to their menu-bar ids before being forwarded.
    case FLOAT_MENU_XUNITS_CHROMAT:
        plotMenu(PLOTMENU_ATTRIB_XUNITS_CHROMAT);
        break;
    case FLOAT_MENU_YUNITS_ABSOLUTE:
        plotMenu(PLOTMENU_ATTRIB_YUNITS_ABSOLUTE);
        break;
    case FLOAT_MENU_YUNITS_RELATIVE:
        plotMenu(PLOTMENU_ATTRIB_YUNITS_RELATIVE);
        break;
    case FLOAT_MENU_YAXIS_LOCAL:
        plotMenu(PLOTMENU_ATTRIB_YAXIS_LOCAL);
        break;
    case FLOAT_MENU_YAXIS_GLOBAL:
        plotMenu(PLOTMENU_ATTRIB_YAXIS_GLOBAL);
        break;
    case FLOAT_MENU_OPEN_SPECTRUM:
        OpenSpectrumFromChromatogram();
        break;
    case FLOAT_MENU_SHOW_SIC:
        ShowSelectedIonChromatogram();
        break;
    case FLOAT_MENU_SHOW_TIC:
        ShowTotalIonChromatogram();
        break;
    case FLOAT_MENU_CROSSPOS: {
        double x = 0, y = 0;
        // Cursor 3 is read, and its x and y are shown with six decimals by %f.
        ui::getGraphCursor(plot, PLOTPANEL_GRAPH, 3, x, y);
        ui::messagePopup("Cross Cursor Location", text::format("X: %f   Y: %f", {x, y}));
        break;
    }
    case FLOAT_MENU_SET_CURSOR_ATT:
        // Puts cursor 3 in free mode; the next item puts it back in snap mode.
        ui::setCursorAttr(plot, PLOTPANEL_GRAPH, 3, ui::CursorAttr::Mode, ui::CURSOR_FREE);
        break;
    case FLOAT_MENU_SET_CURSOR_DEFAULT:
        ui::setCursorAttr(plot, PLOTPANEL_GRAPH, 3, ui::CursorAttr::Mode, ui::CURSOR_SNAP);
        break;
    default:
        // Any item not listed here is handed to AnnotationMenuCommand.
        AnnotationMenuCommand(item);
        break;
    }
}
