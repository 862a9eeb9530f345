// The transient builder's batch panel BATCHTTB: choosing the folder, running the batch study
// (each processed spectrum shown in a plot window unless the panels are to be closed), Stop and
// Cancel.
#pragma once

int DirLoad_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int GoBatchTTB_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int StopBatchTTB_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int CancelBatchTTB_callback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
