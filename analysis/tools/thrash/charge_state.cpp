/*
 * Estimates the charge of ions in the m/z window between lo and hi. WindowOf maps the bounds to
 * data points and picks a zero-padded power-of-two transform size. fcharge and acharge each read
 * those points in ascending m/z, spline-resample them at an even m/z step and transform them,
 * turning frequency bins or lags into charges. ScoreOnGrid interpolates the resulting magnitudes
 * onto the sixths grid. combo_cd multiplies the two score vectors and reports the grid charge of
 * the largest product.
 */
#include "analysis/tools/thrash/charge_state.h"

#include "analysis/tools/thrash/cubic_spline.h"
#include "platform/signal/fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

struct Window {
    long long pHi = 0, pLo = 0; // point of hi (the lower index) and of lo
    int n = 0;
    double d = 0; // resampling step
    int k = 0;    // N = 2^(k+1)
    std::size_t N = 0, M = 0;
    bool ok = false;
};

Window WindowOf(double lo, double hi, const ClusterSignal& sig) {
    Window w;
    w.pLo = PointTrunc(sig.axis.toPoint(lo));
    w.pHi = PointTrunc(sig.axis.toPoint(hi));
    // Enforces pHi <= pLo whichever way the axis maps the bounds, so the clamps below and the read
    // loop can walk upward from pHi.
    if (w.pHi > w.pLo)
        std::swap(w.pHi, w.pLo);
    w.pHi = std::max(0LL, w.pHi);
    w.pLo = std::min(static_cast<long long>(sig.count) - 1, w.pLo);
    // Fewer than two points, or hi not above lo, leaves ok false; both scorers then keep their
    // all-zero scores.
    if (w.pLo - w.pHi + 1 < 2 || !(hi > lo))
        return w;
    w.n = static_cast<int>(w.pLo - w.pHi + 1);
    // The step that makes n samples span exactly hi - lo.
    w.d = (hi - lo) / (w.n - 1);
    // Example: n = 100 gives log2 = 6.64, so k = 7, N = 256 and M = 128; N always exceeds n, and
    // the tail of the buffer stays zero as padding.
    w.k = static_cast<int>(std::log(static_cast<double>(w.n)) / std::log(2.0) + 1);
    w.N = std::size_t{1} << (w.k + 1);
    w.M = w.N / 2;
    w.ok = true;
    return w;
}

// The window's (m/z, value) with m/z ascending.
void ReadWindow(const Window& w, const ClusterSignal& sig, bool clampNegative, std::vector<double>& x,
                std::vector<double>& y) {
    x.resize(static_cast<std::size_t>(w.n));
    y.resize(static_cast<std::size_t>(w.n));
    for (int i = 0; i < w.n; ++i) {
        const long long p = w.pHi + i;
        double v = sig.data[p];
        if (clampNegative && v < 0)
            v = 0;
        // Reversed so that m/z ascends (higher point, lower m/z).
        x[static_cast<std::size_t>(w.n - 1 - i)] = sig.axis.toMz(static_cast<double>(p));
        y[static_cast<std::size_t>(w.n - 1 - i)] = v;
    }
}

void ScoreOnGrid(const std::vector<double>& charges, const std::vector<double>& mags,
                 std::vector<double>& scores, int maxCharge) {
    scores.assign(static_cast<std::size_t>(6 * std::max(0, maxCharge)), 0.0);
    if (charges.size() < 2)
        return;
    const CubicSpline spline(charges, mags);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const double c = ChargeGridValue(static_cast<int>(i));
        // Grid charges below the smallest measured charge score 0 rather than being extrapolated;
        // the spline needs charges in ascending order, which is why acharge reverses its lists.
        scores[i] = c < charges.front() ? 0.0 : spline.value(c);
    }
}

} // namespace

