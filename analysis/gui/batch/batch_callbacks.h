// The File ▸ Batch File Processing commands and the BATCH panel's run: the files of one kind
// are chosen, the panel opens for them, and Process runs the batch over them with a progress
// display; a silent run shows the small QUIETBATCH panel in place of the main window.
#pragma once

#include "analysis/batch/batch_run.h"

// Dispatches the items of the Batch submenu (Vantorix, Odyssey, Xcalibur, converted Wox files,
// the XMASS conversion and the Wox splitter).
void MenuBatchCallback(int menuBar, int item, void* callbackData, int panel);
// Loads the BATCH panel for BatchFileList and shows it.
void BatchFileProcessing();

// The run settings the BATCH panel holds (the reference list and the max-peak file are asked
// for when Process is pressed).
BatchRunSettings BatchSettingsFromPanel(int panel);

int StartBatch(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int CancelBatch(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int RELvABSCallBack(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int FindPeaksCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ThrashPeaksCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int QuietBatchCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void DimPeakBatchPanel(int panel, int v);
void DimThrashBatchPanel(int panel, int v);
