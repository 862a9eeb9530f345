/*
 * Reads a slot's plot-window cursors and resets its full range, running the reset through the
 * window's plot menu when there is a window.
 */
#include "analysis/gui/workbench/plot_view_commands.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/display/zoom.h"
#include "platform/ui/graph.h"

int GetPlotCursorX(int slot, int cursor, double& x) {
    const int panel = PlotPanelOf(slot);
    if (!panel)
        return -1;
    double y = 0;
    // Any nonzero graph status becomes -1; y is read and dropped.
    return ui::getGraphCursor(panel, PLOTPANEL_GRAPH, cursor, x, y) == 0 ? 0 : -1;
}

int ResetSlotView(int slot, bool redraw) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    // The plot menu's zoom items leave the drawing to the caller when given callback data.
    static int noRedraw = 0;
    // With no live window, only the slot's ranges are reset. The function returns 0 either way,
    // including for out-of-range slots.
    if (RunPlotMenuItemOn(slot, PLOTMENU_ZOOM_FULL_RESET, redraw ? nullptr : &noRedraw) < 0)
        ZoomFullReset(panels[slot]);
    return 0;
}