void fcharge(double lo, double hi, std::vector<double>& scores, const ClusterSignal& sig, bool working,
             int maxCharge) {
    scores.assign(static_cast<std::size_t>(6 * std::max(0, maxCharge)), 0.0);
    const Window w = WindowOf(lo, hi, sig);
    if (!w.ok)
        return;
    std::vector<double> x, y;
    ReadWindow(w, sig, working, x, y);
    const CubicSpline spline(x, y);
    const double g0 = sig.axis.toMz(static_cast<double>(w.pLo));
    std::vector<double> resampled(static_cast<std::size_t>(w.n));
    double mean = 0;
    for (int i = 0; i < w.n; ++i) {
        resampled[static_cast<std::size_t>(i)] = spline.value(g0 + i * w.d);
        mean += resampled[static_cast<std::size_t>(i)];
    }
    // Subtracting the mean removes the constant offset from the transformed samples.
    mean /= w.n;
    std::vector<std::complex<float>> buf(w.N, {0.0f, 0.0f});
    for (int i = 0; i < w.n; ++i)
        buf[static_cast<std::size_t>(i)] = {static_cast<float>(resampled[static_cast<std::size_t>(i)] - mean),
                                            0.0f};
    sig::complexForward(buf.data(), buf.data(), w.N);

    // Example: a window 2 m/z wide gives floor(0.5017) + 1 = 1, so only frequencies above 1 are
    // kept.
    const double lowLimit = std::floor(1.0034 / (hi - lo)) + 1;
    std::vector<double> freqs, mags;
    for (std::size_t j = 1; j <= w.M; ++j) {
        // Bin j of an N = 2M point transform with sample step d lies at j/(N d) cycles per m/z,
        // and that frequency is taken directly as the charge; j = M is the highest bin read.
        const double f = static_cast<double>(j) / (2.0 * static_cast<double>(w.M) * w.d);
        if (f > lowLimit && f < maxCharge) {
            const float re = buf[j].real(), im = buf[j].imag();
            freqs.push_back(f);
            mags.push_back(std::sqrt(static_cast<double>(re * re + im * im)));
        }
    }
    ScoreOnGrid(freqs, mags, scores, maxCharge);
}

void acharge(double lo, double hi, std::vector<double>& scores, const ClusterSignal& sig, int maxCharge) {
    scores.assign(static_cast<std::size_t>(6 * std::max(0, maxCharge)), 0.0);
    const Window w = WindowOf(lo, hi, sig);
    if (!w.ok)
        return;
    std::vector<double> x, y;
    ReadWindow(w, sig, false, x, y);
    const CubicSpline spline(x, y);
    std::vector<std::complex<float>> buf(w.N, {0.0f, 0.0f});
    for (int i = 0; i < w.n; ++i)
        buf[static_cast<std::size_t>(i)] = {static_cast<float>(spline.value(lo + i * w.d)), 0.0f};
    sig::complexForward(buf.data(), buf.data(), w.N);
    // Power spectrum (X times its conjugate), transformed forward again: the autocorrelation.
    for (auto& v : buf) {
        const double re = v.real(), im = v.imag();
        // Multiplying by the conjugate leaves the squared magnitude, and the imaginary part
        // re*(-im) + im*re comes out as zero.
        v = {static_cast<float>(re * re + im * im), static_cast<float>(re * (-im) + im * re)};
    }
    sig::complexForward(buf.data(), buf.data(), w.N);

    const double lowLimit = std::floor(1.0 / (hi - lo)) + 1;
    std::vector<double> charges, mags;
    for (std::size_t j = 1; j < w.M; ++j) {
        // Lag j spans j*d m/z; a repeat period of 1/c m/z corresponds to charge c, so c falls as j
        // rises.
        const double c = 1.0 / (static_cast<double>(j) * w.d);
        if (c > lowLimit && c < maxCharge) {
            const float re = buf[j].real(), im = buf[j].imag();
            charges.push_back(c);
            mags.push_back(std::sqrt(static_cast<double>(re * re + im * im)));
        }
    }
    std::reverse(charges.begin(), charges.end());
    std::reverse(mags.begin(), mags.end());
    ScoreOnGrid(charges, mags, scores, maxCharge);
}

ChargeScores combo_cd(float lo, float hi, const ClusterSignal& sig, bool working, int maxCharge) {
    ChargeScores out;
    fcharge(lo, hi, out.fourier, sig, working, maxCharge);
    acharge(lo, hi, out.autocorrelation, sig, maxCharge);
    const std::size_t n = out.fourier.size();
    out.product.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out.product[i] = out.fourier[i] * out.autocorrelation[i];
    if (n == 0)
        return out;
    std::size_t m = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (out.product[i] > out.product[m])
            m = i;
    }
    // Example: a largest product at index m = 11 gives (11 + 1)/6 = 2 by integer division.
    out.charge = static_cast<int>((m + 1) / 6);
    return out;
}
