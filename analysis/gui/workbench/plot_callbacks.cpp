// The interaction of a plot window: focus and layout, cursor read-outs, the zoom gestures,
// the pan buttons and the "Zoom Range" dialog. The range arithmetic is workbench/display/zoom.
#include "analysis/gui/workbench/plot_callbacks.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/gui/workbench/plot_window_hooks.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/manualzoom.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/display/cursor_readouts.h"
#include "analysis/workbench/display/zoom.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Smallest horizontal distance, in panel pixels, between the right-button press and its release
// for the release to zoom. A shorter drag opens the pop-up menu instead: a press at x 100 and a
// release at 115 differ by 15, which is under 20, so the menu opens.
constexpr int kQuickZoomPixels = 20;

struct AxisRange {
    double min = 0, max = 0;
};

// Reads the graph's x axis and discards the scaling mode. The ends are swapped when the axis
// reports them reversed, so callers can rely on min <= max.
AxisRange xRange(int panel) {
    AxisRange r;
    ui::AxisScaling scaling;
    ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, r.min, r.max);
    if (r.min > r.max)
        std::swap(r.min, r.max);
    return r;
}

// Only the x value of the graph cursor is kept; its y is dropped.
double cursorX(int panel, int cursor) {
    double x = 0, y = 0;
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, cursor, x, y);
    return x;
}

// Axis value under the panel x coordinate, with only the whole-number part of the span.
double axisValueUnder(int panel, int x) {
    int left = 0, top = 0, width = 0, height = 0;
    ui::getPlotArea(panel, PLOTPANEL_GRAPH, left, top, width, height);
    const AxisRange r = xRange(panel);
    // The pixel is taken relative to the plot area's left edge and width, not the panel's;
    // AxisValueAtPixel does the mapping.
    return AxisValueAtPixel(x, left, width, r.min, r.max);
}

// Only the right and bottom edges are tested. A width or height that is not held as an int never
// counts as outside.
bool outsidePanel(int panel, int x, int y) {
    ui::Value w, h;
    ui::getPanelAttr(panel, ui::Attr::Width, w);
    ui::getPanelAttr(panel, ui::Attr::Height, h);
    const int* width = std::get_if<int>(&w);
    const int* height = std::get_if<int>(&h);
    return (width && x > *width) || (height && y > *height);
}

// Places the read-outs in their three rows under a graph that fills the rest of the window.
void layOut(int panel) {
    ui::Value hv, wv;
    ui::getPanelAttr(panel, ui::Attr::Height, hv);
    ui::getPanelAttr(panel, ui::Attr::Width, wv);
    const int* h = std::get_if<int>(&hv);
    const int* w = std::get_if<int>(&wv);
    if (!h || !w)
        return;
    // The graph takes the window height left over after the menu bar and the read-out space, but
    // never less than 50 pixels, so even a very short window keeps a visible graph.
    const int g = std::max(*h - kPlotMenuBarHeight - kPlotReadoutSpace, 50);
    ui::setCtrlAttr(panel, PLOTPANEL_GRAPH, ui::Attr::Height, g);
    ui::setCtrlAttr(panel, PLOTPANEL_GRAPH, ui::Attr::Width, *w);
    // Every row's top is an offset from b, two pixels below the graph, so the read-outs move
    // together when the window is resized.
    const int b = g + 2;
    struct Row {
        int top;
        std::vector<int> controls;
    };
    const Row rows[] = {
        {b + 4, {PLOTPANEL_ZOOM, PLOTPANEL_CROSS}},
        {b + 6, {PLOTPANEL_TEXTMSG, PLOTPANEL_TEXTMSG2, PLOTPANEL_TEXTMSG_2}},
        {b + 28,
         {PLOTPANEL_MOVE_LEFT, PLOTPANEL_MOVE_RIGHT, PLOTPANEL_ZOOM_DIFFERENCE, PLOTPANEL_DPS,
          PLOTPANEL_HEIGHT}},
        {b + 30, {PLOTPANEL_TEXTMSG_3, PLOTPANEL_HLABEL, PLOTPANEL_ATERM, PLOTPANEL_CTERM}},
        {b + 52, {PLOTPANEL_PMASS, PLOTPANEL_RP}},
        {b + 54, {PLOTPANEL_TEXTMSG_4, PLOTPANEL_A, PLOTPANEL_B, PLOTPANEL_SCORE, PLOTPANEL_DROP}},
        // The window's number sits in the last row, at the right, clear of the graph's axis.
        {b + 52, {PLOTPANEL_NUMBER}},
        {b + 48, {PLOTPANEL_DECORATION}},
    };
    // Only Top is set here. Left positions stay as loaded, except for the four controls anchored
    // to the right edge below.
    for (const Row& row : rows)
        for (int c : row.controls)
            ui::setCtrlAttr(panel, c, ui::Attr::Top, row.top);
    // Anchored to the right edge. With w = 600: number at 550, decoration at 545, move-left at 520
    // and move-right at 558.
    ui::setCtrlAttr(panel, PLOTPANEL_NUMBER, ui::Attr::Left, *w - 50);
    ui::setCtrlAttr(panel, PLOTPANEL_DECORATION, ui::Attr::Left, *w - 55);
    ui::setCtrlAttr(panel, PLOTPANEL_MOVE_LEFT, ui::Attr::Left, *w - 80);
    ui::setCtrlAttr(panel, PLOTPANEL_MOVE_RIGHT, ui::Attr::Left, *w - 42);
}

