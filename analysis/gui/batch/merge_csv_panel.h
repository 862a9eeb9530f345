// The MERGECSV panel: CSV files listed and merged into one workbook, one worksheet each, and
// report sorting of a report against a template workbook.
#pragma once

extern int MergeCsvPanelHandle; // -1 until the panel is first opened

// Loads the panel (once) and shows it; returns its handle. The batch submenu's "Merge CSV
// Files..." item runs it.
int runCSVPanel();

int MergeCsvCallback(int panel, int control, int event, void* data, int e1, int e2);
int MergeCsvPanelCallback(int panel, int event, void* data, int e1, int e2);

// Adds "Merge CSV Files..." at the end of File ▸ Batch File Processing; its id goes into
// MergeCsvMenuItemId.
void AddMergeCsvMenuItem(int menuBar);
extern int MergeCsvMenuItemId;
