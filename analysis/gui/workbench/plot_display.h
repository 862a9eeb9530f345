// The plot window of a slot: creating it, redrawing it and applying the graph preferences.
#pragma once

#include "analysis/data/slot_table.h"

// Prepares the slot's display state (shown, home and previous ranges 1 .. point_count - 1,
// x unit time, absolute global y scaling, the y extremes), creates its plot window as a child
// of `parentPanel` (or takes `madeWindow`, made by MakePlotWindow for this slot) and marks the
// slot in use. The slot is the current one. Returns 0.
int Initialize_Display(int slot, int parentPanel, int madeWindow = 0);
// Makes the plot window the slot would get, ready to be shown but not yet shown nor the
// slot's: it reads nothing of the slot's record, so it can be made while the record is still
// being read. Returns the panel, or a value <= 0 when it could not be made. A window not
// handed to Initialize_Display is the caller's to discard.
int MakePlotWindow(int slot, int parentPanel);
// Redraws the slot's trace: min/max decimated to the graph width (data point, time) or to 4000
// points (frequency, m/z), explicit x whole; the trace drawn becomes the screen-view arrays.
// Returns 0.
int Update_Display(int slot);
// Called first by every Update_Display: work left on the data (a slide step's unshown points) is
// finished before a plot reads them. Null for none.
extern void (*BeforeUpdateDisplay)(int slot);
// Rescales y in place for the slot's y scaling and sets the y axis of its window (the slot is
// only read: a copy would duplicate its samples). Returns 0.
int Set_Plot_Attributes(const SpectrumSlot& slot, float* y, int count);
// Applies the graph preferences to the current slot's plot; `suppress` 1 skips the automatic
// processing and mass-range zoom. Returns -1 when no slot is current.
int SetGraphAttribute(int suppress);
struct MassRange {
    double left = 0, right = 0;
};
// Zooms the current plot to left .. right (cursors 1 and 2 follow), after cutting the range to
// the plot's x range; returns the range as cut, which the preferences keep.
MassRange ZoomToMassRange(double left, double right);
// Switches the slot's plot window to m/z, as the graph pop-up menu's m/z command does.
int ShowSlotInMz(int slot);
// Switches the slot's plot window to frequency, as the graph pop-up menu's Frequency command does.
int ShowSlotInFrequency(int slot);
// Brings the slot's plot window to the front, giving it the focus.
int ActivatePlotWindow(int slot);
