// Drawing on a slot's plot window that the peak and noise commands use: lines across the
// cursor span and the redraw of a slot. Until the plot window's drawing is merged these come
// from plot_display_seam.cpp (nothing is drawn).
#pragma once

// Id of the plot window menu's "StDev & Ave" item.
inline constexpr int kPlotMenuStdAveItem = 31;

// Draws a horizontal line from (x1, y) to (x2, y) on the graph of the plot window `plotPanel`
// in colour 0xRRGGBB; returns the line's plot handle, or -1 when nothing was drawn.
int PlotSpanLine(int plotPanel, double x1, double x2, double y, int rgb);
// Deletes a line drawn by PlotSpanLine; returns 0, or -1 when there is none.
int DeletePlotSpanLine(int plotPanel, int plotHandle);
// Redraws the slot's plot window after its record changed; returns 0, or -1 without a window.
int RedrawSlot(int slot);
