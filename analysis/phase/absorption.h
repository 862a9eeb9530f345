// Absorption and dispersion of a complex spectrum under a per-point phase, and the scores that
// rate a phasing: the energy of the absorption above a threshold (positive lines) and below
// minus the threshold (negative lobes).
#pragma once

#include "analysis/phase/chirp_model.h"

#include <cstddef>

struct PhaseScores {
    double positive = 0; // sum of A^2 over A > t
    double negative = 0; // sum of A^2 over A < -t
};

// absorption[k] = re cos(phi) - im sin(phi), dispersion[k] = re sin(phi) + im cos(phi) with
// phi = model((first + k) hzppt) + add, in double, stored as float; for k < count. Either output
// may be null. Runs on the worker pool.
void ApplyChirpPhase(const float* re, const float* im, std::size_t first, std::size_t count,
                     const ChirpModel& model, double hzppt, double add, float* absorption, float* dispersion);

// ApplyChirpPhase in pieces: apply(b, e) writes the points [b, e) of the count (b a multiple of
// 256), so that a caller running its own blocks can use each block's values while they are in
// the cache. The pieces together give exactly what ApplyChirpPhase gives.
class ChirpRotation {
public:
    ChirpRotation(const float* re, const float* im, std::size_t first, const ChirpModel& model, double hzppt,
                  double add, float* absorption, float* dispersion);
    void apply(std::size_t b, std::size_t e) const;

private:
    const float* re_;
    const float* im_;
    std::size_t first_;
    ChirpModel model_;
    double hzppt_, add_, alpha_, beta_;
    chirp_detail::QuadraticPhasors q_;
    float* absorption_;
    float* dispersion_;
};

// The same with an explicit phase per point: phi = phase[k] + add.
void ApplyPhaseArray(const float* re, const float* im, std::size_t count, const double* phase, double add,
                     float* absorption, float* dispersion);

// 0.05 x sqrt(largest re^2 + im^2 over [from, to)), the power in single precision; 0 for an
// empty range.
double ScoreThreshold(const float* re, const float* im, std::size_t from, std::size_t to);

// Scores of values[from .. to).
PhaseScores ScoreValues(const float* values, std::size_t from, std::size_t to, double threshold);
