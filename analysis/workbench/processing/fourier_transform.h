// The transform at the end of the processing chain: a transient becomes its scaled
// magnitude spectrum.
#pragma once

#include "analysis/data/spectrum_record.h"

// Replaces the record's transient by its magnitude spectrum scaled by 1e6 / transform size.
// Real data (every detect mode but 2): N points give N/2 values, the first the signed
// zero-frequency term, the Nyquist term dropped. Complex data (detect mode 2, N floats
// interleaved as N/2 complex samples): N/2 values in centred order, zero frequency at the
// middle index. Returns 0, or -1 (record unchanged) for fewer than two samples or a point
// count the data do not hold.
int Fourier_Transform(SpectrumRecord& record);

namespace fourier_detail {
// The transform of `point_count` samples already placed in `buffer`, which has room for
// point_count + 2 floats and is overwritten; the spectrum goes to record.data.
int transformBuffer(SpectrumRecord& record, float* buffer);
// Makes the plan transformBuffer will run for `n` samples of this detect mode in `buffer`, so
// that a planning failure comes before the caller changes the record.
void prepareTransform(int detectMode, float* buffer, std::size_t n);
} // namespace fourier_detail
