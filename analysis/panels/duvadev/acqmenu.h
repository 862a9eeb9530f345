// The menu bar ACQMENU of the acquisition panel. Ids are given depth-first: the bar is 1, each
// menu and item in order, a nested item's submenu right after the item.
#pragma once

enum AcqMenuItem {
    ACQMENU_FILE = 2,
    ACQMENU_FILE_NEW = 3,
    ACQMENU_FILE_OPEN = 4,
    ACQMENU_FILE_SAVE = 5,
    ACQMENU_FILE_SAVEAS = 6,
    ACQMENU_FILE_STORE = 7,
    ACQMENU_FILE_EXIT = 8,
    ACQMENU_EDIT = 9,
    ACQMENU_EDIT_EVENT = 10,
    ACQMENU_EDIT_EVENT_SUBMENU = 11,
    ACQMENU_EDIT_EVENT_CUT = 12,
    ACQMENU_EDIT_EVENT_COPY = 13,
    ACQMENU_EDIT_EVENT_PASTEABOVE = 14,
    ACQMENU_EDIT_EVENT_PASTEBELOW = 15,
    ACQMENU_EDIT_EVENT_LABEL = 16,
    ACQMENU_EDIT_TABLE = 17,
    ACQMENU_EDIT_TABLE_SUBMENU = 18,
    ACQMENU_EDIT_TABLE_INSERTABOVE = 19,
    ACQMENU_EDIT_TABLE_INSERTBELOW = 20,
    ACQMENU_EDIT_TABLE_LABEL = 21,
    ACQMENU_EDIT_LOOP = 22,
    ACQMENU_EDIT_LOOP_SUBMENU = 23,
    ACQMENU_EDIT_LOOP_INSERTABOVE = 24,
    ACQMENU_EDIT_LOOP_INSERTBELOW = 25,
    ACQMENU_EDIT_LOOP_LABEL = 26,
    ACQMENU_EDIT_UNITS = 27,
    ACQMENU_EDIT_UNITS_SUBMENU = 28,
    ACQMENU_EDIT_UNITS_FREQ = 29,
    ACQMENU_EDIT_UNITS_MASS = 30,
    ACQMENU_TOOLS = 31,
    ACQMENU_TOOLS_TCL = 32,
    ACQMENU_TOOLS_PEAKOPTIONS = 33,
    ACQMENU_TOOLS_CALIBRATION = 34,
    ACQMENU_WINDOW = 35,
    ACQMENU_WINDOW_DATA = 36,
    ACQMENU_WINDOW_DETECTION = 37,
    ACQMENU_WINDOW_EXCITATION = 38,
    ACQMENU_WINDOW_TRIGGERS = 39,
    ACQMENU_WINDOW_VOLTAGES = 40,
    ACQMENU_HELP = 41,
    ACQMENU_HELP_ABOUT = 42,
    ACQMENU_HELP_SAVEBMP = 43,
};

// File ▸ Exit closes the viewer; the Window items fill a page for the selected event and bring
// it to the front; the acquisition program's other commands do nothing here.
void AcquireCallback(int menuBar, int menuItem, void* callbackData, int panel);
// Edit ▸ Display Units ▸ Frequency or m/z.
void Display_Units(int menuBar, int menuItem, void* callbackData, int panel);
