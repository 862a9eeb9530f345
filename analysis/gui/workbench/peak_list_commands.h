// The commands of the "Peaks Found" panel PEAKLIST2: peak-list files, calibration from the
// checked peaks or a reference list, peak labels and the H/D helper; and the refill of its
// list after a calibration or a deletion.
#pragma once

#include "analysis/workbench/peaks/peak_label.h"

#include <vector>

// Labels drawn by LabelPeaks, in drawing order.
extern std::vector<PeakLabel> PeakTextPlots;

int PeakList2Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Refills PEAKLIST2's list from the hidden peak-search lists; `panel` is hidden meanwhile and
// displayed afterwards. Returns 0.
int Update_Peaklist2(int panel);
// The Kendrick step over the peaks of PEAKLIST2's list, with the fit tolerance and abundance
// window of `callerPanel` (PEAKLIST2 or the calibration panel).
void RunKendrickStep(int callerPanel);
// Labels the checked peaks among the first rowCount rows on the peak list's plot.
void LabelPeaks(int rowCount);
// Control callback of the hidden PEAKLIST panel's lists: keeps their current rows together.
int PeakIndexChangeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);

// Writes the ".pks" file of the peak list's spectrum to `path`; 0, or -1 after telling the user.
int WritePeakListFile(const std::string& path, bool withSn);
