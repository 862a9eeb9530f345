/*
 * Defines the batch-run globals: flags cleared, panels marked not loaded, no files chosen.
 */
#include "analysis/batch/batch_globals.h"

int BatchSilentFlag = 0;
int BatchPanelHandle = -1;
int QuietBatchPanelHandle = -1;
int BatchStopFlag = 0;
std::atomic<bool> BatchPauseFlag{false};
int BatchFileKind = 0;
std::vector<std::string> BatchFileList;
int BatchFileCount = 0;
