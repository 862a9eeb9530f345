// The zero-order constant from the phases of a spectrum's lines, each read at the line's own
// frequency.
//
// A line of a transient cut before it has decayed has, at the points of the spectrum around it,
// phases that depend on where it falls between them (up to 90 degrees either way from its own);
// only at its own frequency, where the magnitude of the record's transform is largest, does the
// transform carry the line's phase. There the spectrum is interpolated from its points with the
// kernel of the record's transform, so the line keeps the whole record's signal to noise, as no
// tapered copy of part of the record can. Lines are the local maxima of the magnitude above the
// threshold; each one's frequency is found by maximising the interpolated magnitude within a point
// of its maximum, and its phase, less the model's there, is weighted by its magnitude squared.
//
// Lines closer than the record resolves (one point apart) merge into one maximum and are read at
// a frequency between them: a phasing run reads weak lines so only where it cannot fit them
// (line_fit.h), on a spectrum whose window is neither none nor the half Hann.
#pragma once

#include "analysis/phase/chirp_model.h"

#include <cstddef>
#include <optional>
#include <vector>

// Those of the `candidates` (points of the spectrum re / im of n points, in order) that are
// lines: local maxima of the magnitude above `threshold`.
std::vector<std::size_t> LinesAmong(const float* re, const float* im, std::size_t n,
                                    const std::vector<std::size_t>& candidates, double threshold);

// The angle (degrees, -180 .. 180) that, added to the model's phase, turns the magnitude-weighted
// mean phase of those lines to the positive absorption, on a spectrum of n points hzppt Hz apart
// (of a transform of 2n samples); nothing when there is no line.
std::optional<double> ConstantFromLines(const float* re, const float* im, std::size_t n,
                                        const std::vector<std::size_t>& lines, const ChirpModel& model,
                                        double hzppt);
