// One value through the array conversions of the calibration laws, as the plot's axes use
// them: data point to frequency (Hz) and m/z, and back.
#pragma once

#include "analysis/workbench/calibration/conversions.h"

inline double PointToFrequency(double point, const SpectrumRecord& r) {
    double out = 0;
    Pt_tofreq(&point, &out, 1, r);
    return out;
}

inline double FrequencyToPoint(double hz, const SpectrumRecord& r) {
    double out = 0;
    Freq_topt(&hz, &out, 1, r);
    return out;
}

inline double PointToMass(double point, const SpectrumRecord& r) {
    double out = 0;
    Pt_tomass(&point, &out, 1, r);
    return out;
}

inline double MassToPoint(double mz, const SpectrumRecord& r) {
    double out = 0;
    Mass_topt(&mz, &out, 1, r);
    return out;
}
