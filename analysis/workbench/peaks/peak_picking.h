// The peak search over a magnitude spectrum between two m/z bounds (optionally leaving out
// exclusion notches), and its threshold-mode form over a mass list with explicit m/z values.
// Qt-free: the searches return every column of the peaks they find, in scan order; the panel
// layer fills the peak lists from them.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/peaks/peak_search_settings.h"

#include <functional>
#include <utility>
#include <vector>

// One found peak: the record's entry (origin 0, height, apex, fwhm, mz, sn) and its frequency.
struct FoundPeak {
    PeakEntry entry;
    double frequency = 0; // Hz; 0 for a mass list
};

// The search result of the whole-range noise check: the noise lies above the peak level.
constexpr int kNoiseAbovePeakLevel = -44;

struct PeakSearchOutcome {
    // Number of peaks found; 0 after a range that is too small or outside the data;
    // kNoiseAbovePeakLevel when the whole-range noise lies above the peak threshold.
    int result = 0;
    bool badRange = false;        // "Incorrect Mass Range"
    std::vector<FoundPeak> peaks; // scan order
};

// Exclusion notches: rows of (start m/z, end m/z) in table order, and the notch count.
struct NotchTable {
    bool use = false;
    int count = 0;
    std::vector<std::pair<double, double>> rows;
};

// The m/z sub-ranges searched, from high m/z to low m/z: [end of the last notch, high bound],
// ..., [low bound, start of the first notch]. Empty for a negative notch count.
std::vector<std::pair<double, double>> SearchSubRanges(double lowMz, double highMz,
                                                       const NotchTable& notches);

// The data-point range [start, end] searched for an m/z range: ordered for the detect mode,
// start raised to 0, end limited to the third point from the end. False when it holds at most
// two points or lies outside the data.
bool SearchPointRange(const SpectrumRecord& record, double lowMz, double highMz, int& start, int& end);

// Searches the record's samples (`data`) for peaks, in threshold or S/N mode as the settings
// say; long ranges on all threads. `pumpEvents` runs after each noise estimate so a long
// search keeps the interface alive.
PeakSearchOutcome SearchPeaks(const SpectrumRecord& record, const PeakSearchSettings& settings,
                              const NotchTable& notches, const std::function<void()>& pumpEvents = {});

// The same search one segment after the other on the calling thread, whatever the range's
// length: the reference the threaded search gives identical results to.
PeakSearchOutcome SearchPeaksInOrder(const SpectrumRecord& record, const PeakSearchSettings& settings,
                                     const NotchTable& notches);

// Threshold-mode search over a mass list (`x_data` ascending, `data`); relative thresholds are
// percent of `spectrumMax`. Peaks carry m/z, apex, height, fwhm (m/z), origin 0 and S/N 0.
PeakSearchOutcome SearchPeaksProfile(const SpectrumRecord& record, const PeakSearchSettings& settings,
                                     double spectrumMax);
