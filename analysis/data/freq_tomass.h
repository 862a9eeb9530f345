// Frequency (Hz) to m/z under a record's calibration law, as used to show excitation and
// detection frequencies as m/z.
#pragma once

#include "analysis/data/spectrum_record.h"

// Converts `count` frequencies to m/z. Laws 0, 4 and 5 use the record's A and B (a Bruker source
// uses A/(f + B), or the quadratic root when C is not 0); law 1 the quadratic root; law 3 the
// three-term law. A negative m/z, or one that a zero frequency makes infinite, becomes 100000.
// Law 2 and unknown laws leave `mz` unwritten.
void Freq_tomass(const double *frequencies, double *mz, int count, const SpectrumRecord &record);
