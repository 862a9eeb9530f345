// The screen-view arrays: the trace that the plot windows drew last, for whichever slot that
// was, with x in that slot's x unit and y as plotted. The DDE server and the spectrum tools
// read them; some tools replace them with the whole shown range until the next redraw.
#pragma once

#include <vector>

extern int ScreenViewCount;
extern std::vector<double> ScreenViewX;
extern std::vector<float> ScreenViewY;

// Replaces the arrays with `count` = x.size() points (x and y must be of equal length).
void SetScreenView(std::vector<double> x, std::vector<float> y);
// The state before any trace is drawn: two points at (0, 0).
void ResetScreenView();
