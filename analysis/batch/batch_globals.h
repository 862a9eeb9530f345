// State of the batch runs that the data readers see.
#pragma once

extern int BatchSilentFlag;       // set during a silent batch run
extern int BatchPanelHandle;      // BATCH panel, -1 when not loaded
extern int QuietBatchPanelHandle; // QUIETBATCH progress panel, -1 when not loaded
extern int BatchStopFlag;         // 1: the user asked the batch run to stop; polled between files

#include <atomic>
#include <string>
#include <vector>

// Set while the question whether to stop the run is open: the run's workers start no file until
// it is answered.
extern std::atomic<bool> BatchPauseFlag;

extern int BatchFileKind;                      // BatchFileKind of the chosen files
extern std::vector<std::string> BatchFileList; // the chosen paths, sorted by name
extern int BatchFileCount;
