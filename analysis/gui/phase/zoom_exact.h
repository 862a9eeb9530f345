// Zooming a slot's plot to an m/z range, in whatever x unit the slot shows.
#pragma once

#include "analysis/data/slot_table.h"

// Clears the slot's new-panel flag, zooms its plot to [low, high] m/z and makes that range the
// plot's home view. `index` is the slot's index in panels. Returns 0.
int Zoomexact(double high, double low, SpectrumSlot& slot, int index);
