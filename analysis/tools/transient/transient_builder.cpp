/*
 * Adds sums of damped cosines into a caller's float buffer in two ways. The literal form evaluates
 * cos and exp for every sample and ion. The fast form first precomputes each plain ion's
 * per-sample rotation and decay. Then, per block of kPhasorRenewal samples on the worker pool, it
 * restarts every plain phasor exactly, rotates them four lanes at a time and adds the quartic rows
 * literally. CheckTransientScan enforces the positive bandwidth and τ that both forms divide by.
 */
#include "analysis/tools/transient/transient_builder.h"

#include "platform/parallel/parallel_passes.h"
#include "platform/signal/widest_vectors.h"
#include "platform/text/number_format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double sampleTime(const TransientScan& scan, long long k) {
    // For example, bandwidth 1 MHz with no offset puts sample 3 at 3 / 2·10^6 = 1.5 µs.
    return static_cast<double>(k) / (2.0 * scan.bandwidth) + scan.offset;
}

double quarticCycles(const IonRow& r, double t) {
    return (((r.a * t + r.b) * t + r.c) * t + r.d) * t + r.e;
}

double literalTerm(const IonRow& r, double t) {
    // A plain row ignores A, B and C even when they are nonzero but at most 1. This matches the
    // fast form, whose phasors use only D and E.
    const double cycles = HasPlainPhase(r) ? r.d * t + r.e : quarticCycles(r, t);
    return r.amplitude * std::exp(-t / r.tau) * std::cos(kTwoPi * cycles);
}

// Phasors of four ions side by side; the step and the state are complex numbers split into
// real and imaginary lanes. The lanes ask for no more than a double's alignment: they live in
// std::vector storage, which guarantees only that.
typedef double Lanes __attribute__((vector_size(32), aligned(8)));
constexpr int kLanes = 4;

struct PhasorGroup {
    Lanes re, im;         // amplitude·e^{-t/τ}·e^{iφ} at the block's current sample
    Lanes stepRe, stepIm; // e^{-dt/τ}·e^{i2πD·dt}
};

// Sums the real parts of the group's phasors over `count` samples into acc and advances them.
WIDEST_VECTORS void rotateGroups(PhasorGroup* groups, int groupCount, double* acc, int count) {
    for (int g = 0; g < groupCount; ++g) {
        Lanes re = groups[g].re, im = groups[g].im;
        const Lanes sr = groups[g].stepRe, si = groups[g].stepIm;
        for (int k = 0; k < count; ++k) {
            // The sum is taken before the step, so acc[0] gets the phasor startPhasor set for the
            // block's first time. Each step turns the phase by 2π·D·dt and scales it by e^{−dt/τ}.
            // Only the local copies advance.
            acc[k] += (re[0] + re[1]) + (re[2] + re[3]);
            const Lanes nr = re * sr - im * si;
            im = re * si + im * sr;
            re = nr;
        }
    }
}

// The exact phasor of a plain ion at time t.
void startPhasor(const IonRow& r, double t, double& re, double& im) {
    double cycles = r.d * t + r.e;
    // Keeping only the fractional cycle holds the cos and sin argument inside [0, 2π), however
    // large D·t grows.
    cycles -= std::floor(cycles);
    const double magnitude = r.amplitude * std::exp(-t / r.tau);
    re = magnitude * std::cos(kTwoPi * cycles);
    im = magnitude * std::sin(kTwoPi * cycles);
}

} // namespace

std::string CheckTransientScan(const TransientScan& scan) {
    // The checks run in order and the first failure is returned, with rows numbered from 1. A NaN
    // bandwidth or τ fails the !(x > 0) tests.
    if (scan.points <= 0)
        return "The number of samples must be above 0.";
    if (!(scan.bandwidth > 0) || !std::isfinite(scan.bandwidth))
        return "The bandwidth must be above 0.";
    if (!std::isfinite(scan.offset) || scan.offset < 0)
        return "The jitter must be 0 or above.";
    for (std::size_t i = 0; i < scan.ions.size(); ++i) {
        const IonRow& r = scan.ions[i];
        const int row = static_cast<int>(i) + 1;
        for (double v : {r.amplitude, r.tau, r.a, r.b, r.c, r.d, r.e})
            if (!std::isfinite(v))
                return text::format("Ion %i: every value must be a finite number.", {row});
        if (!(r.tau > 0))
            return text::format("Ion %i: the damping time (Tau) must be above 0.", {row});
        // Only plain rows are held to the bandwidth; a quartic row has no single frequency to
        // test.
        if (HasPlainPhase(r) && (r.d <= 0 || r.d >= scan.bandwidth))
            return text::format(
                "Ion %i: the frequency %f[p3] Hz lies outside the bandwidth (0 to %f[p3] Hz).",
                {row, r.d, scan.bandwidth});
    }
    return {};
}

