// The H/D exchange helper panel over the peak-search lists: lists the peaks, deletes the
// checked ones from the peak list and saves what is left as a ".pks" file.
#pragma once

extern int HdHelperPanelHandle; // -1 before the first use, 0 after a close

// Builds and shows the panel for the first `count` rows of the peak-search lists.
void HDHelp(int count);
// Deletes the checked rows from the panel, the peak-search lists and the spectrum's peaks.
int HDHelp_Delete(int panel);

int HDHelpCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int HDPanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
