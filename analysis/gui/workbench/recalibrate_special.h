// The "Recalibrate Special" panel RECALSPEC: copies the calibration of one open spectrum to
// another.
#pragma once

// Handle of the loaded RECALSPEC panel; -1 when not loaded.
extern int RecalspecPanelHandle;

// APPLY and CANCEL, on the commit event. Returns 0, or -1 when a slot is out of range or not open.
int RecalSpecial_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
