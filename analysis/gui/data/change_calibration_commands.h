// The Change Calibration submenu: panels on which the user gives new constants A and B and
// picks stored files; each file gets a rewritten copy beside it.
#pragma once

// Menu items "Vantorix File..." and "Odyssey File..." of Change Calibration: load and show
// CHANGECAL or CHANGECAL2. The panel's handle, or -1 when it could not be loaded.
int Change_QUARN_Calibration();
int Change_ODYSSEY_Calibration();

// GO and CANCEL of CHANGECAL and of CHANGECAL2.
int ChangeCalCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ChangeCal2Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
