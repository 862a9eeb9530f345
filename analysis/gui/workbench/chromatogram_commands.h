// The LC-MS chromatogram commands of the plot windows: opening the spectrum behind a point of
// a chromatogram, switching that spectrum between its peak list and its raw transient, and
// recomputing the chromatogram as a selected-ion (SIC) or total-ion (TIC) chromatogram.
#pragma once

#include <string>

// Loads the file behind a series entry into `slot`: with the slot in a peak-list unit (m/z or
// above) its peak list, in a new plot window shown as a peak list; in data points or time the
// raw transient behind it, read by the reader of the slot's source kind (Quarn or Odyssey).
// The record changes only when the read succeeds. Returns 0, or -1 after the reader's message.
int LoadLcmsEntry(int slot, const std::string& path);
// The same on the current slot.
void Open_LCMS_Data_file(const std::string& path);

// The graph pop-up menu's Open Spectrum on the current (chromatogram) window: the entry under
// the cross cursor opens in a new slot as a peak list.
void OpenSpectrumFromChromatogram();
// Show SIC (between cursors 1 and 2) and Show TIC on the chromatogram the current spectrum
// was opened from.
void ShowSelectedIonChromatogram();
void ShowTotalIonChromatogram();
