// The rows of the H/D exchange helper: every peak with its m/z difference to the row before it,
// so that exchange ladders can be read off, and the abundance-weighted centre of mass.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>
#include <vector>

struct HdPeakRow {
    double mz = 0;
    double frequency = 0;
    double height = 0;
    double fwhm = 0;
};

// One list row per peak: number, m/z, difference to the previous row's m/z (0 for the first),
// frequency, relative abundance (100 × height / spectrum maximum), scaled abundance
// (height × scale), resolving power (m/z / FWHM); ratios with a zero divisor show 0.
std::vector<std::string> HdHelperRows(const std::vector<HdPeakRow>& peaks, double spectrumMax, double scale);

// Σ(m/z × relative abundance) / Σ(relative abundance); 0 when the abundances sum to 0.
double HdCentreOfMass(const std::vector<HdPeakRow>& peaks, double spectrumMax);

// Index in the record's peak array of list row `row`: search lists run from the last entry to
// the first (`reversed`), lists of mass-list searches and read peak lists in entry order. -1
// when the row stands for no entry.
int PeakEntryForListRow(int row, int peakCount, bool reversed);

// Removes the entry that list row `row` stands for and lowers peak_count; false when there is
// no such entry (nothing changes).
bool RemovePeakForListRow(SpectrumRecord& record, int row, bool reversed);
