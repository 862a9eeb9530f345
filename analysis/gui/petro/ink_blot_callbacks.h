// The Ink Blot window: abundance over carbon number and DBE for one class or all.
#pragma once

extern int EyechartPanelHandle;

// "__Make Eye Chart" of PETRO: a new Ink Blot window with the most abundant class.
int CallEyePanel_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int Redraw_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ecpressed_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int EyeCandy_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int EyeChart_Callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