void AddTransientScanLiteral(const TransientScan& scan, float* transient) {
    for (long long k = 0; k < scan.points; ++k) {
        const double t = sampleTime(scan, k);
        double s = 0;
        for (const IonRow& r : scan.ions)
            s += literalTerm(r, t);
        // The sum is added rather than stored, so the buffer must hold zeros or an earlier scan's
        // sum. This is how co-added scans accumulate.
        transient[k] += static_cast<float>(s);
    }
}

void AddTransientScan(const TransientScan& scan, float* transient) {
    std::vector<const IonRow*> plain, quartic;
    for (const IonRow& r : scan.ions)
        (HasPlainPhase(r) ? plain : quartic).push_back(&r);
    // The group count is rounded up. For example, 5 plain ions make 2 groups, and the second uses
    // one lane. Value-initialising the vector leaves the spare lanes' steps at zero.
    const int groupCount = static_cast<int>((plain.size() + kLanes - 1) / kLanes);
    // The per-sample step of each plain ion, the same for every block.
    const double dt = 1.0 / (2.0 * scan.bandwidth);
    std::vector<PhasorGroup> steps(static_cast<std::size_t>(groupCount));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const IonRow& r = *plain[i];
        const double decay = std::exp(-dt / r.tau);
        PhasorGroup& g = steps[i / kLanes];
        g.stepRe[i % kLanes] = decay * std::cos(kTwoPi * r.d * dt);
        g.stepIm[i % kLanes] = decay * std::sin(kTwoPi * r.d * dt);
    }

    const long long n = scan.points;
    // The block count is rounded up. For example, 10,000 samples make blocks of 4096, 4096 and
    // 1808. Each task writes only its own sample range, so no two tasks touch the same floats.
    const int blocks = static_cast<int>((n + kPhasorRenewal - 1) / kPhasorRenewal);
    passes::runTasks(blocks, [&](int b) {
        const long long first = static_cast<long long>(b) * kPhasorRenewal;
        const int count = static_cast<int>(std::min<long long>(kPhasorRenewal, n - first));
        double acc[kPhasorRenewal] = {};
        // Copying steps gives every task its own phasor state. Spare lanes keep zero re and im, so
        // they add nothing to acc.
        std::vector<PhasorGroup> groups = steps; // zero lanes past the last ion stay zero
        const double t0 = sampleTime(scan, first);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            double re, im;
            startPhasor(*plain[i], t0, re, im);
            groups[i / kLanes].re[i % kLanes] = re;
            groups[i / kLanes].im[i % kLanes] = im;
        }
        rotateGroups(groups.data(), groupCount, acc, count);
        for (const IonRow* r : quartic)
            for (int k = 0; k < count; ++k)
                acc[k] += literalTerm(*r, sampleTime(scan, first + k));
        for (int k = 0; k < count; ++k)
            transient[first + k] += static_cast<float>(acc[k]);
    });
}

double DampingTimeFor(int points, double bandwidth, double remaining) {
    // points / bandwidth · (−0.5) is −T. For example, 2,000,000 points at 1 MHz give T = 1 s. Then
    // remaining 0.5 gives τ = 1 / ln 2 ≈ 1.443 s, and 0.99 gives about 99.5 s.
    return static_cast<double>(points) / bandwidth * (-0.5) / std::log(remaining);
}

bool ComputeDampingTimes(int points, double bandwidth, DampingTimes& out) {
    if (!(bandwidth > 0))
        return false;
    out.tau99 = DampingTimeFor(points, bandwidth, 0.99);
    out.tau50 = DampingTimeFor(points, bandwidth, 0.5);
    out.tau25 = DampingTimeFor(points, bandwidth, 0.25);
    out.tau10 = DampingTimeFor(points, bandwidth, 0.1);
    return true;
}
