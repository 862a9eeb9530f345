// The zero-order constant fitted jointly with the lines it phases.
//
// Each line of a chirp-excited spectrum is a damped line whose phase is the chirp model's at its
// frequency plus one constant common to all. Read line by line and averaged, the constant leans:
// a line's phase read alone is pulled by its neighbours (a weak line beside a strong one, the
// second line of a merged pair), and a weighting by the lines' energies is not the weighting
// their noise asks for. So the constant, every line's real amplitude, frequency and decay are
// fitted together by least squares to the points around the lines (Levenberg-Marquardt from the
// lines fitted one by one): the least-squares constant of the model the samples follow, as near
// the constant as the noise allows, and without a lean. Only the points of the record's own
// transform are fitted (every 2^fills-th point of a zero-filled spectrum): between them a
// zero-filled spectrum holds nothing more, and their noise is independent.
#pragma once

#include "analysis/phase/chirp_model.h"
#include "analysis/phase/line_shape.h"

#include <optional>
#include <vector>

struct JointLine {
    double u = 0;         // frequency, points of the spectrum
    double decay = 0;     // per sample
    double amplitude = 0; // real, along the model's phase plus the constant
};

struct JointSpectrum {
    const float* re = nullptr;
    const float* im = nullptr;
    std::size_t n = 0; // points
    line_shape::LineShape shape;
    double hzppt = 0;
    double noise = 0;         // root mean square magnitude of the noise at a point
    bool meanRemoved = false; // the record's mean was taken off its samples before the transform
};

// The constant (radians) that, with the lines, best fits the spectrum around them, starting
// from `constant` and the lines given; nothing when the fit fails or wanders off.
std::optional<double> JointConstant(const JointSpectrum& s, const std::vector<JointLine>& lines,
                                    double constant, const ChirpModel& model);
