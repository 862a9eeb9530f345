// The transient whose spectrum the zero-order search of a phasing run scores.
//
// The search maximises the energy of the positive absorption. That finds the constant only on
// lines whose apexes are sampled by several points and whose shapes have no cut-off tails: the
// lines of a transient that has not died away by its end are sinc-shaped, and at one point per
// 1 / T their sampled points carry a phase that depends on where the line falls between two
// points (up to 90 degrees from the line's own), and the search follows them. Real transients
// are cut before their lines decay. So, unless the transient was apodised and zero-filled, the
// search scores a copy whose lines are sampled at least twice per 1 / T of its own record and
// end smoothly: tapered by the falling half of a Hann window (which keeps every line's phase at
// the first sample) and followed by zeros at least as many as its samples. Without zero fills
// the copy takes the first half of the transient, so that it has the length, and the transform,
// of the spectrum shown; the constant does not depend on the record's length. The spectrum
// shown keeps the window and zero fills the user chose, and its result texts score it as ever.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <optional>

// The copy of `transient` (its point_count samples, of which the first point_count / 2^zeroFills
// are data and the rest zero fills) for the search, of the same length: with zero fills its data
// (tapered unless `apodised`), without them the first half of its data, tapered. Nothing when the
// transient itself serves (apodised and zero-filled).
std::optional<SpectrumRecord> SearchCopy(const SpectrumRecord& transient, int zeroFills, bool apodised);
