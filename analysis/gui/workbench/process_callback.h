// The Processing Options panel's callback and the split commands of complex data.
#pragma once

// Handle of the loaded PROCESS panel; -1 when not loaded.
extern int ProcessPanelHandle;

// OK, CANCEL and WINDOW of the PROCESS panel, on the commit event. Batch runs call it with
// PROCESS_OK to take over the panel's settings.
int ProcessCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Splits the current slot's centred magnitude spectrum into positive and negative ions in a
// new slot, which becomes current. Returns the new slot, or -1.
int Split_Panels();
// Plot menu "Split Complex Data": the current complex transient into real and imaginary
// parts; the new slot becomes current.
void SplitComplexData(int menuBar, int menuItem, void* callbackData, int panel);
