// The search-submission panel MASCOT: its callbacks, the profile list it keeps in "Mascot.ini"
// (in the working folder) and the menu command that shows it.
#pragma once

#include <string>

extern int MascotPanelHandle; // loaded at start-up, -1 before

int MascotCB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int MascotRunCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int MascotInboxCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int MascotPanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);

int storeProfile(const std::string& path);
int loadProfile(int index);
int resetCtrl();
void writeMascotINI();
int readMascotINI();
int initializeMascot();
// Shipping is done by the submission itself (the request goes into the inbox folder).
int ShipMascotFile();

// Tools > "Search Submission...": prepares the profile list and shows the panel.
void ShowSearchSubmission();
