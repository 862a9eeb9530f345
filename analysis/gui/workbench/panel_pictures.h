// "Save panels as pictures": the board of one button per window of the program; each button
// saves the current image of its window to the file the user names (BMP or JPEG by the
// name's extension).
#pragma once

extern int PrintPanelHandle; // the newest PRINT board, -1 none

// Help menu item: loads a PRINT board and shows it.
void OpenPrintsave_Callback(int menuBar, int menuItem, void* callbackData, int panel);
int PRINT_CALLBACK(int panel, int event, void* callbackData, int eventData1, int eventData2);
int Printsave_Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The main window's JPEG control: repeats the save for the button AUTO + 1 of the board, or
// for TITLE when no board is open.
int Jpeg_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Where a button finds its window: the variable, owned by another part of the program, that
// holds the window's panel handle. A button without a source, or whose handle names no loaded
// panel (0 or -1 included), saves nothing.
void SetPictureWindowSource(int control, const int* handle);
