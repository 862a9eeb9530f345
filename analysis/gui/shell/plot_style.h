// The trace style of a slot's plot window as the preferences describe it: read back from the
// plot, set on it, and the height cursor (cursor 4) switched on or off.
#pragma once

#include "analysis/workbench/settings/preferences.h"

// The graph control of the plot windows; supplied with the plot windows (plot_graph_seam.cpp
// until they are part of the program: no graph, so every call below changes nothing).
int SlotGraphControl();

// Sets the trace colour, plot style, thickness, plot-area colour and both grid lines of the
// slot's plot from `v`; with `zoomPan` also the graph's own zoom and pan.
void SetPlotStyle(int slot, const PreferenceValues& v, bool zoomPan);
// Reads the trace colour, plot style, thickness and plot-area colour of the slot's plot into
// `v`, and whether cursor 4 is enabled into `addCursor`. False without a plot.
bool ReadPlotStyle(int slot, PreferenceValues& v, int& addCursor);
// Cursor 4 enabled and red with `on`, else disabled and transparent.
void SetHeightCursor(int slot, int on);

// File > Print Graph on the current slot: prints the graph black on white without cursors or
// grid, then puts back every colour, the thickness and the grid, leaving the plot and the
// preference values as they were.
void PrintCurrentGraph();
