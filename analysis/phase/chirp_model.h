// The quadratic phase that a linear frequency sweep leaves on the ions it excites, as a
// function of frequency. An ion of frequency f is excited when the sweep passes f and keeps
// precessing until detection starts, so its phase at the first sample is
//   phi(f) = pi (f - Fref)^2 / (SR x 1e6) - 2 pi f (D - delta) + C,
// with SR the sweep rate signed by the sweep's direction (Hz/us), D the delay between the end
// of the sweep and detection, delta a small time taken off that delay and C a constant. Its
// derivative -2 pi t(f) is minus 2 pi times the time between the excitation of f and detection.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// The sweep rate with the direction of the sweep: negated when the final frequency is not above
// the initial one (a positive rate stored for a downward sweep becomes negative).
double DirectedSweepRate(double finalFrequency, double initialFrequency, double sweepRate);

// The delay-F time: relative_x (when `special` and it is known) plus one sample period
// 1 / bandwidth with the extra-point switch on.
double DelayFTime(double relativeX, bool special, bool extraPoint, double bandwidth);

// The model variants of the phasing paths.
enum class ChirpVariant {
    Standard,       // reference F, delay D - delta, C 0 (a search adds the constant)
    StoredBlock,    // as Standard with C = initial + optimized constant
    Analytical,     // as Standard with C = pi / 4
    PelkStandard,   // reference I, delay D + E - delta, C 0
    PelkAnalytical, // reference I, delay D + E - delta, C = +-pi / 4
    Inverse,        // as Standard with C = pi / 4 (delta is the inverse path's)
    Fixed,          // phi = 0 everywhere
};

struct ChirpTerms {
    double final_frequency = 0;   // F, Hz
    double initial_frequency = 0; // I, Hz
    double sweep_rate = 0;        // Hz/us, already directed
    double total_delay = 0;       // D, s
    double excite_length = 0;     // E, s (Pelk variants)
    double delta = 0;             // delta, s
    double constant = 0;          // C, rad (used by StoredBlock; Pelk analytical takes its sign)
};

// phi(f) = a (f - ref)^2 - b f + c.
struct ChirpModel {
    double a = 0, ref = 0, b = 0, c = 0;
    bool fixed = false;

    double at(double f) const {
        if (fixed)
            return 0;
        const double x = f - ref;
        return a * x * x - b * f + c;
    }
};

// The model of a variant. `pelkPolarity` inverts the sign of the Pelk analytical constant.
ChirpModel MakeChirpModel(const ChirpTerms& terms, ChirpVariant variant, bool pelkPolarity = false);

// Calls f(j, cos phi, sin phi) with phi = model((first + j) x hzppt) + add for j < count, in
// order. The model is quadratic in the point index, so over a run of points
//   phi(i0 + j) = phi(i0) + j (2 alpha i0 + beta) + alpha j^2,
// and the cosine and sine come from the phasor of phi(i0), computed directly at the start of
// each run of 256 points, times the phasors of the linear and the quadratic term: a few
// multiplications per point in place of a cosine and a sine, within 1e-12 rad of the direct
// evaluation.
template <class F>
void ForEachChirpPhasor(const ChirpModel& model, double hzppt, double add, std::size_t first,
                        std::size_t count, F&& f);

// out[k] = model.at((first + k) x hzppt) + add, for k < count, on the worker pool.
void FillChirpPhase(const ChirpModel& model, double hzppt, std::size_t first, std::size_t count, double add,
                    double* out);

namespace chirp_detail {
inline constexpr std::size_t kRun = 256;
// cos and sin of alpha j^2 for j < kRun.
struct QuadraticPhasors {
    std::array<double, kRun> c{}, s{};
    explicit QuadraticPhasors(double alpha) {
        for (std::size_t j = 0; j < kRun; ++j) {
            const double a = alpha * static_cast<double>(j * j);
            c[j] = std::cos(a);
            s[j] = std::sin(a);
        }
    }
};
} // namespace chirp_detail

template <class F>
void ForEachChirpPhasor(const ChirpModel& model, double hzppt, double add, std::size_t first,
                        std::size_t count, F&& f) {
    using namespace chirp_detail;
    if (model.fixed) {
        const double c = std::cos(add), s = std::sin(add);
        for (std::size_t j = 0; j < count; ++j)
            f(j, c, s);
        return;
    }
    // phi(i) = alpha i^2 + beta i + gamma in the point index i.
    const double alpha = model.a * hzppt * hzppt;
    const QuadraticPhasors q(alpha);
    for (std::size_t r = 0; r < count; r += kRun) {
        const std::size_t i0 = first + r, len = std::min(kRun, count - r);
        const double p0 = model.at(static_cast<double>(i0) * hzppt) + add;
        // The slope of the run: 2 alpha i0 + beta, with beta = -2 a ref hzppt - b hzppt.
        const double g = 2 * alpha * static_cast<double>(i0) - (2 * model.a * model.ref + model.b) * hzppt;
        const double c0 = std::cos(p0), s0 = std::sin(p0);
        // Four interleaved chains of the phasor of j g (j = l, l + 4, ...), each stepped by the
        // phasor of 4 g, so that no chain waits on the others.
        const double c4 = std::cos(4 * g), s4 = std::sin(4 * g);
        double cl[4], sl[4];
        for (int l = 0; l < 4; ++l) {
            cl[l] = std::cos(l * g);
            sl[l] = std::sin(l * g);
        }
        for (std::size_t j0 = 0; j0 < len; j0 += 4) {
            for (std::size_t l = 0; l < 4 && j0 + l < len; ++l) {
                const std::size_t j = j0 + l;
                // phasor of p0 + j g, then times that of alpha j^2
                const double cb = c0 * cl[l] - s0 * sl[l], sb = s0 * cl[l] + c0 * sl[l];
                f(r + j, cb * q.c[j] - sb * q.s[j], sb * q.c[j] + cb * q.s[j]);
            }
            for (int l = 0; l < 4; ++l) {
                const double nc = cl[l] * c4 - sl[l] * s4;
                sl[l] = sl[l] * c4 + cl[l] * s4;
                cl[l] = nc;
            }
        }
    }
}
