// The main window PARENT with its menu bar: loading it as the program starts, and its panel
// callback (quit question, keeping the corner texts in place on resize).
#pragma once

// How far above the main window's lower edge its petroleum-mode marks stand: their text whole.
inline constexpr int kCornerMarkRise = 16;

extern int ParentPanelHandle;   // -1 until loaded
extern int ParentMenuBarHandle; // menu bar of PARENT

// Loads PARENT and the panels PROCESS, ANALYZE and RECALSPEC, puts its switches in the top left corner (PETRO
// hidden, an indicator, off), hides PTEXT, shows NPTEXT and removes the commands the program does not offer
// from the menu bar. Returns the panel handle, or a negative status when the panel cannot be loaded.
int LoadMainWindow();

// The start-up step that removed entries from the menu bar. Every entry now stays: Petro Files
// (dimmed: the command does nothing), the Phase Vantorix Data and Phase Bruker Files submenus
// and the Run menu are offered.
void RemoveUnofferedMenuItems(int menuBar);

int ParentCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
