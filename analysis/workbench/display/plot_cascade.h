// Where a spectrum's plot window stands in the main window's child area.
#pragma once

struct WindowPlace {
    int top = 0;
    int left = 0;
};

// Slot k's window stands at top 20·k + 50, left 16·k + 4 (a cascade). Where that would take the
// window (frame included) past the area's bottom or right edge, the cascade starts again from
// its first row or column, so that every window stands wholly inside the area; a window larger
// than the area stands at its top left. An area of unknown size (0) keeps the plain cascade.
WindowPlace PlotWindowPlace(int slot, int frameWidth, int frameHeight, int areaWidth, int areaHeight);
