// Text and arrow labels on the plot windows and the list that shows every label of all
// windows. A label sits at the cross cursor of the current window; the annotation table
// (workbench/display/annotation_table.h) records it; TEXTLIST lists it.
#pragma once

#include "platform/ui/graph.h"

#include <string>

extern double AnnotationPosition[2]; // x, y where the next text label goes
extern int TextListWidened;          // -1 after the list widened the main window, 0 after it closed

// Draws `text` at (x, y) on the graph of `slot` (the current slot unless given) and records it;
// returns the label's plot handle, or 0 when it was not kept (no window, or the same label is
// already there).
int DrawAnnotation(const std::string& text, double x, double y, const ui::TextOptions& options,
                   int slot = -1);
// Records label `plot` just drawn on the graph of `slot` (the current slot unless given); a label
// with the same text at the same place already recorded makes this one a duplicate, which is
// deleted again.
void insertItemTextList(const std::string& text, double x, double y, int plot, int slot = -1);
void openTextListPanel();
void updateTextList();
// Draws an arrow glyph at the cross cursor of the current window and records it as `label`.
void insertArrow(const std::string& glyph, const std::string& label);

// The FLOAT items of the labels: Add Text, Remove Previous Text, Remove All Text, the four
// arrows, Show and Hide Text Listings. Other items are ignored.
void AnnotationMenuCommand(int item);

int plottingTextCB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int textListingCB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
