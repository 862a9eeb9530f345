// The UPDATECAL panel at work: the readers of Wox and Brunto files show it, wait while the
// user gives the calibration constants, the point count and the column, and take the answers
// into the record they are reading.
#pragma once

#include "analysis/data/calibration_input.h"

#include <optional>

// The panel's handle while a reader waits on it; -1 when not loaded.
extern int UpdateCalPanelHandle;

// GO ("OK"): on a commit sets DONE to 1, which ends the reader's wait.
int UpdateCal_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Closing the panel sets DONE to -1: the reader's wait ends without a choice.
int UpdateCalPanel_Callback(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Loads and shows UPDATECAL with the point count `presetCount` selected (added to the ring when
// it is not one of its counts; 0 keeps the panel's own) and, when given, the column `display`;
// waits for OK, checking every `pause` seconds while the interface keeps running; discards the
// panel. The answers, or nothing when the panel was closed without OK.
std::optional<CalibrationInput> AskCalibrationInput(int presetCount, std::optional<int> display,
                                                    double pause);
