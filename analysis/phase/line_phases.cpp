#include "analysis/phase/line_phases.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// Points either side of a line that its interpolated value is formed from: the kernel falls as
// 1 / distance, and 24 leave its phase within a few tenths of a degree.
constexpr long kTaps = 24;
// Golden-section steps: the frequency to about 1e-5 of a point.
constexpr int kSteps = 30;

double power(const float* re, const float* im, std::size_t k) {
    return static_cast<double>(re[k]) * re[k] + static_cast<double>(im[k]) * im[k];
}

bool isLine(const float* re, const float* im, std::size_t k, double t2) {
    const double p = power(re, im, k);
    return p > t2 && p >= power(re, im, k - 1) && p > power(re, im, k + 1);
}

// The transform of the record at the fractional point u, from the spectrum's points within
// kTaps of it: sum of X_j K(u - j), with K(v) = exp(-i pi v (1 - 1/N)) sin(pi v) / (N sin(pi v / N))
// the transform of N unit samples at v points from a bin.
struct Interpolator {
    const float* re;
    const float* im;
    std::size_t n;
    double N;

    std::complex<double> at(double u) const {
        const long k0 = std::lround(u);
        std::complex<double> sum = 0;
        for (long j = k0 - kTaps; j <= k0 + kTaps; ++j) {
            if (j < 0 || j >= static_cast<long>(n))
                continue;
            const double v = u - static_cast<double>(j);
            const std::complex<double> x(re[j], im[j]);
            if (std::abs(v) < 1e-12) {
                sum += x;
                continue;
            }
            sum += x * std::polar(std::sin(kPi * v) / (N * std::sin(kPi * v / N)), -kPi * v * (1 - 1 / N));
        }
        return sum;
    }

    // The fractional point within a point of k where the magnitude is largest.
    double apex(std::size_t k) const {
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = static_cast<double>(k) - 1, b = static_cast<double>(k) + 1;
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        double f1 = std::abs(at(x1)), f2 = std::abs(at(x2));
        for (int s = 0; s < kSteps; ++s) {
            if (f1 < f2) {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + g * (b - a);
                f2 = std::abs(at(x2));
            } else {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - g * (b - a);
                f1 = std::abs(at(x1));
            }
        }
        return (a + b) / 2;
    }
};

} // namespace

std::vector<std::size_t> LinesAmong(const float* re, const float* im, std::size_t n,
                                    const std::vector<std::size_t>& candidates, double threshold) {
    const double t2 = threshold * threshold;
    std::vector<std::size_t> lines;
    for (std::size_t k : candidates)
        if (k > 0 && k + 1 < n && isLine(re, im, k, t2))
            lines.push_back(k);
    return lines;
}

std::optional<double> ConstantFromLines(const float* re, const float* im, std::size_t n,
                                        const std::vector<std::size_t>& lines, const ChirpModel& model,
                                        double hzppt) {
    const Interpolator spectrum{re, im, n, 2.0 * static_cast<double>(n)};
    std::complex<double> sum = 0;
    for (std::size_t k : lines) {
        if (k == 0 || k + 1 >= n)
            continue;
        const double u = spectrum.apex(k);
        const std::complex<double> c = spectrum.at(u) * std::polar(1.0, model.at(u * hzppt));
        sum += c * std::abs(c);
    }
    if (sum == std::complex<double>(0))
        return std::nullopt;
    return -std::arg(sum) * 180 / kPi;
}
