// The Kendrick report: the search settings of the spectrum, then one CSV row per Kendrick
// entry, odd array first, with its Kendrick figures and its assignment.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/formula/kendrick_peak.h"

#include <string>
#include <vector>

enum KendrickCsvKind {
    KENDRICK_CSV_ABSOLUTE = 0, // heights
    KENDRICK_CSV_RELATIVE = 1, // percent of the spectrum maximum
    KENDRICK_CSV_FULL = 2,     // heights, frequency, S/N, theoretical m/z, error and calibrant flag
};

struct KendrickCsvSettings {
    double searchLowMz = 0, searchHighMz = 0;
    double noiseThreshold = 0, peakThreshold = 0;
    int mzDecimals = 4; // kinds 0 and 1; kind 2 always writes 6
    // Full width at half height (m/z) of each peak by its peak-list row; a row without one
    // takes the entry's own resolving power.
    std::vector<double> widths;
};

// The whole report text for `kind` (KendrickCsvKind).
std::string KendrickCsv(const KendrickArrays& arrays, const SpectrumRecord& record,
                        const KendrickCsvSettings& settings, int kind);

// The report beside a data file for save types 1 to 3: the file name's extension replaced by
// "_preprocessed.csv", "_processed.csv" or "_save3.csv" (appended when the name has none).
// Empty for any other type.
std::string KendrickCsvPathBeside(int type, const std::string& basePath);
