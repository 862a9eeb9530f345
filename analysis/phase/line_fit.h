// The zero-order constant from a spectrum's lines fitted as damped lines, one or two to each
// maximum.
//
// Two lines closer than the record resolves (one point of the record's own transform apart)
// merge into one maximum. Their start phases differ by the model's slope across them (some
// twenty degrees at one point apart in a record of a few thousand samples, after a delay of a
// millisecond), and no angle read off the merged peak, by a search of its absorption or at its
// apex, is the constant: the search's best lies degrees from it, the apex reads the weaker line
// turned by half a turn. The transform of a damped line is known in closed form, so the points
// around a maximum are fitted as the sum of one or of two such lines (their frequencies and a
// common decay found by a simplex search, their complex amplitudes by least squares at each
// trial). The lines' readings (each fitted line's amplitude at its own frequency, less the
// model's phase there, weighted by its energy) start the joint least-squares fit of the constant
// with all the lines (joint_line_fit.h), which gives the constant: noise-free the injected one
// to a few hundredths of a degree, merged pairs and lines between points alike; in noise as near
// as the whole record's signal to noise allows.
//
// The spectrum is that of the record's own `samples` (a half Hann window over them when
// `halfHann`), followed by zeros up to a transform of 2n samples.
#pragma once

#include "analysis/phase/chirp_model.h"

#include <cstddef>
#include <optional>
#include <vector>

struct LineFitSpectrum {
    const float* re = nullptr;
    const float* im = nullptr;
    std::size_t n = 0;        // points of the spectrum
    std::size_t samples = 0;  // the record's own samples in its transform of 2n
    bool halfHann = false;    // the samples carry the falling half of a Hann window
    bool meanRemoved = false; // the samples' mean was taken off them before the window
};

struct FittedConstant {
    double degrees = 0;    // -180 .. 180, added to the model's phase
    std::size_t lines = 0; // lines fitted
    std::size_t pairs = 0; // maxima fitted as two lines
    bool joint = false;    // the constant was fitted jointly with the lines (joint_line_fit.h)
};

// The constant from the maxima among `candidates` (points in order) whose magnitude exceeds
// `threshold`, the noise's root mean square magnitude being `noise`. Nothing when there is no
// maximum or more than `most` of them.
std::optional<FittedConstant> ConstantFromFittedLines(const LineFitSpectrum& s,
                                                      const std::vector<std::size_t>& candidates,
                                                      double threshold, double noise, const ChirpModel& model,
                                                      double hzppt, std::size_t most);
