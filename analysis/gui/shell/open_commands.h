// Opening and closing spectra: the File > Open commands, files dropped on the main window,
// the recent-file items, and Close with the choice of the next current spectrum.
#pragma once

#include <string>
#include <vector>

// Runs the open command of a main-menu item (the File > Open items and Add Spectra > Wox).
// Returns false when `itemId` is not an open command.
bool RunOpenCommand(int itemId);

// Opens each dropped file as the drop kind of the preferences says.
void OpenDroppedFiles(const std::vector<std::string>& paths);

// Menu callback of the recent-file items: reopens the item's file as a Quarn data file.
void openFileList(int menuBar, int itemId, void* callbackData, int panel);

// File > Close: closes the current spectrum ("No Spectrum Chosen" without one).
void CloseCurrentSpectrum();
// Closes `slot` (its arrays, its plot window) and makes the highest slot still in use current,
// bringing its plot window to the front. A slot not in use is left alone. The plot windows
// call this when the user closes one.
void CloseSlotCommand(int slot);
