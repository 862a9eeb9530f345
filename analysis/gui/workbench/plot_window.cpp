/*
 * Links slot-table entries to their plot windows and runs plot-menu commands on a slot other than
 * the current one. It does this by switching the current slot around the call.
 */
#include "analysis/gui/workbench/plot_window.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/plotting_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

int SlotOfPlotPanel(int panel) {
    if (panel <= 0)
        return -1;
    // A linear search in which only slots in use match, so the plot_panel left on a closed slot is
    // ignored.
    for (int i = 0; i < kSlotCount; ++i)
        if (panels[i].in_use && panels[i].plot_panel == panel)
            return i;
    return -1;
}

int PlotPanelOf(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    const int panel = panels[slot].plot_panel;
    // A stored handle counts only while it is valid and still a PLOTPANEL, so a discarded or
    // reused handle yields 0.
    return panel > 0 && ui::isValidPanel(panel) && ui::panelIdOf(panel) == PLOTPANEL ? panel : 0;
}

void SetPlotMouseEvents(int slot) {
    for (int i = 0; i < kSlotCount; ++i)
        if (const int panel = PlotPanelOf(i))
            ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::ExtendedMouseEvents,
                             slot == kEveryPlotWindow || i == slot ? 1 : 0);
}

int RunPlotMenuItemOn(int slot, int item, void* callbackData) {
    const int panel = PlotPanelOf(slot);
    if (!panel)
        return -1;
    const int before = CurrentSlotIndex;
    SetCurrentSlot(slot);
    PlotMenuCallback(ui::getPanelMenuBar(panel), item, callbackData, panel);
    // Puts back the previous slot, -1 included, but only when it differs from `slot`.
    if (before != slot)
        SetCurrentSlot(before);
    return 0;
}

void RefreshCursorReadouts() {
    if (const int panel = PlotPanelOf(CurrentSlotIndex))
        GraphCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
}
