// Commands of the PETRO panel that fill the petroleum tables.
#pragma once

// "__Process Petro": fills the Processed, Class, DBE and C tables of PetroPanelHandle from the
// Kendrick arrays (commit only; panel and control are not used).
int ProcessPetro_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
// "__Save...": no output of its own.
int SavePetroCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
