// The Preference dialog PREFTAB: its three pages filled from the preferences, graph changes
// previewed on the current plot, Apply/OK storing them (and "preference.ini"), Cancel putting
// back what was in effect when the dialog opened.
#pragma once

// Loads a fresh PREFTAB, takes its page handles and deletes the two Petro pages.
void LoadPreferenceDialogPanel();
// File > Preference...: shows the dialog filled from the preference file and the current plot.
void ShowPreferenceDialog();

int PreftabPanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int PreftabCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PreferenceCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int GraphPrefCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SettingsPrefCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int OpenPlot(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
