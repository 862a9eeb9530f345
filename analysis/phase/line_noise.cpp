#include "analysis/phase/line_noise.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

// At most this many second differences are taken (evenly over the band).
constexpr std::size_t kMostDifferences = 16384;
// The window's squared values are summed at this many samples (they are smooth).
constexpr std::size_t kWindowSamples = 4096;

// The correlation of the noise at points j own points apart: the transform of the squared window
// at j, over its sum.
double correlation(std::size_t samples, bool halfHann, int j) {
    if (!halfHann)
        return 0;
    const double L = static_cast<double>(samples), theta = std::numbers::pi / (2 * L - 1);
    const std::size_t step = std::max<std::size_t>(1, samples / kWindowSamples);
    std::complex<double> sum = 0;
    double total = 0;
    for (std::size_t m = 0; m < samples; m += step) {
        const double w = 0.5 + 0.5 * std::cos(theta * (2 * static_cast<double>(m) + 1));
        sum += w * w * std::polar(1.0, 2 * std::numbers::pi * j * static_cast<double>(m) / L);
        total += w * w;
    }
    return total > 0 ? sum.real() / total : 0;
}

} // namespace

double SecondDifferenceNoise(const float* re, const float* im, std::size_t n, std::size_t samples,
                             bool halfHann, std::size_t from, std::size_t to) {
    if (samples < 2 || 2 * n < samples)
        return 0;
    const std::size_t own = std::max<std::size_t>(1, (2 * n) / samples);
    const std::size_t first = std::max(from, own), last = std::min(to, n - own);
    if (last <= first || (last - first) / own < 8)
        return 0;
    const std::size_t count = (last - first) / own;
    const std::size_t stride = own * std::max<std::size_t>(1, count / kMostDifferences);
    std::vector<double> power;
    power.reserve(count / (stride / own) + 1);
    for (std::size_t k = first; k < last; k += stride) {
        const std::complex<double> a(re[k - own], im[k - own]), b(re[k], im[k]), c(re[k + own], im[k + own]);
        power.push_back(std::norm(a - 2.0 * b + c));
    }
    const auto mid = power.begin() + static_cast<std::ptrdiff_t>(power.size() / 2);
    std::nth_element(power.begin(), mid, power.end());
    const double gain = 6 - 8 * correlation(samples, halfHann, 1) + 2 * correlation(samples, halfHann, 2);
    return gain > 0 ? std::sqrt(*mid / std::numbers::ln2 / gain) : 0;
}
