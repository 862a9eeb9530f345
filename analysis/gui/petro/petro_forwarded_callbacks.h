// Callbacks of the PETRO panel that belong to the Kendrick panel and the formula calculators:
// the forwarded Kendrick buttons, the formula-calculator buttons, the no-hit repair and the
// panel's own close and resize handler.
#pragma once

// LABEL, KILL_LABEL, CLOSE, CALIBRATE and ACALIBRATE of PETRO, run as the Kendrick panel's commands.
int PetroKendrickCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int formulacal_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int CheckFormulaCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int FixNoHitManualCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int FixNoHitAutoCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// Close runs the Kendrick panel's CLOSE; resize keeps the layout.
int Petropanel_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
