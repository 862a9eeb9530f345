/*
 * Offers two phasing routines and an empty hook. simple_phase takes a transient record through
 * truncation, windowing, zero fill and a real FFT. It then builds a per-bin chirp phase, scans a
 * constant in one-degree steps for the best score over the excited band, and writes the phased
 * real part back as a frequency spectrum. SingletPhaseData scores one window of an already complex
 * spectrum under a given per-point phase, running each trial angle through singletScore in either
 * a coarse-to-fine or a full scan.
 */
#include "analysis/phase/simple_phase.h"

#include "platform/signal/fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Score of the trial C over the window (normal or fast form).
double singletScore(const float* re, const float* im, const double* phi, double* out, int start, int end,
                    bool fast, double threshold, double c, std::vector<float>& v) {
    // An empty or reversed window scores 0 and leaves out and v untouched.
    const int n = end - start;
    if (n <= 0)
        return 0;
    double score = 0;
    if (fast) {
        // The fast form uses only the angle's sine and cosine: phi and out are not read. v is
        // passed in so that every trial reuses its storage.
        const float sc = static_cast<float>(std::sin(c)), cc = static_cast<float>(std::cos(c));
        v.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            v[k] = re[start + k] * sc + im[start + k] * cc;
        // Both forms sum from element 1, so the window's first value never counts.
        for (int k = 1; k < n; ++k)
            if (v[k] > threshold)
                score += static_cast<double>(v[k]) * v[k];
        return score;
    }
    for (int k = 0; k < n; ++k) {
        const double p = phi[start + k] + c;
        // out receives every element, whatever its size. After a scan it holds the last angle
        // tried, not the best one.
        out[k] = re[start + k] * std::cos(p) - im[start + k] * std::sin(p);
    }
    // Only values above threshold add their squares, so negative values, dispersive or inverted,
    // add nothing.
    for (int k = 1; k < n; ++k)
        if (out[k] > threshold)
            score += out[k] * out[k];
    return score;
}

} // namespace

