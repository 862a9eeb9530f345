// The batch phase seeker's queue panels (Run > "Batch Phase Seeker" and "Batch Phase Seeker 2")
// and their m/z region panels: a queue of Quarn data files, each searched over sweep rate x
// delay and written as a ".phd" phase file beside it.
#pragma once

#include <string>
#include <vector>

// The panel handles (-1 until loaded).
extern int BatchPsPanelHandle, BatchPs2PanelHandle;
extern int PsregPanelHandle, Psreg2PanelHandle, Psreg3PanelHandle;

// Loads the five panels once.
void LoadBatchPhaseSeekPanels();

// Run menu commands: show BATCH_PS, BATCH_PS2.
void RunBatchPhaseSeeker();
void RunBatchPhaseSeeker2();

int BatchPhaseSeek_callback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int ThermoLoad_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int UseRanges_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PSRegions_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PSRegLoad_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PSRegDone_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int BatchPsPanel_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Adds files to a queue panel's list (the Load Files dialog's result).
void AddFilesToPhaseSeekQueue(int panel, const std::vector<std::string>& paths);
