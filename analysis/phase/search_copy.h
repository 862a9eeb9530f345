// The spectrum whose absorption the zero-order search of a phasing run scores.
//
// The search maximises the energy of the positive absorption. That finds the constant only on
// lines whose apexes are sampled by several points and whose shapes have no cut-off tails: the
// lines of a transient that has not died away by its end are sinc-shaped, and at one point per
// 1 / T their sampled points carry a phase that depends on where the line falls between two
// points (up to 90 degrees from the line's own), and the search follows them. Real transients
// are cut before their lines decay. So, unless the transient was apodised and zero-filled, the
// search scores a tapered copy: its samples weighted by the falling half of a Hann window (which
// keeps every line's phase at the first sample and ends it smoothly) and followed by zeros, so
// that every line is sampled at least twice per 1 / T of the copy's record.
//
// - With zero fills the copy's spectrum comes from the spectrum shown: the falling half of a
//   Hann window over the L data samples is 1/2 + cos(pi j / L) / 2, and on the spectrum of the
//   zero-filled record each cosine is a shift by half the zero fill's factor, so the tapered
//   spectrum is Y[k] = X[k] / 2 + (X[k - s] + X[k + s]) / 4 with no further transform.
// - Without zero fills the copy is made in time and transformed. A short record needs all of its
//   samples: its lines are only a few points wide, and the delay between excitation and detection
//   turns the model's slope across a line into a bias when the line is widened further; there it
//   is zero-filled to four times its length, which keeps two lines one point apart apart. A long
//   record (above 2^16 samples) gives the copy its first eighth (at least 2^19 samples) followed
//   by as many zeros, a quarter of the transform of the spectrum shown.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <optional>

// The copy's samples taken from a record of n samples without zero fills, and its length with
// the zeros that follow them.
struct SearchCopyShape {
    std::size_t used = 0, length = 0;
};
SearchCopyShape SearchCopyShapeFor(std::size_t n);

// The copy of `transient` (its point_count samples, no zero fills) for the search, in the time
// domain; nothing when it has fewer than 4 samples. `apodised` says the samples already carry a
// half window over the whole record (then the whole record is not tapered again).
std::optional<SpectrumRecord> SearchCopy(const SpectrumRecord& transient, bool apodised);

// The tapered spectrum over the points [d, e) of a spectrum of n points (re, im as the phased
// transform leaves them, Nyquist term in im[0]) of a record zero-filled `zeroFills` >= 1 times:
// outRe[k - d], outIm[k - d] for point k.
void TaperedBand(const float* re, const float* im, std::size_t n, int zeroFills, std::size_t d, std::size_t e,
                 SampleArray& outRe, SampleArray& outIm);
