// The text of one row of the "Peaks Found" list: seven columns, each introduced by the column
// escape (ESC 'p' <pixels> 'c'): number, m/z, frequency, relative abundance, scaled abundance,
// resolving power and S/N.
#pragma once

#include <string>

struct PeakListColumns {
    int number = 0;
    double mz = 0;
    double frequency = 0;         // Hz
    double relativeAbundance = 0; // percent of the spectrum maximum
    double scaledAbundance = 0;   // height x scale factor
    double resolvingPower = 0;    // m/z / FWHM
    double sn = 0;
};

// The row with the m/z at `mzDecimals` decimals; without the S/N column when `withSn` is false.
std::string PeakListRow(const PeakListColumns& columns, int mzDecimals, bool withSn = true);
