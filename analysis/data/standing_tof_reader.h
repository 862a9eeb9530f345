// Standing TOF files: one point a line, an m/z and an intensity separated by a blank. Read as
// a spectrum against explicit m/z (domain 3), as they stand or summed into bins of a chosen
// m/z width for a better signal-to-noise ratio.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <optional>
#include <string>

// The bin width the user asked for: the number typed when the prompt was confirmed, if it is
// above 0 and below 100; otherwise no binning.
std::optional<double> StandingTofBinWidth(bool confirmed, const std::string& answer);

// Reads the file into `record` (default block first; domain 3), binned when `binWidth` is
// set. Only the integer part of each intensity counts. Returns 0, or -1 with the message in
// `report` and the record untouched: the file cannot be opened, holds no line, holds a line
// without an m/z and an intensity, or (binned) its m/z values do not ascend or need more bins
// than a spectrum can hold.
int Get_Standing_TOF(const std::string& path, const std::optional<double>& binWidth, SpectrumRecord& record,
                     ReadReport& report);
