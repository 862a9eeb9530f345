// The Kendrick step: builds the odd and even Kendrick arrays from a peak list, grows the CH2
// series inside each array, sorts the arrays by series and m/z and builds the start tables.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <span>
#include <string>
#include <vector>

// One picked peak as the Kendrick step reads it (m/z already converted from the apex).
struct KendrickPeakInput {
    double mz = 0;
    double frequency = 0;
    double height = 0;
    double sn = 0;
    double fwhm = 0; // m/z
};

// Series growth parameters: "Kendrick Fit (ppm)", "Abun Fit Hi (%)", "Abun Fit Lo (%)".
struct KendrickParameters {
    double ppmTolerance = 1.0;
    double abundanceHighPercent = 50.0;
    double abundanceLowPercent = 50.0;
    double spectrumMax = 0; // y maximum of the spectrum, for the relative abundances
};

struct KendrickOutcome {
    int status = 0; // 0 done, -1 refused
    std::string title, message;
    std::vector<std::string> console;
};

// Replaces `arrays` with the result for `peaks` (the peak-list row of each peak is its index).
// Refuses peaks without a finite positive m/z or a finite height, and parameters that are
// not finite or negative, with a message and without touching `arrays`.
KendrickOutcome KendrickCalculate(std::span<const KendrickPeakInput> peaks, const KendrickParameters& params,
                                  KendrickArrays& arrays);

// Grows every series of both arrays (even first); returns the total number of series.
int SortKendrick2(KendrickArrays& arrays, double ppmTolerance, double abundanceHigh, double abundanceLow);

// Grows one series numbered `series` from the entry `seed` of an array in ascending m/z;
// returns its member count. `work` holds the abundance work values of the array.
int AssignKendrickSeries(std::vector<KendrickPeak>& peaks, int seed, std::vector<double>& work, int series,
                         double ppmTolerance, double abundanceHigh, double abundanceLow);

// Series ascending, then m/z ascending.
bool compar1(const KendrickPeak& a, const KendrickPeak& b);

// Renumbers the series runs of both sorted arrays and builds both start tables; returns the
// sum of the series counts.
int Set_KMD_series_by_flag(KendrickArrays& arrays);
