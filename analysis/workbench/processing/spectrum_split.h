// Splitting a record of interleaved complex data into two records: the centred magnitude
// spectrum into its positive- and negative-ion halves, and the raw complex transient into its
// real and imaginary parts. Qt-free; the commands around them pick the slots and draw.
#pragma once

#include "analysis/data/spectrum_record.h"

// Halves a centred magnitude spectrum of 2c points: `current` keeps the lower half read
// downwards from just below the centre (positive ions), `fresh` (given the default block
// first) the upper half read upwards from the same point (negative ions). Both become
// frequency spectra of c points, half the bandwidth, detect mode 0; `fresh` takes the
// calibration and trap voltage. Returns 0, or -1 (nothing changed) when the data are short.
int SplitCentredSpectrum(SpectrumRecord& current, SpectrumRecord& fresh, int currentSlot);

// De-interleaves a complex transient: `current` keeps the real part, `fresh` (given the
// default block first) the imaginary part; both transients of half the count and bandwidth,
// detect mode 0 without a reference frequency, else 1. Returns 0, or -1 (nothing changed)
// when the data are short.
int SplitComplexRecord(SpectrumRecord& current, SpectrumRecord& fresh, int currentSlot);
