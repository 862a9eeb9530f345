// The Zip Files menu commands: pack chosen data files, or every data file under a folder, each
// into its own ".Z" archive beside it, deleting each source once its archive is written.
#pragma once

extern int ZipStopFlag; // raised by the ZIP panel's Stop button

// Menu item ZIPUPQUARN ("Zip Up Vantorix Files...").
void ZipUpCallback(int menuBar, int menuItem, void* callbackData, int panel);
// Menu item ZIPUPDIR ("ZIp Up All *.dat in DIrectory").
void ZipUpDirCallback(int menuBar, int menuItem, void* callbackData, int panel);
// The ZIP panel's Stop button.
int StopZip(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
