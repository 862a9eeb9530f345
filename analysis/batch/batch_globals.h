// State of the batch runs that the data readers see.
#pragma once

extern int BatchSilentFlag;       // set during a silent batch run
extern int BatchPanelHandle;      // BATCH panel, -1 when not loaded
extern int QuietBatchPanelHandle; // QUIETBATCH progress panel, -1 when not loaded

// A silent batch run met a file that is not a data file: the run stops being silent, the
// BATCH panel comes back and the QUIETBATCH progress panel is discarded.
void LeaveSilentBatchRun();