// Runs the Zoom In command of this window's own menu bar, passing callbackData through unchanged.
void zoomIn(int panel, void* callbackData) {
    PlotMenuCallback(ui::getPanelMenuBar(panel), PLOTMENU_ZOOM_IN, callbackData, panel);
}

// A click on a graph acts on its slot, as the focus that comes with the click would.
void takeCurrent(int panel) {
    const int slot = SlotOfPlotPanel(panel);
    if (slot >= 0 && slot != CurrentSlotIndex)
        SetCurrentSlot(slot);
}

} // namespace

// The slot is looked up again on every event; a panel that belongs to no slot (-1) is ignored by
// each case. Always returns 0.
int Plot_Panel_Callback(int panel, int event, void*, int, int) {
    const int slot = SlotOfPlotPanel(panel);
    switch (event) {
    case ui::EVENT_GOT_FOCUS:
        // Extended mouse events go to the graph of the window with the focus only.
        if (slot >= 0) {
            SetCurrentSlot(slot);
            SetPlotMouseEvents(slot);
        }
        break;
    case ui::EVENT_LOST_FOCUS:
        // -1 turns the extended mouse events off; the next window to get the focus turns them on
        // for its own slot.
        SetPlotMouseEvents(-1);
        break;
    case ui::EVENT_PANEL_SIZE:
        if (slot >= 0) {
            // Lays out before redrawing, so Update_Display reads the graph's new width when it
            // decimates.
            layOut(panel);
            Update_Display(slot);
        }
        break;
    case ui::EVENT_CLOSE:
        // Closing the window closes its slot, through the same path as the Close command.
        if (slot >= 0 && PlotWindowCloseHook)
            PlotWindowCloseHook(slot);
        break;
    default:
        break;
    }
    return 0;
}

