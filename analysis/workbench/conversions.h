// Conversions between fractional data-point position, frequency (Hz) and m/z under a
// record's detect mode and calibration law. Pure functions of their inputs.
#pragma once

#include "analysis/data/spectrum_record.h"

// Array forms: n values from `in` to `out` (out may not alias in).
void Pt_tofreq(const double* points, double* freqs, int n, const SpectrumRecord& record);
void Freq_topt(const double* freqs, double* points, int n, const SpectrumRecord& record);
void Pt_tomass(const double* points, double* mz, int n, const SpectrumRecord& record);
void Mass_topt(const double* mz, double* points, int n, const SpectrumRecord& record);

// Single-value forms used by display, calibration and peak picking.
double SPt_tomass(double point, const SpectrumRecord& record);
double SMass_toPt(double mz, const SpectrumRecord& record);
// Single-value forms used by the noise estimate and the charge, deconvolution and phase tools.
double One_pt_tomass(double point, const SpectrumRecord& record);
double One_mass_topt(double mz, const SpectrumRecord& record);