SimplePhaseResult simple_phase(SpectrumRecord& r) {
    SimplePhaseResult res;
    // Every refusal comes before the record is written, so a refused record keeps its transient.
    auto refuse = [&](const char* why) {
        res.status = -1;
        res.message = why;
        return res;
    };
    if (r.domain != DOMAIN_TRANSIENT)
        return refuse("Quick absorption phasing needs a transient; this spectrum has been transformed.");
    // The length is bounded by both point_count, where a negative count counts as 0, and the data
    // actually held.
    std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(r.point_count, 0)), r.data.size());
    // Each truncation halves the length, and it stops at 1: 1000 points with 2 truncations gives
    // 250.
    for (int t = 0; t < r.truncations && n > 1; ++t)
        n /= 2;
    if (n < 4)
        return refuse("The transient has too few points to be phased.");
    double fi = r.initial_frequency, ff = r.final_frequency, sweep = r.sweep_rate;
    const double tau = r.total_delay, bw = r.bandwidth;
    // The negated tests also reject NaN. The sweep test accepts any nonzero rate of either sign.
    if (!(fi > 0) || !(ff > 0) || !(sweep > 0 || sweep < 0) || !(bw > 0) || !std::isfinite(tau))
        return refuse(
            "The excitation conditions (initial and final frequency, sweep rate, delay) are missing "
            "or the sweep rate is 0.");
    // Mean removal and the half cosine window, in double.
    std::vector<double> x(n);
    double mean = 0;
    for (std::size_t k = 0; k < n; ++k)
        mean += r.data[k];
    mean /= static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        // The centred value is rounded to float before windowing. The half cosine falls from 1 at
        // k = 0 to 0 at k = n - 1.
        const float centred = static_cast<float>(r.data[k] - mean);
        x[k] = centred * 0.5 * (std::cos(kPi * static_cast<double>(k) / static_cast<double>(n - 1)) + 1);
    }
    // Zero fills are clamped to 0..8, so each one doubles the length: 250 points with 2 fills
    // gives 1000.
    const int fills = std::clamp(r.zero_fills, 0, 8);
    x.resize(n << fills, 0.0);
    n = x.size();
    std::vector<std::complex<double>> bins(n / 2 + 1);
    sig::realForward(x.data(), bins.data(), n);
    // Only the first n / 2 bins are kept, so the last bin the FFT returns is dropped.
    const std::size_t m = n / 2;
    std::vector<float> re(m), im(m);
    for (std::size_t k = 0; k < m; ++k) {
        re[k] = static_cast<float>(bins[k].real());
        im[k] = static_cast<float>(bins[k].imag());
    }
    // Hz per bin: a 1e6 Hz bandwidth over m = 500000 gives h = 2 Hz.
    const double h = bw / static_cast<double>(m);
    double lowF = fi, highF = ff;
    // For a downward sweep the bounds are swapped and the sweep rate's sign flipped, so that lowF
    // < highF.
    if (!(ff > fi)) {
        lowF = ff;
        highF = fi;
        sweep = -sweep;
    }
    // Example: lowF 1e5 Hz and highF 5e5 Hz at h = 2 give lo = 50000 and hi = 250000, with hi
    // capped at m.
    const std::size_t lo = static_cast<std::size_t>(std::floor(lowF / h));
    const std::size_t hi = std::min(static_cast<std::size_t>(std::ceil(highF / h)), m);
    float pmax = 0;
    // The largest squared magnitude over lo..hi, with the upper bound kept below m.
    for (std::size_t k = lo; k <= std::min(hi, m - 1) && k < m; ++k)
        pmax = std::max(pmax, re[k] * re[k] + im[k] * im[k]);
    // The threshold is 5% of the band's largest magnitude.
    const double threshold = 0.05 * std::sqrt(static_cast<double>(pmax));
    std::vector<double> phi(m);
    for (std::size_t k = 0; k < m; ++k) {
        const double f = static_cast<double>(k) * h, d = f - ff;
        // The quadratic term divides by the sweep rate in Hz/us, and the 1e6 converts it to Hz/s.
        // The linear term applies the delay tau less 1 / bw.
        phi[k] = kPi * d * d / sweep / 1e6 - 2 * kPi * f * (tau - 1 / bw);
    }
    double best = 0, bestC = 0;
    // 360 trials. If no angle scores above 0, best_degrees and bestC stay 0.
    for (int deg = -180; deg < 180; ++deg) {
        char line[32];
        std::snprintf(line, sizeof line, "m = %i\n", deg);
        res.console.emplace_back(line);
        const double c = kPi * deg / 180;
        double score = 0;
        for (std::size_t k = lo; k < hi; ++k) {
            // The scan sums only bins lo..hi - 1, while the final spectrum below uses every bin.
            const float a = static_cast<float>(re[k] * std::cos(phi[k] + c) - im[k] * std::sin(phi[k] + c));
            if (a > threshold)
                score += static_cast<double>(a) * a;
        }
        if (score > best) {
            best = score;
            bestC = c;
            res.best_degrees = deg;
        }
    }
    std::vector<float> a(m);
    for (std::size_t k = 0; k < m; ++k)
        a[k] = static_cast<float>(re[k] * std::cos(phi[k] + bestC) - im[k] * std::sin(phi[k] + bestC));
    // Shallow minima between lines go to 0.
    for (std::size_t k = 1; k + 1 < m; ++k) {
        // A bin is clipped only when it is a local minimum below 1 and its left neighbour is
        // nonzero, which also avoids division by zero.
        if (!(a[k] < a[k - 1] && a[k] < a[k + 1] && a[k] < 1) || a[k - 1] == 0)
            continue;
        // The truncated ratio lies in -1..1 exactly when the neighbours' ratio lies strictly
        // between -2 and 2. Neighbours 10 and 15 give 1 and the bin is clipped. Neighbours 10 and
        // 25 give 2 and it is kept.
        const double q = std::trunc(static_cast<double>(a[k + 1]) / a[k - 1]);
        if (q >= -1 && q <= 1)
            a[k] = 0;
    }
    // The record now holds m real values in the frequency domain, so it can no longer be phased by
    // this routine.
    r.data.assign(a.begin(), a.end());
    r.point_count = static_cast<int32_t>(m);
    r.domain = DOMAIN_FREQUENCY;
    return res;
}

int SingletPhaseData(const float* re, const float* im, const double* phi, double* out, int start, int end,
                     bool search, bool fast, double threshold, int* bestDegrees, double* bestScore) {
    std::vector<float> v;
    double best = 0;
    int bestDeg = 0;
    auto trial = [&](int deg) {
        const double s = singletScore(re, im, phi, out, start, end, fast, threshold, kPi * deg / 180, v);
        if (s > best) {
            best = s;
            bestDeg = deg;
        }
    };
    // The coarse pass tries 10 angles, -180 to 144 every 36. The next two passes refine around the
    // best in steps of 5, then 1. Refining can step past -180 or 179, so the reported angle can
    // lie outside that range.
    if (search) {
        for (int a = -180; a <= 144; a += 36)
            trial(a);
        for (int a = bestDeg - 30; a <= bestDeg + 30; a += 5)
            if (a != 0)
                trial(a);
        for (int a = bestDeg - 5; a <= bestDeg + 5; a += 1)
            if (a != 0)
                trial(a);
    } else {
        for (int a = -180; a < 180; ++a)
            trial(a);
    }
    // Either output pointer may be null.
    if (bestDegrees)
        *bestDegrees = bestDeg;
    if (bestScore)
        *bestScore = best;
    return 0;
}

int ThreadedPhase() {
    return 0;
}
