#include "analysis/gui/workbench/plot_display.h"

#include "analysis/data/slot_table.h"

#include <algorithm>

// The display state of the slot is set here; creating, drawing and styling the plot window
// itself is left to the plot-window implementation, which completes these functions.

int Initialize_Display(int slot, int /*parentPanel*/) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    SpectrumSlot& s = panels[slot];
    const SpectrumRecord& r = s.spectrum;
    const int n = r.point_count;
    s.plot_handle = -1;
    s.shown_first = s.home_first = s.previous_first = 1;
    s.shown_last = s.home_last = s.previous_last = n - 1;
    s.x_unit = XUNIT_TIME_MS;
    s.y_relative = 0;
    s.y_global = 0;
    if (n - 1 <= 1)
        s.home_first = std::max(n - 3, 1);
    const int first = std::max(static_cast<int>(s.home_first), 0);
    const int last = std::min(static_cast<int>(s.home_last), static_cast<int>(r.data.size()) - 1);
    if (first <= last) {
        auto [lo, hi] = std::minmax_element(r.data.begin() + first, r.data.begin() + last + 1);
        s.y_min = *lo;
        s.y_max = *hi;
    }
    s.local_y_min = s.y_min;
    s.local_y_max = s.y_max;
    s.in_use = 1;
    return 0;
}

int Update_Display(int /*slot*/) {
    return 0;
}

int SetGraphAttribute(int /*suppress*/) {
    return CurrentSlotIndex < 0 ? -1 : 0;
}

int ShowSlotInMz(int /*slot*/) {
    return 0;
}

int ShowSlotInFrequency(int /*slot*/) {
    return 0;
}

int ActivatePlotWindow(int /*slot*/) {
    return 0;
}
