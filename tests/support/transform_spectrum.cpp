/*
 * Builds synthetic magnitude spectra by transforming windowed, zero-filled Gaussian noise
 * numerically and adding each decaying cosine line analytically, as closed-form geometric sums
 * over the bins near its frequency. The magnitudes are then scaled into a mass-domain record.
 * ProteinLines turns isotope clusters into such lines, and ShownRange maps an m/z range to point
 * positions.
 */
#include "tests/support/transform_spectrum.h"

#include "analysis/tools/thrash/cluster_model.h"
#include "analysis/workbench/calibration/conversions.h"
#include "platform/signal/fft.h"
#include "tests/support/cluster_spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace {

using Complex = std::complex<double>;

// e^u - 1 without losing the digits of a u near 0.
Complex Expm1(Complex u) {
    // Uses cos(y) - 1 = -2 sin²(y/2), so the real part expm1(x)cos(y) + cos(y) - 1 has no
    // cancellation near u = 0.
    const double s = std::sin(u.imag() / 2);
    return {std::expm1(u.real()) * std::cos(u.imag()) - 2 * s * s, std::exp(u.real()) * std::sin(u.imag())};
}

// The sum of q^t for t = 0 .. n - 1 with q = e^u.
Complex GeometricSum(Complex u, int n) {
    const Complex d = Expm1(u);
    // When q equals 1 to machine precision every term is 1 and the sum is n; otherwise it is (q^n
    // - 1)/(q - 1).
    if (std::abs(d) < 1e-300)
        return static_cast<double>(n);
    return Expm1(u * static_cast<double>(n)) / d;
}

// An angle brought into (-pi, pi].
double Wrapped(double a) {
    // Subtracts the nearest whole number of turns: 7 becomes 7 - 2π ≈ 0.717.
    return a - 2 * std::numbers::pi * std::round(a / (2 * std::numbers::pi));
}

} // namespace

SpectrumRecord MakeTransformSpectrum(const TransformSpec& spec, const std::vector<TransientLine>& lines) {
    const int n = spec.samples;
    // Each zero fill doubles the size: 2^21 samples with one fill give m = 2^22 and 2^21 bins.
    const std::size_t m = static_cast<std::size_t>(n) << spec.zeroFills; // transform size
    const std::size_t bins = m / 2;
    const double dt = 1 / (2 * spec.bandwidth);
    const double pi = std::numbers::pi;
    auto window = [&](int t) { return spec.hann ? 0.5 - 0.5 * std::cos(2 * pi * t / (n - 1)) : 1.0; };

    // The noise through the window, the zero fill and the transform.
    std::vector<double> samples(m, 0.0);
    std::mt19937 rng(spec.seed);
    std::normal_distribution<double> gauss(0.0, spec.noise);
    for (int t = 0; t < n; ++t)
        samples[t] = gauss(rng) * window(t);
    std::vector<Complex> spectrum(bins + 1);
    sig::realForward(samples.data(), spectrum.data(), m);
    samples = {};

    // Each line: a·r^t·cos(ω t), taken as its positive-frequency half (the other half lies a
    // whole line frequency away), through the Hann window as three geometric sums.
    const double beta = 2 * pi / (n - 1);
    for (const TransientLine& line : lines) {
        const double f = spec.A / line.mz;
        const double omega = 2 * pi * f * dt;
        // Fractional bin of the line: with A = 1e8 and m/z 1000, f = 100 kHz, which in a 250 kHz
        // band with m = 2^22 is 0.2·2^22 ≈ 838861.
        const double centre = f / (2 * spec.bandwidth) * static_cast<double>(m);
        // Bins more than reachBins from the centre are skipped, and the range is clipped to 0 ..
        // bins - 1.
        const long long first = std::max(0LL, std::llround(centre) - spec.reachBins);
        const long long last = std::min(static_cast<long long>(bins) - 1, std::llround(centre) + spec.reachBins);
        const double logR = -dt / spec.decay;
        for (long long k = first; k <= last; ++k) {
            const double theta = 2 * pi * static_cast<double>(k) / static_cast<double>(m);
            // Wrapping changes no power of e^u, since an integer times a whole turn is still whole
            // turns, and keeps the imaginary part within one turn.
            const Complex u(logR, Wrapped(omega - theta));
            Complex sum;
            // The Hann cosine splits into e^{±iβt}/2, so the plain sum gets 0.5 and each β-shifted
            // sum gets -0.25.
            if (spec.hann)
                sum = 0.5 * GeometricSum(u, n) - 0.25 * GeometricSum(u + Complex(0, beta), n) -
                      0.25 * GeometricSum(u - Complex(0, beta), n);
            else
                sum = GeometricSum(u, n);
            // Half the amplitude, since the cosine is the mean of its two exponentials; it is
            // added to the noise's complex bin before the magnitude is taken.
            spectrum[k] += 0.5 * line.amplitude * sum;
        }
    }

    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = static_cast<int32_t>(bins);
    r.detect_mode = DETECT_DIRECT;
    r.cal_law = CAL_STANDARD;
    r.cal_a = spec.A;
    r.cal_b = 0;
    r.trap_voltage = 1.0;
    r.reference_frequency = 0;
    r.bandwidth = spec.bandwidth;
    r.zero_fills = spec.zeroFills;
    std::vector<float> data(bins);
    // Scales as the chain does: 1e6 / 2^22 ≈ 0.238.
    const double scale = 1e6 / static_cast<double>(m);
    for (std::size_t k = 0; k < bins; ++k)
        data[k] = static_cast<float>(std::abs(spectrum[k]) * scale);
    r.data.assign(data.begin(), data.end());
    return r;
}

std::vector<TransientLine> ProteinLines(const AveragineComposition& atoms, int firstCharge, int lastCharge,
                                        double top) {
    std::vector<TransientLine> lines;
    for (const InjectedCluster& state : ProteinIons(atoms, firstCharge, lastCharge, top)) {
        const double tallest = *std::max_element(state.pattern.begin(), state.pattern.end());
        for (std::size_t k = 0; k < state.pattern.size(); ++k) {
            const double q = state.pattern[k] / tallest;
            if (q < 0.01)
                continue;
            // m/z of isotope k: the mass k spacings above the monoisotopic one, over the charge,
            // plus one proton mass.
            const double mz = (state.monoMass + k * kIsotopeSpacing) / state.charge + kProtonMass;
            lines.push_back({mz, state.height * q});
        }
    }
    return lines;
}

std::pair<double, double> ShownRange(const SpectrumRecord& record, double lowMz, double highMz) {
    // highMz's point is rounded up and lowMz's point down, and highMz's point comes first in the
    // pair.
    return {std::ceil(SMass_toPt(highMz, record)), std::floor(SMass_toPt(lowMz, record))};
}
