// The ".pks" peak-list file written from the "Peaks Found" list: a header of search settings
// and ion mode, the abundance-weighted centre of mass, and one row per peak in ascending m/z
// (the record's peak array runs from high to low m/z, so rows go from its last entry to its first).
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>

struct PeakListFileSettings {
    double searchLowMz = 0; // the search range of the peak search settings
    double searchHighMz = 0;
    float noiseThreshold = 0;
    float peakThreshold = 0;
    int mzDecimals = 4;     // decimals of the m/z column (the Peak Search Options' precision)
    double scale = 1;       // scale factor of the "Scaled Abundance" column
    double percentBase = 0; // heights are divided by this (a hundredth of the spectrum maximum)
};

// A hundredth of the spectrum maximum: the slot's y maximum / 100 when a spectrum is current,
// otherwise the reference maximum / 100 in whole numbers.
double PeakHeightPercentBase(bool haveSpectrum, double yMax, int referenceIntensityMax);

// Σ(height × m/z) / Σ(height) over the record's peaks, m/z from each apex; 0 when the heights
// sum to 0.
double PeakCentreOfMass(const SpectrumRecord& record);

// m/z / fwhm + 0.5 truncated; 0 for a zero width or a value that is not a finite int.
int PeakResolvingPower(double mz, double fwhm);

// The whole file text; `withSn` adds the S/N column.
std::string FormatPeakListFile(const SpectrumRecord& record, const PeakListFileSettings& settings,
                               bool withSn);

// "run1.dat" -> "run1.pks": the file name's last four characters replaced by ".pks" (fewer when
// the name is shorter); the folder is never touched.
std::string PeakListPathBeside(const std::string& dataPath);
