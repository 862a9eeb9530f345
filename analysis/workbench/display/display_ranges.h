// The shown, home and previous ranges of a slot's plot and the y extremes over them. Every
// range is in data-point indices (fractional allowed); the clamps keep every read inside the
// slot's data.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/workbench/display/extremes.h"

// The display state of a freshly filled slot: shown, home and previous ranges 1 .. N-1 (home
// starting at N-3, at least 1, when N-1 is 1 or less), x unit time, absolute local y scaling,
// plot_handle -1 and the extremes over the home range.
void InitializeDisplayState(SpectrumSlot& slot);

// Orders the shown range and clamps it to the data (the last sample stays outside it); then
// local_y_min/local_y_max over it. A spectrum of fewer than three points is shown whole.
int Set_Local_MinMax(SpectrumSlot& slot);
// The ordering and clamping of Set_Local_MinMax alone (the redraw takes the extremes in its
// own pass over the samples).
void ClampShownRange(SpectrumSlot& slot);
// Clamps the home range (home_last below N, home_first below home_last and at least 1) and
// takes y_min/y_max over it.
int Set_Global_MinMax(SpectrumSlot& slot);
// Extremes of the slot's data between two indices, with the bin clamps of the decimation.
int Set_MinMax(const SpectrumSlot& slot, float& minOut, float& maxOut, int i1, int i2);

// The number of points of the shown range and its first index, as the redraw and the
// export count them: n = (int)(shown_last - shown_first + 1), s = (int)shown_first.
struct ShownSpan {
    int n = 0;
    int s = 0;
};
ShownSpan ShownSpanOf(const SpectrumSlot& slot);
