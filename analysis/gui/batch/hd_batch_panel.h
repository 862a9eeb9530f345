// The BATCH_HD panel's own callbacks (directory, file kind, switches, auto-save name) and the
// handles and state of the HDX batch panels.
#pragma once

#include <string>
#include <vector>

extern int HdBatchPanelHandle;              // BATCH_HD, loaded hidden at start-up
extern int HdLookupPanelHandle;             // LOOKUP, loaded hidden at start-up
extern int HdLookupTempPanelHandle;         // LOOKUP_2, loaded hidden at start-up
extern int HdAddLookupPanelHandle;          // ADDLOOKUP while shown, else -1
extern int HdQuietPanelHandle;              // QUIETHD during a silent run, else -1
extern int HdResultsPanelHandle;            // RESULTS of the last run, else -1
extern int HdSilentFlag;                    // 1 while a silent run shows QUIETHD
extern int HdStopRequested;                 // 1: Stop was pressed; the run asks between files
extern std::vector<std::string> HdFileList; // the sorted file list of the last run

// File ▸ Batch File Processing ▸ HD Files: shows BATCH_HD.
void BatchHDCallback();

int LoadDirCallback(int panel, int control, int event, void* data, int e1, int e2);
int Filetype_Callback(int panel, int control, int event, void* data, int e1, int e2);
int PickHdCallback(int panel, int control, int event, void* data, int e1, int e2);
int SelectedCallback(int panel, int control, int event, void* data, int e1, int e2);
int RecalibrateCallback(int panel, int control, int event, void* data, int e1, int e2);
int AutoSaveCallback(int panel, int control, int event, void* data, int e1, int e2);
int CancelBatchHD(int panel, int control, int event, void* data, int e1, int e2);
int HdRelativeCallback(int panel, int control, int event, void* data, int e1, int e2);
int HdStopCallback(int panel, int control, int event, void* data, int e1, int e2);

// Dims (or undims, when dimmed) the processing and peak-search controls; Recalibrate goes off.
void togglePeakPickingCtrl(int panel);
// The five single-target controls dimmed or not.
void toggleScanMassCtrl(int panel, bool dimmed);
