// The transient splitter ("Wox Special"): cuts the current transient into segments of equal
// length taken at a fixed step, each shown (and optionally processed, zoomed and saved) as a
// transient of its own, and plots the segments' apex m/z, centre of frequency and sweep rate.
#pragma once

#include <string>

extern int WoxPanelHandle; // WOX panel, -1 when not loaded
extern int WoxStopFlag;    // 1: the split stops before its next segment

// Batch ▸ Wox Special: loads the WOX panel for the current transient and shows it.
void ShowWoxSpecial();
// Fills the panel from the current transient (opening one first when none is current).
void SetupWoxPanel();
// Checks the plan against the transient: 0, or -1 with the warning light on.
int CheckWoxSpecial();
// Rebuilds the segment counts that fit.
void RedoNumberWox();
// Free slots less one, or -1 when the plan does not fit; warns when fewer than the segments
// asked for can stay open.
int CheckQUARNCount();
// Saves segment j under the base name as a CSV spectrum (type 0) or a Quarn data file (type 1).
void WoxSaveFiles(int j, const std::string& baseName, int type);
// The split itself.
void ProcessWoxSpecial();

int Wox_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int WoxDisplay_CallBack(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int WoxPanel_Callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
