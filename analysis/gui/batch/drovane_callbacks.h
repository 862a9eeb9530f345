// The remote petroleum panel DROVANE as the unattended jobs use it: loading a job's settings
// into it (from a job parameter file or a saved panel state), the job's folders as the panel
// holds them, and the panel's callbacks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// 1: run the next job without its parameter file and without file handling; cleared after
// every job and at start-up.
extern int DrovaneBypassFlag;

// Loads DROVANE into DrovanePanelHandle when it is not loaded; the handle, or a negative status.
int LoadDrovane();

// Reads the job parameter file at `path` into DROVANE. 0; -1 when the file cannot be read or
// holds a bad line: nothing on the panel changes and `why` names the file's fault (with the
// line number of a bad line).
int LoadDrovanePanel2(const std::string& path, std::string& why);
int LoadDrovanePanel2(const std::string& path);
// The same from the text of a job parameter file already read.
int LoadDrovaneParameterText(const std::string& text, std::string& why);
// Shows DROVANE and restores every control from the panel-state file `path` (state 0); the
// run time's status (negative on failure, the panel then unchanged).
int LoadDrovanePanel(const std::string& path);
// True when `path` is a saved panel state rather than a job parameter text file.
bool IsPanelStateFile(const std::string& path);
// True when `text` (a file's bytes) starts like a saved panel state.
bool IsPanelStateText(std::string_view text);

// The job folders as DROVANE holds them (drive joined with each folder text).
struct DrovaneFolders {
    std::string input, output, fail;
    std::string user; // label of the operator profile
    int userIndex = 0;
};
DrovaneFolders ReadDrovaneFolders();
// The labels of the USER ring's items (operator profiles), first "General".
std::vector<std::string> DrovaneProfiles();

int Drovanepanel_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int GoRemoteTest_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int Bypassdebug_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int Caltype_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Drovaneexit_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// Nothing.
int Drovanemode_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int SNabs_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ChangeDrive_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int Loaddat_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Submit_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Storeuir_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Loaduir_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Defaultuir_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int Custom_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Customcheck_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int Print_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
