// Frequency data files in the interface: the Save As item "Vantorix Frequency Data" and the
// start of the view after such a file has been opened.
#pragma once

// Menu item "Vantorix Frequency Data": writes the current spectrum to the ".pfd" file beside
// its source. Returns 0, or the failure's negative status after its message.
int PrephaseFrequencyCommand();
void PrephaseFrequency_callback(int menuBar, int menuItem, void* callbackData, int panel);

// After a frequency data file has been read into slot `index`: a new plot shown in m/z starts
// at m/z `highMass` (the HIGHMASS setting) instead of the whole range; 0 keeps the whole range.
void ApplyHighMassStart(int index, double highMass);
