// The peak pickers of the batch runs: one or several m/z windows of a transformed transient
// (or of a scan that carries its own m/z axis) searched with the batch panel's thresholds.
// Qt-free: the pickers return every peak with the values its peak-list row and the
// auto-calibration need; the caller writes the lists.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>
#include <vector>

// An m/z range as a row of the include or exclude table gives it (start, end).
struct MzRange {
    double low = 0;
    double high = 0;
};

struct BatchPeakSettings {
    double searchLowMz = 0;  // "Start search from m/z:"
    double searchHighMz = 0; // "End  search at m/z:"
    double minPeakWidth = 3; // data points
    float peakThreshold = 0; // "Threshold (%):" (percent when relative; S/N factor in S/N mode)
    float noiseThreshold = 0;
    bool relative = true; // thresholds in percent of the window's maximum
    bool snMode = false;  // thresholds from the window's noise estimate ("Include S/N")
    bool useExclude = false;
    std::vector<MzRange> exclude; // notches in ascending m/z
    bool useInclude = false;
    std::vector<MzRange> include; // include windows, table order
    double scale = 1.0;           // "Scale Factor"
};

// Most peaks one file can give.
inline constexpr int kBatchPeakLimit = 131072;

struct BatchPickedPeak {
    double height = 0;       // fitted apex height
    double apexPoint = 0;    // fractional data point of the apex
    double mz = 0;           // m/z of the apex
    double frequency = 0;    // Hz under the record's detect mode (0 for a scan)
    double rawFrequency = 0; // apex point × bandwidth / point count
    double fwhm = 0;         // m/z
    double sn = 0;           // (height − noise level) / noise width in S/N mode, else 0
    double windowMax = 0;    // maximum of the window the peak was found in
};

struct BatchPickResult {
    std::vector<BatchPickedPeak> peaks; // in finding order: from high m/z down
    double maximum = 0;                 // maximum of the last window searched
    bool badRange = false;              // a window held fewer than three points: no peaks at all
};

// The windows searched, in search order: from high to low m/z between the exclusion notches;
// the include rows from the last to the first (none for an empty table); else the search
// range. Each window is ordered low <= high.
std::vector<MzRange> BatchSearchWindows(const BatchPeakSettings& settings);

// Searches the record's spectrum (`data`, m/z falling as the point index rises, as every detect
// mode gives it after the transform; detect mode 3 the other way round).
BatchPickResult BatchFindPeaks(const SpectrumRecord& record, const BatchPeakSettings& settings);

// Searches a scan with its own ascending m/z axis (`x_data`) between the search bounds cut to
// whole numbers (strictly inside them), with relative or absolute thresholds.
BatchPickResult BatchFindPeaksProfile(const SpectrumRecord& record, const BatchPeakSettings& settings);

// Stores the peaks in the record's peak array (finding order): height, apex point, raw
// frequency in the spare field, fwhm, origin 0, m/z and S/N.
void StoreBatchPeaks(SpectrumRecord& record, const std::vector<BatchPickedPeak>& peaks);
