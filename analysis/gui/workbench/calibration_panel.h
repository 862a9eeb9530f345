// The calibration panel CALIBRATE: the calibrant table filled from the checked peaks, theoretical
// masses typed or assigned from a reference list, the fit of A and B, and the files it saves.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/workbench/calibration/calibration_table.h"
#include "analysis/workbench/calibration/reference_match.h"

#include <vector>

extern int CalibratePanelHandle; // -1 until loaded

// The panel, loaded on first use.
int CalibrationPanel();
// Main menu "Calibrate...": shows the panel.
void ShowCalibrationPanel();

// The tolerance of reference matching from the site settings.
MassTolerance AutoCalibrationTolerance();

// The slot whose peaks fill the table (the peak list's spectrum, else the current one), or
// null after telling the user why there is none.
SpectrumSlot* CalibrationSlotOrRefuse();

// Rows of the panel's table and back; the error column is text, empty without a theoretical m/z.
std::vector<CalibrantRow> ReadCalibrationTable(int panel);
void WriteCalibrationTable(int panel, const std::vector<CalibrantRow>& rows);

// Precisions the peak search settings give the table: m/z columns, error column and RMS.
void SetCalibrationColumnPrecisions(int mzDecimals, int errorDecimals, bool errorColumns);

// RECAL_SINGLE and RECAL_MULTIPLE usable or not: only after the standard law was applied or the
// automatic calibration ran, so the constants written into stored files are the fitted ones.
void SetRecalibrationButtons(int panel, bool usable);

// Fills the table from the checked rows of listPanel's list (the peak-list panel); 1, or -1
// when fewer than two rows are checked (the table stays as it was).
int FillCalTable(int listPanel, int* count, int sameAsMeasured);
// Asks for a reference list and reads at most `capacity` masses; 1, or -1 (cancelled, failed).
int OpenCalFile(int* count, double refs[], int capacity);
// Checks in the peak-list panel the peak nearest to each reference. Returns 1.
int MatchTheo_toMeasured(int refCount, const double refs[]);
// Assigns theoretical masses from the references to the first rowCount rows. Returns 1.
int AssignTheor_toCalPanel(int refCount, const double refs[], int rowCount);
// Measured m/z, errors and RMS of the table under A and B.
void Update_Calibration(int panel, double a, double b);
// CALCULATE: fits A and B; 0, or -1 after a refusal.
int CalculateCalibration(int panel);

int Calibration_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int CalibrationIndex_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
