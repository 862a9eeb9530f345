// The HDX target list: the LOOKUP panel's buttons, the ADDLOOKUP panel, and the import of
// targets from the first worksheet of a workbook through the temporary lists of LOOKUP_2.
#pragma once

#include <string>

int ScanCallback(int panel, int control, int event, void* data, int e1, int e2);
int LookupCallback(int panel, int event, void* data, int e1, int e2);
int AddlookupCallback(int panel, int control, int event, void* data, int e1, int e2);
int AddlookuppanelCallback(int panel, int event, void* data, int e1, int e2);

// The worksheet import: a file dialog, the rows read into LOOKUP_2, then getGroupData.
void Excel();
// The import of a chosen file (the dialog's step 2 onwards); 0, or -1 after a message.
int ImportHdxWorksheet(const std::string& path);
// Rebuilds the LOOKUP target list from the LOOKUP_2 lists.
void getGroupData();
