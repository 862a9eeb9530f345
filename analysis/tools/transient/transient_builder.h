// Theoretical FT-ICR transients: one exponentially damped cosine per ion type, summed over the
// ion table, sampled at twice the detection bandwidth. Qt-free; the builder panel reads the
// table and calls these.
#pragma once

#include <string>
#include <vector>

// One row of the ion table: amplitude, damping time τ (s) and the phase law in cycles,
// φ(t) = A·t⁴ + B·t³ + C·t² + D·t + E, so D is the frequency (Hz) of a plain cosine.
struct IonRow {
    double amplitude = 0;
    double tau = 0;
    double a = 0, b = 0, c = 0, d = 0, e = 0;
};

// A row whose A, B and C are each at most 1 is built as a plain damped cosine at D with phase
// E; any of them above 1 selects the full quartic phase law.
inline bool HasPlainPhase(const IonRow& row) {
    return row.a <= 1 && row.b <= 1 && row.c <= 1;
}

struct TransientScan {
    int points = 0;       // N
    double bandwidth = 0; // Hz; sample k lies at t = k / (2 × bandwidth) + offset
    double offset = 0;    // s, the start-time jitter of a co-added scan
    std::vector<IonRow> ions;
};

// Checks a scan before anything is allocated or written: a positive sample count, a positive
// bandwidth, positive damping times and finite values, and plain cosines whose frequency lies
// inside (0, bandwidth). Returns the message to show, empty when the scan can be built.
std::string CheckTransientScan(const TransientScan& scan);

// Adds the scan's sum of damped cosines into `transient` (N floats), sample by sample summed in
// double. The plain cosines run as a rotating, decaying phasor per ion, renewed from cos and exp
// every kPhasorRenewal samples so that rounding cannot drift; the sample range is spread over the
// worker pool.
void AddTransientScan(const TransientScan& scan, float* transient);

// The same sum with a cos and an exp per sample and ion on the calling thread: the reference
// the fast form is compared with.
void AddTransientScanLiteral(const TransientScan& scan, float* transient);

inline constexpr int kPhasorRenewal = 4096;

// The damping time that leaves the fraction `remaining` (0 < remaining < 1) of the amplitude at
// the end of a transient of N samples at `bandwidth` Hz: τ = −T / ln(remaining), T = N / (2·bw).
double DampingTimeFor(int points, double bandwidth, double remaining);

// The four damping times the builder panel keeps (for 99 %, 50 %, 25 % and 10 % left).
struct DampingTimes {
    double tau99 = 0, tau50 = 0, tau25 = 0, tau10 = 0;
};
// False (and `out` unchanged) when the bandwidth is not above 0.
bool ComputeDampingTimes(int points, double bandwidth, DampingTimes& out);
