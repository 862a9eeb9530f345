// The spectrum whose absorption the zero-order search of a phasing run scores.
//
// The search maximises the energy of the positive absorption. That finds the constant only on
// lines whose apexes are sampled by several points and whose shapes have no cut-off tails: the
// lines of a transient that has not died away by its end are sinc-shaped, and at one point per
// 1 / T their sampled points carry a phase that depends on where the line falls between two
// points (up to 90 degrees from the line's own), and the search follows them. Real transients
// are cut before their lines decay. So the search scores a tapered copy: the record's own
// samples (without the zeros of the zero fills the user chose, which would make the constant
// depend on them) weighted by the falling half of a Hann window, which keeps every line's phase
// at the first sample and ends it smoothly, and followed by zeros, so that every line is sampled
// at least twice per 1 / T of the copy's record. A record already apodised by a half window is
// not tapered again where the copy takes all of it.
//
// A short record needs all of its samples: its lines are only a few points wide, and the delay
// between excitation and detection turns the model's slope across a line into a bias when the
// line is widened further; there it is zero-filled to four times its length, which keeps two
// lines one point apart apart. A long record (above 2^16 samples) gives the copy its first
// eighth (at least 2^19 samples) followed by as many zeros, a quarter of the transform of the
// spectrum shown.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <algorithm>
#include <cstddef>
#include <optional>

// The copy's samples taken from a record of n samples without zero fills, and its length with
// the zeros that follow them.
struct SearchCopyShape {
    std::size_t used = 0, length = 0;
};
SearchCopyShape SearchCopyShapeFor(std::size_t n);

// The transformed copy, in one array: the copy's samples (the transform's working space, then
// the place of the search window's absorption and dispersion) followed by its spectrum's real
// and imaginary parts. One array, which a 2^24-sample run asks for again at the same size, keeps
// the memory that freed arrays of sample size are kept in for the next run.
struct SearchSpectrum {
    SampleArray store;
    std::size_t points = 0; // of the spectrum: half the copy's samples
    const float* re() const { return store.data() + 2 * points; }
    const float* im() const { return store.data() + 3 * points; }
    float* absorption() { return store.data(); }
    float* dispersion() { return store.data() + points; }
};

// The spectrum of the copy of `transient` for the search, made from its first `samples` samples
// (the record's own, without the zeros of a zero fill that follow them); nothing when they are
// fewer than 4. `apodised` says the samples already carry a half window over those samples (then
// they are not tapered again when the copy takes them all).
std::optional<SearchSpectrum> SearchCopySpectrum(const SpectrumRecord& transient, std::size_t samples,
                                                 bool apodised);

// The threshold of the search on the tapered spectrum over [from, to): that of the spectrum
// shown (0.05 of the largest magnitude), raised to four times the noise level where the noise
// reaches it. Counted above a threshold that noise points reach, the energy of a few weak lines
// is outweighed by the noise's, whose best angle the search then follows by ten degrees and more;
// four times the root mean square magnitude of the noise leaves one noise point in millions
// above it. The noise level is taken from the median power of the band (of an even sample of at
// most 16384 of its points), the median of complex Gaussian noise's power being ln 2 times its
// mean: the lines of a spectrum whose lines stand apart hardly move it. Its two parts are kept
// apart, since where the noise sets it the lines are weak.
struct SearchThresholdParts {
    double shown = 0; // the threshold of the spectrum shown
    double noise = 0; // four times the noise level (0 over no points)
    double value() const { return std::max(shown, noise); }
    bool setByNoise() const { return noise > shown; }
};
SearchThresholdParts SearchThreshold(const float* re, const float* im, std::size_t from, std::size_t to);

// Four times that noise level alone.
double NoiseThreshold(const float* re, const float* im, std::size_t from, std::size_t to);
