// Commands of a slot's plot window that the processing commands use: the cursor positions
// and the full-range reset. Until the plot window's own commands are merged these come from
// plot_view_commands_seam.cpp (no cursors, a reset that does nothing).
#pragma once

// x position of graph cursor 1 or 2 of the slot's plot window, in the plot's x unit.
// Returns 0, or -1 when the slot has no plot window.
int GetPlotCursorX(int slot, int cursor, double& x);
// Zoom Full > Reset on the slot's plot window.
int ResetSlotView(int slot);
