// Start-up and shutdown of the workbench: the title and consent panels, the long-lived panels,
// the start values and the settings files, and the release of what start-up made.
#pragma once

#include <string>

extern std::string ProjectDirPath; // the settings folder: the settings files live there

extern int TitlePanelHandle;
extern int CopyrightPanelHandle;
extern int CalibratePanelHandle;
extern int PreftabPanelHandle; // 0 until loaded
extern int PrefOptionsPageHandle, PrefFilesPageHandle, PrefGraphPageHandle;

// Loads every long-lived panel (a panel whose resource is not part of the program keeps a
// negative handle), prepares PARENT and its menu bar and dims the commands that are not
// available. Returns 0.
int SetupAnalysisPanels();
// Writes the start values and reads "vuvarazi.ini"; a temporary folder that cannot be used
// ends the event loop as soon as it starts. A file whose reading fails is named to the user and
// the start values stay.
void Initialize();
// Settles "preference.ini" and the preference file, and reads the recent-file list into the
// File menu. A file whose reading fails is named to the user, left as it is, and the defaults
// take its place (an empty recent-file list). Returns 0.
int SetupPreferences();
// Dims (1) or undims (0) the main window and its top-level menus. Returns 0.
int DimMainPanels(int dim);
// Shows the consent panel with AGREE dimmed until its timer's first tick. Returns 0.
int DisplayCopyrightPanel();
// Releases what start-up made for the event loop's time.
void ShutDown();

// Everything `main` does before the event loop, with the settings files in `settingsFolder`:
// title, panels, main window, start values, preferences, title hidden after `titleSeconds`,
// consent panel. Returns 0.
int StartWorkbench(const std::string& settingsFolder, double titleSeconds = 1.0);

// Panel and control callbacks.
// The title panel hides on a click anywhere on it (its texts included) or on its close box.
int CloseTitle(int panel, int event, void* callbackData, int eventData1, int eventData2);
int CloseTitleText(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int CopyrightAgree_callback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int CopyrightExit_callback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int ConsentTimer_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
