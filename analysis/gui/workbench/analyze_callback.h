// The peak-search panel ANALYZE ("Peak Search Options"): its settings go into the global
// PeakSearchSettings and its buttons start the search.
#pragma once

#include "analysis/workbench/peaks/peak_picking.h"

// Handle of the loaded ANALYZE panel; -1 when not loaded.
extern int AnalyzePanelHandle;

// Takes the search bounds FPSTART and FPEND from the panel into the peak-search settings.
void ReadPeakSearchRange(int panel);

// FPSNAPTO, FIND_SN_RATIO, FIND, CLOSE and FULLWIDTH, on the commit event. Returns 0, or -1
// when a notch starts below the search range.
int AnalyzeCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// NOTCHNUM: the notch table gets as many empty rows as the control holds.
int NotchNum_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// USEEXCLUDE: widens the panel to show the notch table, or narrows it and empties the table.
int UseExclude_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

// Analyze > Find Peak Options on the current spectrum: brings the search start inside the
// spectrum and shows the panel (a peak-list spectrum shows its peaks instead).
void ShowPeakSearchOptions();

// The exclusion notches of the ANALYZE panel as the search uses them (unused without the panel).
NotchTable ReadAnalyzeNotches();
