// The HDX batch run started from BATCH_HD's Process button: the sorted file list of the tree,
// the per-file step for each file (read, process, pick, write the peak list), the silent-mode
// progress panel, the results panel and the HDX report file.
#pragma once

#include <string>

int StartBatchHD(int panel, int control, int event, void* data, int e1, int e2);
int QuietHDBatchCallback(int panel, int control, int event, void* data, int e1, int e2);
int ResultsCallback(int panel, int control, int event, void* data, int e1, int e2);
int ResultsPanelCallback(int panel, int event, void* data, int e1, int e2);

// The run itself; 0, or -1 when it was refused.
int RunBatchHD(int panel);

// Writes the report of the results panel; without `pathGiven` a save dialog asks for the path.
// The first target is LOOKUP entry `targetIndex` with table lookup on, else BATCH_HD's single
// target. 0, or -1 (cancelled or failed, the user told why).
int SaveBatchHD(const std::string& path, bool pathGiven, int targetIndex);
