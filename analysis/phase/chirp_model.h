// The quadratic phase that a linear frequency sweep leaves on the ions it excites, as a
// function of frequency. An ion of frequency f is excited when the sweep passes f and keeps
// precessing until detection starts, so its phase at the first sample is
//   phi(f) = pi (f - Fref)^2 / (SR x 1e6) - 2 pi f (D - delta) + C,
// with SR the sweep rate signed by the sweep's direction (Hz/us), D the delay between the end
// of the sweep and detection, delta a small time taken off that delay and C a constant. Its
// derivative -2 pi t(f) is minus 2 pi times the time between the excitation of f and detection.
#pragma once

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

// out[k] = model.at((first + k) x hzppt) + add, for k < count, on the worker pool.
void FillChirpPhase(const ChirpModel& model, double hzppt, std::size_t first, std::size_t count, double add,
                    double* out);
