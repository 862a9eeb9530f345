// Small helpers shared by the plot-window modules: which slot a window belongs to and the
// running of a plot-menu command on a slot that need not be the current one.
#pragma once

// Slot index whose plot window is `panel`, or -1.
int SlotOfPlotPanel(int panel);
// The slot's window when it is a live plot window, else 0.
int PlotPanelOf(int slot);
// Extended mouse events (pointer moves and button releases) for the graphs of the plot windows:
// on for the window of `slot` alone, on for every window with kEveryPlotWindow, off for every
// window with -1.
inline constexpr int kEveryPlotWindow = -2;
void SetPlotMouseEvents(int slot);
// Runs PlotMenuCallback item `item` on `slot` as if its window had the focus, then makes the
// slot that was current before current again. Returns -1 when the slot has no window.
int RunPlotMenuItemOn(int slot, int item, void* callbackData = nullptr);
// Re-reads the cursor read-outs of the current slot's window.
void RefreshCursorReadouts();