int GraphCallback(int panel, int control, int event, void*, int eventData1, int eventData2) {
    // The runtime passes the mouse position as y, then x.
    const int y = eventData1, x = eventData2;
    switch (event) {
    // A commit refreshes only the cross read-out, from cursor 3.
    case ui::EVENT_COMMIT: {
        double cx = 0, cy = 0;
        ui::getGraphCursor(panel, control, 3, cx, cy);
        ui::setCtrlVal(panel, PLOTPANEL_CROSS, FormatCross(cx, cy));
        break;
    }
    case ui::EVENT_VAL_CHANGED: {
        double cx = 0, cy = 0, hx = 0, hy = 0;
        ui::getGraphCursor(panel, control, 3, cx, cy);
        ui::getGraphCursor(panel, control, 4, hx, hy);
        // Cursors 1 and 2 give the zoom span, 3 the cross, and the y of 4 the height.
        const CursorReadouts r = FormatCursorReadouts(cursorX(panel, 1), cursorX(panel, 2), cx, cy, hy);
        ui::setCtrlVal(panel, PLOTPANEL_ZOOM, r.zoom);
        ui::setCtrlVal(panel, PLOTPANEL_ZOOM_DIFFERENCE, r.difference);
        ui::setCtrlVal(panel, PLOTPANEL_RP, r.rp);
        ui::setCtrlVal(panel, PLOTPANEL_CROSS, r.cross);
        int heightCursor = 0;
        ui::getCursorAttr(panel, control, 4, ui::CursorAttr::Enabled, heightCursor);
        // The height read-out is written only while cursor 4 is enabled; otherwise it keeps its
        // last text.
        if (heightCursor)
            ui::setCtrlVal(panel, PLOTPANEL_HEIGHT, r.height);
        break;
    }
    case ui::EVENT_LEFT_CLICK: {
        takeCurrent(panel);
        int modifiers = 0;
        ui::getGraphMouseModifiers(panel, control, modifiers);
        // Ctrl only arms the zoom; the graph's own zoom happens during the drag, and the
        // left-button release below finishes it.
        if (modifiers & ui::MOUSE_CTRL)
            CtrlZoomArmed = 1;
        break;
    }
    case ui::EVENT_RIGHT_CLICK:
        if (outsidePanel(panel, x, y))
            break;
        takeCurrent(panel);
        RightDownX = x;
        // The press position is kept both as a pixel (for the distance test) and as an axis value
        // (the start of the quick zoom). Unlike the other events, this one returns 1.
        RightDragStart = axisValueUnder(panel, x);
        RightDragPending = 1;
        return 1;
    case ui::EVENT_RIGHT_CLICK_UP: {
        if (outsidePanel(panel, x, y))
            break;
        // A quick zoom needs all three: quick zoom enabled in the preferences, a drag of at least
        // kQuickZoomPixels, and a press recorded by this window's right click.
        if (QuickZoomFlag && std::abs(RightDownX - x) >= kQuickZoomPixels && RightDragPending) {
            RightDragEnd = axisValueUnder(panel, x);
            zoomIn(panel, nullptr);
            RightDragPending = 0;
            break;
        }
        const int menuBar = ui::getPanelMenuBar(panel);
        // Pairs of plot-menu and pop-up-menu items; each pop-up item copies the check mark of its
        // plot-menu item, so the pop-up shows this window's units and y scaling.
        const std::pair<int, int> marks[] = {
            {PLOTMENU_ATTRIB_XUNITS_TIME, FLOAT_MENU_XUNITS_TIME},
            {PLOTMENU_ATTRIB_XUNITS_POINT, FLOAT_MENU_XUNITS_POINT},
            {PLOTMENU_ATTRIB_XUNITS_MZ, FLOAT_MENU_XUNITS_MZ},
            {PLOTMENU_ATTRIB_XUNITS_FREQUENCY, FLOAT_MENU_XUNITS_FREQUENCY},
            {PLOTMENU_ATTRIB_YUNITS_ABSOLUTE, FLOAT_MENU_YUNITS_ABSOLUTE},
            {PLOTMENU_ATTRIB_YUNITS_RELATIVE, FLOAT_MENU_YUNITS_RELATIVE},
            {PLOTMENU_ATTRIB_YAXIS_LOCAL, FLOAT_MENU_YAXIS_LOCAL},
            {PLOTMENU_ATTRIB_YAXIS_GLOBAL, FLOAT_MENU_YAXIS_GLOBAL},
        };
        // Called before FloatMenuHandle is read below.
        LoadPlotPanels(ui::mainPanel());
        for (auto [plotItem, floatItem] : marks) {
            ui::Value checked = 0;
            ui::getMenuBarAttr(menuBar, plotItem, ui::MenuAttr::Checked, checked);
            ui::setMenuBarAttr(FloatMenuHandle, floatItem, ui::MenuAttr::Checked, checked);
        }
        // Cleared before the menu runs, so a later release cannot reuse this press as a drag
        // start.
        RightDragPending = 0;
        ui::runPopupMenu(FloatMenuHandle, FLOAT_MENU, panel, y, x);
        break;
    }
    case ui::EVENT_LEFT_CLICK_UP:
        // Runs only after a Ctrl left click armed the zoom; a plain click and release does nothing
        // here.
        if (CtrlZoomArmed == 1) {
            // The graph's own zoom has set the axes: the new range becomes the shown range.
            const AxisRange r = xRange(panel);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ui::getGraphCursor(panel, control, 1, x1, y1);
            ui::getGraphCursor(panel, control, 2, x2, y2);
            // Each cursor keeps its y value and moves to an end of the axis, so the Zoom In
            // command takes the graph's zoomed axis as its range.
            ui::setGraphCursor(panel, control, 1, r.min, y1);
            ui::setGraphCursor(panel, control, 2, r.max, y2);
            zoomIn(panel, nullptr);
            CtrlZoomArmed = 0;
        }
        break;
    default:
        break;
    }
    return 0;
}

int ManualZoomRange(int panel, int, int event, void*, int, int) {
    // Any event on the control resets the current slot's pan step, not only the double click that
    // opens the dialog.
    if (CurrentSlotIndex >= 0)
        panels[CurrentSlotIndex].pan_step = 0;
    if (event != ui::EVENT_LEFT_DOUBLE_CLICK)
        return 0;
    LoadPlotPanels(ui::mainPanel());
    const double x1 = cursorX(panel, 1), x2 = cursorX(panel, 2);
    // The dialog always gets the bounds in ascending order: cursors at 500 and 200 fill in a left
    // of 200 and a right of 500.
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR, std::min(x1, x2));
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR, std::max(x1, x2));
    ui::displayPanel(ManualZoomPanelHandle);
    return 0;
}

int ManualZoomCallback(int panel, int control, int event, void* callbackData, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (control == MANUALZOOM_CANCEL) {
        ui::hidePanel(panel);
        return 0;
    }
    // Typed bounds are refused rather than clamped; other controls do nothing.
    if (control == MANUALZOOM_OK || control == MANUALZOOM_ZOOM)
        ApplyManualZoom(panel, control, callbackData, OutsideBounds::Refuse);
    return 0;
}

