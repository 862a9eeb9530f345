// Reading back a ".pks" peak-list file as the peak-list panel and the batch runs write it: the
// first line ("There were N Peaks found from m/z= lo to m/z= hi."), the ion mode, the
// thresholds, the detection-time line, then either the centre-of-mass line with the column
// heading or the older heading alone, and one row per peak in ascending m/z. The peak-list,
// LC-MS series and chromatogram readers all take their values from here, so they agree on
// what a file holds.
#pragma once

#include "analysis/data/read_report.h"

#include <optional>
#include <string>
#include <vector>

// Lines are read up to this length; the rest of a longer line is passed over.
constexpr std::size_t kPeakFileLineMax = 259;

// One row: the columns every writer puts in this order, separated by blanks.
struct PeakFileRow {
    double mz = 0;
    double height = 0; // "Peak Height": percent of the spectrum maximum
    double scaled = 0; // "Scaled Abundance"
    double resolving_power = 0;
    double frequency = 0; // Hz
};

struct PeakFileContents {
    int count = 0; // the peak count of the first line; `rows` holds that many
    double lowMz = 0, highMz = 0;
    std::optional<double> detectionTime; // seconds, from "Data Detected at (seconds): "
    bool centreOfMass = false;           // the file carries the centre-of-mass line
    std::vector<PeakFileRow> rows;
};

// Reads the whole file into `out`. Returns 0, or -1 with a "File Input Error" message in
// `report` (and `out` untouched) when the file cannot be opened, is not a peak list, holds a
// row that is not a peak, or holds fewer peaks than its first line says. Rows end early at a
// line whose first byte is 255 (an old end-of-file mark).
int ReadPeakFileContents(const std::string& path, PeakFileContents& out, ReadReport& report);
