// LC-MS series: the peak lists of data files taken one after the other, read as a
// chromatogram (domain 4) of one point per file: x the file's detection time in seconds, y its
// total ion current (the summed peak heights) or, for a selected-ion chromatogram, the summed
// heights of its peaks in an m/z window. The record keeps the names of the data files behind
// the points.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The packed data file a series peak list was made from: "run.dat_Z.pks" -> "run.dat.Z".
// A file name without "_Z.pks" is returned as it is.
std::string LcmsDataFileName(const std::string& peakListPath);
// The other way: a data file name with ".Z" and everything after it replaced by "_Z.pks";
// a file name without ".Z" is returned as it is.
std::string LcmsPeakListName(const std::string& dataFile);

// Reads the peak lists into one chromatogram: the default block, `file_list` (the data file
// of each peak list), `file_count`, `x_data`, `data`, `point_count` and domain 4. Returns 0,
// or -1 with the failing file's message in `report` and the record untouched.
int Get_Quarn_Lcms_Data(const std::vector<std::string>& paths, SpectrumRecord& record, ReadReport& report);

// An m/z window (either order).
using MzWindow = std::pair<double, double>;

// Recomputes a chromatogram record from the peak lists of its entries: the detection times
// and, without a window, the total ion current, with one the summed heights of the peaks in
// [min, max] of the window. Returns 0, or -1 with the message in `report` and the record
// unchanged (an entry's peak list missing or unreadable, a record that is no chromatogram).
int RecalculateChromatogram(SpectrumRecord& chromatogram, const std::optional<MzWindow>& window,
                            ReadReport& report);

// The chromatogram of slot `slot` of the slot table as a selected-ion (SIC) or total-ion
// (TIC) chromatogram. A slot that is not an open chromatogram (it was closed since a spectrum
// was opened from it) is refused with a "Warning" in `report`. 0 or -1.
int Calculate_SIC(int slot, double mz1, double mz2, ReadReport& report);
int Calculate_TIC(int slot, ReadReport& report);
