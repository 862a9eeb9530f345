// Calibrating from the Kendrick list: the checked series handed to the calibration table
// directly, against a reference list, or through a one-peak formula and its CH2 ladder.
#pragma once

// Copies the Kendrick checks to the peak list (every peak of a Kendrick row unchecked, the
// peaks of checked rows checked) and dims the calibration panel's rewrite buttons. Returns
// the number of Kendrick rows, or -1 when there are fewer than two (nothing changes).
int TransferKendrickChecks();
// CALIBRATE: the checked series into the calibration table, theoretical = measured.
int KendrickCalibrate();
// ACALIBRATE: the checked series matched to a reference list and fitted. 0, or -1.
int KendrickReferenceCalibrate();
// QUICKCAL: the single-peak calculator for the first checked row.
int KendrickQuickCalibrate();
// Deletes the calibration rows without a theoretical m/z. Returns 1.
int RemoveUnassignedCalPeaks();
// The calibrant ladder from the calculator's theoretical mass into the calibration table, and
// optionally the fit. 0, or -1.
int FinishQuickCal(int walking, int walkType, int oddEven, int calibrate);
int RecalKendrick_callback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
