// Apodising after phasing: the phased spectrum, rotated into absorption and dispersion, goes back
// to its transient, is windowed and zero-filled, and is transformed again, so the window shapes
// the absorption lines rather than the transient the phase was found on.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <vector>

// The record holds the rotated spectrum: `absorption` and `dispersion` (point_count values each).
// They become phase_re / phase_im, the inverse phased transform makes the transient of
// 2 x point_count samples, half window `apod` (0 none, 1..3) from `skipStart`, `fills` zero
// fills, and the phased transform again: the samples become the new real part and `dispersionOut`
// (may be null) the imaginary part; the per-point phase is cleared (it is in the data now).
// Returns 0, or -1 with the record as it was.
int ReprocessAppliedPhase(SpectrumRecord& record, const std::vector<float>& absorption,
                          const std::vector<float>& dispersion, int apod, int fills, int skipStart,
                          std::vector<float>* dispersionOut);
