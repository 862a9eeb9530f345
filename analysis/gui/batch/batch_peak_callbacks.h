// Callbacks of the batch panel's peak-search controls: the include and exclude tables with
// their row counts, and the switches of what the batch summary reports.
#pragma once

// INC_NOTCHNUM and EXC_NOTCHNUM: the matching table gets as many empty rows as the control holds.
int NotchNumBatch_callback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
// USEEXCLUDE: shows the exclude table in place of the include table, or hides and empties it.
int UseExcludeBatch_callback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
// USEINCLUDE: shows the include table (the search range then comes from it), or hides and empties it.
int UseIncludeBatch_callback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
// INC_TABLE: orders each row's bounds and spans FPSTART..FPEND over the rows.
int IncludeTable_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
// EXC_TABLE: nothing.
int ExcludeTable_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
// MAX: enables the S/N switch when set; clears the S/N, statistics, noise and frequency switches.
int MaxIon_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// SIGNOISE: enables the statistics, noise and frequency switches when set, and clears them.
int SigNoise_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
