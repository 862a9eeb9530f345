// Making the calibration panel's constants take effect on the peak list's spectrum: the
// standard law or the walking calibration, then the hidden peak lists, the "Peaks Found" list
// and the plot brought up to date.
#pragma once

// `panel` is the calibration panel; mode 2 selects law 5 for a walking calibration, any other
// mode law 4. Returns 0.
int ApplyCalibration(int panel, int mode);

// Relabels the MZ list of the hidden peak-search panel from its frequencies: the standard law
// with A and B when segmentCount is 0, otherwise the spectrum's walking segments.
void Update_Peaklist(int listPanel, double a, double b, int segmentCount, int segmentPoints);
