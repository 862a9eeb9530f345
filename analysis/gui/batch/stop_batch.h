// The STOP button of the BATCH panel: asks, and raises the flag the batch run polls.
#pragma once

int StopBatch_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
