#include "analysis/tools/plotwindow/sidelobe_guard.h"

#include "analysis/tools/plotwindow/peak_skirts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Whether the peak at `top`, of half width h, falls toward `step` to a minimum 1.3 h to 2.1 h
// out (give or take a point) and rises past it, within as many points again, by 8 % of the top and 2 noise
// deviations.
bool RisesPastNull(std::span<const float> y, int top, int step, double h, double noiseSd) {
    const int n = static_cast<int>(y.size());
    int t = top;
    while (t + step >= 0 && t + step < n && y[t + step] < y[t])
        t += step;
    const int d = std::abs(t - top);
    if (d < 1.3 * h - 1 || d > 2.1 * h + 1) // a point either way: the null falls between two points
        return false;
    const double rise = std::max(0.08 * y[top], 2 * noiseSd);
    for (int k = 1; k <= d; ++k) {
        const int u = t + k * step;
        if (u < 0 || u >= n)
            break;
        if (y[u] > y[t] + rise)
            return true;
    }
    return false;
}

// Whether the points 2 to 6 null distances (1.66 h) from `top` stand on average 2 % of the top
// and a noise deviation above the noise, as a truncated line's sidelobes do (some 5 %).
bool HeavyTail(std::span<const float> y, int top, double h, double noiseMean, double noiseSd) {
    const int n = static_cast<int>(y.size());
    const int nearest = static_cast<int>(std::ceil(2 * 1.66 * h));
    const int farthest = std::max(nearest + 1, static_cast<int>(6 * 1.66 * h));
    double sum = 0;
    int count = 0;
    for (int d = nearest; d <= farthest; ++d)
        for (const int t : {top - d, top + d})
            if (t >= 0 && t < n && std::isfinite(y[t])) {
                sum += y[t];
                ++count;
            }
    return count > 0 && sum / count - noiseMean > std::max(0.02 * y[top], noiseSd);
}

// The sidelobe envelope of the peak at `top`, a bound on the height at d points from it:
// top × 0.79 h / d + the noise's mean and 3 deviations; none for a peak that does not show a
// truncated line's null and first sidelobe.
struct Envelope {
    double scale = 0, floor = 0;
    double at(int d) const { return scale / d + floor; }
};

std::optional<Envelope> SidelobeEnvelope(std::span<const float> y, int top, double noiseMean,
                                         double noiseSd) {
    if (!(y[top] > 0) || !std::isfinite(y[top]))
        return std::nullopt;
    const double left = HalfWidthToward(y, top, -1), right = HalfWidthToward(y, top, 1);
    const double h = left > 0 && right > 0 ? 0.5 * (left + right) : std::max(left, right);
    if (!(h > 0))
        return std::nullopt;
    // A truncated line falls to its first null 1.66 h from its top and rises again to its first
    // sidelobe, some 22 % of the top, within as many points again. A peak without that null
    // and rise on either side (a window's or a decaying line's, whose sidelobes stay low, or a
    // peak of no transform at all) has no sidelobes to hold. With one zero fill or none the
    // null falls between the points: there the sidelobes are told by the height of the tail.
    if (!(RisesPastNull(y, top, -1, h, noiseSd) || RisesPastNull(y, top, 1, h, noiseSd) ||
          (h <= 1.5 && HeavyTail(y, top, h, noiseMean, noiseSd))))
        return std::nullopt;
    constexpr double kEnvelope = 1.5 / (0.6034 * 3.141592653589793);
    return Envelope{kEnvelope * h * y[top], noiseMean + 3 * noiseSd};
}

} // namespace

void HoldSidelobes(std::span<const double> x, std::span<const float> y, int top, int l, int r, double reachMz,
                   double noiseMean, double noiseSd, std::vector<std::uint8_t>& held) {
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (top < 0 || top >= n)
        return;
    const auto envelope = SidelobeEnvelope(y.first(n), top, noiseMean, noiseSd);
    if (!envelope)
        return;
    auto hold = [&](int t) {
        if (y[t] <= envelope->at(std::abs(t - top)))
            held[t] = 1;
    };
    for (int t = r + 1; t < n && std::fabs(x[t] - x[top]) < reachMz; ++t)
        hold(t);
    for (int t = l - 1; t >= 0 && std::fabs(x[t] - x[top]) < reachMz; --t)
        hold(t);
}
