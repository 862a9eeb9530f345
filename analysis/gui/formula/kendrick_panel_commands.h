// The commands of the KENDRICK panel: series selection, the most abundant series, locating a
// row in the peak list, the text search, peak labels, the Kendrick report, closing the
// Kendrick work, and the calibration from checked series.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>

int KendrickCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Kendrick_Callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int k_search_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int k_string_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The main panel's PETRO check box: shows its text while on.
int PetroCheckCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Checks (or unchecks) the rows of the series around `row`, up to the separator rows.
int SelectKendrickSeries(int panel, int control, int row);
int DeSelectKendrickSeries(int panel, int control, int row);

// Labels every Kendrick entry on the current plot with its assignment; removes the labels.
void LabelKendrickPeaks();
void RemoveKendrickLabels();

// Closes the Kendrick work: the calculators, the PETRO and KENDRICK panels; frees the arrays
// when the batch calculator had been open. Refused while a long operation runs.
void CloseKendrickWork();

// Writes the Kendrick report. type 0 asks for the file; 1 to 3 write beside `basePath` and
// copy the name to `outPath`. kind: KendrickCsvKind. Returns 0, or -1 when the dialog was
// cancelled or the file could not be written (the user is told).
int SaveKendrick(int type, const std::string& basePath, const SpectrumRecord& record, std::string* outPath,
                 int kind);
