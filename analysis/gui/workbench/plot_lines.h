// Lines on a slot's plot window across the cursor span, as the noise report draws them.
#pragma once

// Id of the plot window menu's "StDev & Ave" item.
inline constexpr int kPlotMenuStdAveItem = 31;

// Draws a horizontal line from (x1, y) to (x2, y) on the graph of the plot window `plotPanel`
// in colour 0xRRGGBB; returns the line's plot handle, or -1 when nothing was drawn.
int PlotSpanLine(int plotPanel, double x1, double x2, double y, int rgb);
// Deletes a line drawn by PlotSpanLine; returns 0, or -1 when there is none.
int DeletePlotSpanLine(int plotPanel, int plotHandle);
