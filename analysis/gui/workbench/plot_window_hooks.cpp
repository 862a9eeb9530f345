/*
 * Default bodies of the plot window's replaceable hooks. Closing a slot discards its window, then
 * the slot. Graph preferences default to none. Process runs the main menu's Process Go item, and a
 * raw load reads the slot's spectrum path as an LC-MS entry.
 */
#include "analysis/gui/workbench/plot_window_hooks.h"

#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/workbench/chromatogram_commands.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/ui/panels.h"

std::function<void(int)> PlotWindowCloseHook = [](int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (ui::isValidPanel(panels[slot].plot_panel))
        ui::discardPanel(panels[slot].plot_panel);
    CloseSlot(slot);
};

std::function<std::optional<GraphPreferences>()> GraphPreferenceSource = [] {
    return std::optional<GraphPreferences>();
};

std::function<void()> ProcessCommandHook = [] { MenuCallback(1, PARENTMENU_PROCESS_GO, nullptr, 0); };

std::function<int(int)> RawTransientLoadHook = [](int slot) {
    return slot >= 0 && slot < kSlotCount ? LoadLcmsEntry(slot, panels[slot].spectrum.path) : -1;
};
