// The transforms of the phasing paths: a real FFT that keeps the complex spectrum of a
// transient (real and imaginary parts side by side, the Nyquist term in the imaginary slot of
// bin 0), and its inverse.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <cstddef>

// The scale of the phased spectra: 500000 / (N/2) in single precision, or 1 when unscaled.
float PhasedScale(std::size_t n, bool unscaled);

// Transforms the record's point_count samples (a power of two, at least 2): point_count
// becomes N/2 and phase_re / phase_im receive bins 0 .. N/2 - 1 times the scale, phase_im[0]
// holding the Nyquist term. The data array is left as it was (the caller replaces it); any
// earlier phase_re / phase_im are released first. Returns 0, or -1 (record unchanged) for a
// count that is not a power of two or that the data do not hold.
int Fourier_Transform_Phased(SpectrumRecord& record, bool unscaled);

// The same transform, worked in the data array's own memory, whose values it leaves undefined:
// for a caller that replaces the data next (the phasing run), it spares copying the transient.
// -1 as above; the data are unchanged when the transform cannot be planned (std::bad_alloc,
// std::runtime_error) or the spectrum's memory cannot be had (std::bad_alloc).
int Fourier_Transform_Phased_InPlace(SpectrumRecord& record, bool unscaled);

// The same transform of n samples worked in their own memory, whose values it leaves undefined,
// into caller-owned arrays of n/2 values each (apart from the samples). -1 for a count that is
// not a power of two.
int Fourier_Transform_Phased_Over(float* samples, float* re, float* im, std::size_t n, bool unscaled);

// The same transform of n source samples into caller-owned arrays of n/2 values each.
int Fourier_Transform_Phased_Alternate(const float* source, float* re, float* im, std::size_t n,
                                       bool unscaled);

// The inverse: the n = point_count pairs (phase_re, phase_im) read in the same layout become a
// transient of 2n samples (unnormalised) in the data array; point_count becomes 2n; phase_re
// and phase_im stay. Returns 0, or -1 (record unchanged) when the arrays do not hold n values.
int InvFourier_Transform_Phased(SpectrumRecord& record);

// The zero-fill doublings of an absorption spectrum that is to be measured as finely as the
// magnitude spectrum of `magnitudeFills` doublings: one more. An absorption line is about half
// as wide as the magnitude line of the same transient, and the peak search places an apex by a
// parabola through three points, which misplaces it by up to a tenth of a point on a line only
// two points wide: the extra doubling keeps as many points across the line.
inline int AbsorptionZeroFills(int magnitudeFills) {
    return (magnitudeFills > 0 ? magnitudeFills : 0) + 1;
}
