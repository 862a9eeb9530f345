// Commands of a slot's plot window that the processing commands use: the cursor positions
// and the full-range reset.
#pragma once

// x position of graph cursor 1 or 2 of the slot's plot window, in the plot's x unit.
// Returns 0, or -1 when the slot has no plot window.
int GetPlotCursorX(int slot, int cursor, double& x);
// Zoom Full > Reset on the slot's plot window (the slot's ranges alone when it has none). Without
// `redraw` only the ranges are reset, for a caller that draws the window next.
int ResetSlotView(int slot, bool redraw = true);
