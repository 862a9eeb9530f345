// RECAL_SINGLE and RECAL_MULTIPLE of the calibration panel: the constants on the panel written
// into copies of stored data files ("<file>.new" beside each file; the files stay unchanged).
#pragma once

// Asks, then rewrites the file of the spectrum the calibration came from; 0, or -1.
int RecalibrateCurrentFile(int panel);
// Asks whether to include that file, then lets the user choose more; 0, or -1.
int RecalibrateChosenFiles(int panel);