void ApplyManualZoom(int panel, int control, void* callbackData, OutsideBounds outside) {
    const int plot = PlotPanelOf(CurrentSlotIndex);
    if (!plot)
        return; // no spectrum: the dialog stays and nothing changes
    SpectrumSlot& slot = panels[CurrentSlotIndex];
    const double left = ui::ctrlDouble(panel, MANUALZOOM_LEFT_CURSOR);
    const double right = ui::ctrlDouble(panel, MANUALZOOM_RIGHT_CURSOR);
    // The typed bounds are measured against the whole data: a zoomed view must not narrow
    // what may be typed.
    const AxisSpan data = DataAxisSpan(slot);
    ManualZoomBounds b;
    // Refuse shows CheckTypedZoom's message and leaves the dialog and the plot unchanged; Clamp
    // takes the nearest bounds inside the data.
    if (outside == OutsideBounds::Refuse) {
        const TypedZoom typed = CheckTypedZoom(left, right, data);
        if (!typed.ok) {
            ui::messagePopup("Zoom Error", typed.message);
            return;
        }
        b = {typed.left, typed.right};
    } else {
        b = ClampManualZoom(left, right, data.lo, data.hi);
    }
    // The dialog fields are rewritten only when the bounds were changed, so the user sees the
    // values actually applied.
    if (b.left != left)
        ui::setCtrlVal(panel, MANUALZOOM_LEFT_CURSOR, b.left);
    if (b.right != right)
        ui::setCtrlVal(panel, MANUALZOOM_RIGHT_CURSOR, b.right);
    if (control == MANUALZOOM_ZOOM) {
        // The full display is shown first, so bounds outside the current view lie on the axis when
        // the cursors are set to them.
        ZoomFullDisplay(slot);
        Update_Display(CurrentSlotIndex);
    }
    // The cursors keep their y values; only x moves to the bounds.
    double x = 0, y1 = 0, y2 = 0;
    ui::getGraphCursor(plot, PLOTPANEL_GRAPH, 1, x, y1);
    ui::getGraphCursor(plot, PLOTPANEL_GRAPH, 2, x, y2);
    ui::setGraphCursor(plot, PLOTPANEL_GRAPH, 1, b.left, y1);
    ui::setGraphCursor(plot, PLOTPANEL_GRAPH, 2, b.right, y2);
    RefreshCursorReadouts();
    if (control == MANUALZOOM_ZOOM)
        zoomIn(plot, callbackData);
}

int CurrentZoom_callback(int panel, int, int event, void* callbackData, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const int current = CurrentSlotIndex;
    const int plot = PlotPanelOf(current);
    if (!plot)
        return 0;
    // The current plot's cursors become the dialog's bounds. Because clamping writes back into the
    // dialog, each slot after the first reads the bounds as the previous slot left them.
    ui::setCtrlVal(panel, MANUALZOOM_LEFT_CURSOR, cursorX(plot, 1));
    ui::setCtrlVal(panel, MANUALZOOM_RIGHT_CURSOR, cursorX(plot, 2));
    // Each slot reads the same numbers in its own x unit.
    for (int i = 0; i < kSlotCount; ++i) {
        if (!panels[i].in_use || !PlotPanelOf(i))
            continue;
        SetCurrentSlot(i);
        ApplyManualZoom(panel, MANUALZOOM_ZOOM, callbackData, OutsideBounds::Clamp);
    }
    // Restores the slot that was current before the loop, which made every slot current in turn.
    SetCurrentSlot(current);
    return 0;
}

int MoveGraph(int, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || CurrentSlotIndex < 0)
        return 0;
    const int plot = PlotPanelOf(CurrentSlotIndex);
    if (!plot)
        return 0;
    const AxisRange r = xRange(plot);
    // Any control other than PLOTPANEL_MOVE_LEFT pans right.
    const PanDirection direction = control == PLOTPANEL_MOVE_LEFT ? PanDirection::Left : PanDirection::Right;
    const PanPlan pan = PlanPan(panels[CurrentSlotIndex], r.min, r.max, direction);
    // A pan PlanPan rejects shows its message and changes nothing.
    if (!pan.ok) {
        ui::messagePopup("Zoom Error", pan.message);
        return 0;
    }
    ui::setWaitCursor(true);
    // The read-outs are refreshed before the new range is set, while the wait cursor is shown.
    RefreshCursorReadouts();
    SetPanelData(pan.lo, pan.hi);
    ui::setWaitCursor(false);
    return 0;
}

int SetPanelData(double x1, double x2) {
    if (CurrentSlotIndex < 0)
        return 0;
    // With no current slot, nothing changes. Always returns 0.
    SetPanelDataRange(panels[CurrentSlotIndex], x1, x2);
    Update_Display(CurrentSlotIndex);
    return 0;
}
