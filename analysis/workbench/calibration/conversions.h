// Conversions between fractional data-point position, frequency (Hz) and m/z under a
// record's detect mode and calibration law. Pure functions of their inputs.
//
// Laws whose result is negative or undefined (a frequency of 0) map to the off-scale m/z
// 100000 as each routine's rules say; a record whose law is "none" (or unknown) passes
// frequencies through unchanged.
#pragma once

#include "analysis/data/spectrum_record.h"

// Array forms: n values from `in` to `out` (out may not alias in).
void Pt_tofreq(const double* points, double* freqs, int n, const SpectrumRecord& record);
void Freq_topt(const double* freqs, double* points, int n, const SpectrumRecord& record);
void Pt_tomass(const double* points, double* mz, int n, const SpectrumRecord& record);
void Mass_topt(const double* mz, double* points, int n, const SpectrumRecord& record);
// n frequencies (Hz) to m/z by the record's law, with the clamping of Pt_tomass. For the law
// "none" (or an unknown law) `mz` is not written.
void Freq_tomass(const double* frequencies, double* mz, int n, const SpectrumRecord& record);

// Single-value forms used by display, calibration and peak picking. SMass_toPt never
// returns a negative position and uses a trap voltage of 1 when the record's is 0.
double SPt_tomass(double point, const SpectrumRecord& record);
double SMass_toPt(double mz, const SpectrumRecord& record);
// Single-value forms used by the noise estimate and the charge, deconvolution and phase tools.
double One_pt_tomass(double point, const SpectrumRecord& record);
double One_mass_topt(double mz, const SpectrumRecord& record);
