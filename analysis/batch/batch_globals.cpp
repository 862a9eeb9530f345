#include "analysis/batch/batch_globals.h"

int BatchSilentFlag = 0;
int BatchPanelHandle = -1;
int QuietBatchPanelHandle = -1;

void LeaveSilentBatchRun() {
    BatchSilentFlag = 0;
    // Showing BATCH again and discarding QUIETBATCH need the panel run time.
}
