// The transient builder's ion panel IONS: its callbacks, and Run > "TTB", which loads the two
// panels of the builder on first use and shows them.
#pragma once

extern int TtbIonsPanelHandle;  // -1 until Run > TTB loads it
extern int BatchTtbPanelHandle; // -1 until Run > TTB loads it

void RunTTBCallback();

int Datacount_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Ion_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Fill_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Fill2_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Scramble_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Load_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int GoTTB_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TTB_Jpeg_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Table_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PanelTTB_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Sets the number of rows of the ion table (rows appended at the end or removed from it).
void ResizeIonTable(int panel, int rows);
