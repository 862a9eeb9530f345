// The magnitude spectra of the shared case folder: float32 values, one a point, point i at the
// frequency i x bandwidth / points, m/z by the standard law A/f + B|V|/f^2.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>

struct CaseSpectrumAxis {
    double bandwidth = 300000.0;
    double A = 107492000.0;
    double B = -200000000.0;
    double trapVoltage = 1.0;
};

// The record of `relativePath` under the shared case folder; its data stay empty (and `error`
// says why) when the file cannot be read whole.
SpectrumRecord LoadCaseSpectrum(const std::string& relativePath, const CaseSpectrumAxis& axis,
                                std::string& error);
