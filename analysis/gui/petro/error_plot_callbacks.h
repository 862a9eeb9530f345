// The error plots of the PETRO panel: ppm error against m/z or S/N in a window of their own,
// and the two-column CSV of the same points.
#pragma once

// The plot window made last by each command; -1 none.
extern int MassErrorPlotPanelHandle;
extern int SNErrorPlotPanelHandle;

int MassError_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SNError_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SaveMassError_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int SaveSNError_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// Close discards the plot window.
int Petro_Panel_Callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
// PETROCHECK of PETRO: reads the main window's petroleum switch and nothing more.
int petrocheck_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
