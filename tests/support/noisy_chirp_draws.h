// Noisy chirp transients drawn at random within a layout class, with the Cramér-Rao bound of
// each draw's constant, and their phasing at the PHASE panel's defaults: the measure of how
// well a run spends the noise.
//
// Every draw is excited by an upward sweep 100-300 kHz at 1000 Hz/us, detected 0.3 ms after it
// at 500 kHz bandwidth, with a constant drawn from -180 .. 180 degrees. Its lines (amplitudes 2
// to 12) lie in 110-290 kHz, on points of the record's own transform or between them (0.15 to
// 0.85 of a point above one); a pair is two lines one point apart. The noise is white, set by
// the signal to noise of the median line's height in the record's own transform: A sqrt(N) /
// (2 sigma) for an undecayed line, and less by the share of the record the line has decayed in.
#pragma once

#include "support/case_file_samples.h"
#include "support/chirp_transient.h"
#include "support/constant_bound.h"

#include <cstdint>
#include <filesystem>

namespace testsupport {

struct DrawClass {
    bool pairs = true;     // two pairs one point apart and two lone lines; else five lone lines
    bool on_points = true; // else between points
    bool hanning = false;  // the run's window
    double signal_to_noise = 10;
    // Set to hold these fixed over the draws: the lone lines' count (with pairs 2, else 5), the
    // record's length, the zero fills and the decay (0 none, 1 to 30 %, 2 within the record, 3
    // within a thirtieth to a hundredth of it).
    int lone_lines = 0, log2_points = 0, fills = -1, decay = -1;
};

struct NoisyDraw {
    ChirpExperiment experiment;
    int fills = 0, apod = 0; // the run's Zerofills and Apodization
    double bound_deg = 0;    // of the constant, every line's frequency, amplitude and decay unknown
};

// Draw `index` of a class from `seed`: unless the class fixes them, 2^(13 + index % 10) samples,
// index % 3 zero fills and lines that do not decay, decay to 30 % by the record's end, or die
// away within it, by (index / 3) % 3.
NoisyDraw MakeNoisyDraw(const DrawClass& c, int index, std::uint64_t seed);

// Draw `index` of lines that have decayed to nothing well before the record's end (T2 a tenth
// to a hundredth of the record): one 1-10 points of the record's own transform inside either end
// of the sweep and one in its middle. index % 3 picks the sweep (100-300 kHz; 150 kHz to
// 200 Hz under the Nyquist frequency; 1-200 kHz, from near zero), 2^(13 + index % 5) samples,
// (index / 3) % 3 zero fills, Hanning on every other draw. `signalToNoise` as in the classes
// above; 0 draws no noise.
NoisyDraw MakeSweepEndDraw(int index, std::uint64_t seed, double signalToNoise);

// The bound's input for an experiment's record.
BoundInput BoundInputOf(const ChirpExperiment& x);

struct PhasedDraw {
    bool ran = false;
    double error_deg = 0; // of the constant the run applied, -180 .. 180
    int shown = 0;        // the C Term shown
};

// Phases the transient of `slot` at the PHASE panel's defaults (zero DC offset, GO with the extra
// point) with these zero fills and window; the error is against `injected` degrees.
PhasedDraw PhaseAtDefaults(SpectrumSlot& slot, int fills, int apod, double injected);

// Writes the draw as a file at `file`, opens it and phases it so.
PhasedDraw PhaseDraw(const NoisyDraw& d, const std::filesystem::path& file);

// Writes a shared case's layout with the noise of `seed` as a file at `file` (the sum of quant x
// its samples into `checksum` when given), opens it and phases it so with the case's window.
PhasedDraw PhaseCaseDraw(const CaseLayout& c, std::uint64_t seed, const std::filesystem::path& file,
                         double* checksum = nullptr);

// Degrees from b to a, -180 .. 180.
double DegreesApart(double a, double b);

} // namespace testsupport
