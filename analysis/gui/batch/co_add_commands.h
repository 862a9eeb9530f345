// File ▸ Add Spectra: many acquisitions of one kind summed into a new slot ("Sum of %i
// Files"), with a progress panel that lists each file added or skipped and offers Stop.
#pragma once

extern int AddPanelHandle; // ADD panel, -1 when not loaded
extern int CoAddStopFlag;  // 1: the user asked to stop; polled after every file

// Odyssey files: a plain sum.
void CoAddSpectra();
// Quarn files: the mean weighted by each file's scan count.
void CoAddQuarn();
// Quarn SED files: the mean of the real and of the imaginary parts, shown as a pair.
void CoAddQuarnSED();
// Quarn SED frequency files (".ftd"): as CoAddQuarnSED, then the manual phase panel.
void CoAddQuarnSEDFTD();

int AddProgressCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
