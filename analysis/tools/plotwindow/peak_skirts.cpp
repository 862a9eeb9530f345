/*
 * Keeps the peaks whose skirts stand above the noise, and sums their envelopes at any point. add
 * measures a top's half widths both ways and tests its skirt level on each side. It then inserts
 * the top in order and raises reach_. at bisects that order at p minus reach_, so the sort and
 * reach_ together bound the sources it visits.
 */
#include "analysis/tools/plotwindow/peak_skirts.h"

#include <algorithm>
#include <cmath>

double HalfWidthToward(std::span<const float> y, int top, int step) {
    const int n = static_cast<int>(y.size());
    const double half = 0.5 * y[top];
    // Example: tops of 10, 8, 4 give half 5; the walk stops at d = 2 and returns 1 + (8 - 5)/(8 -
    // 4) = 1.75. A NaN point stops the walk, and the comparison with it fails, so a whole step
    // counts.
    for (int t = top + step, d = 1; t >= 0 && t < n; t += step, ++d) {
        if (!(y[t] > half)) {
            const double above = y[t - step], below = y[t];
            return d - 1 + (above > below ? (above - half) / (above - below) : 1.0);
        }
    }
    return 0;
}

namespace {

constexpr double kEnvelope = 0.95;      // of height × h / d
constexpr int kLongestReach = 1 << 16;  // points
constexpr double kFarthestShare = 0.05; // of the noise deviation: where an envelope stops counting

// The mean height above the noise of the points 3 to 8 half widths from `top` toward `step`; a
// negative value when the display ends first.
double SkirtLevel(std::span<const float> y, int top, int step, double h, double noiseMean) {
    const int n = static_cast<int>(y.size());
    const int nearest = static_cast<int>(std::ceil(3 * h));
    // The farthest point lies past the nearest even when 8h rounds down to it, so at least two
    // points are averaged.
    const int farthest = std::max(nearest + 1, static_cast<int>(8 * h));
    double sum = 0;
    int count = 0;
    for (int d = nearest; d <= farthest; ++d) {
        const int t = top + step * d;
        if (t < 0 || t >= n)
            return -1;
        if (std::isfinite(y[t])) {
            sum += y[t];
            ++count;
        }
    }
    return count > 0 ? sum / count - noiseMean : -1;
}

} // namespace

void PeakSkirts::add(int top, double noiseMean, double noiseSd) {
    const int n = static_cast<int>(y_.size());
    if (top < 0 || top >= n || !std::isfinite(y_[top]))
        return;
    // One bisection finds both a duplicate and the insertion point that keeps sources_ sorted by
    // top, as at needs.
    const auto at = std::lower_bound(sources_.begin(), sources_.end(), top,
                                     [](const Source& s, int t) { return s.top < t; });
    if (at != sources_.end() && at->top == top)
        return;
    const double height = y_[top] - noiseMean;
    if (!(height > 0))
        return;
    const double left = HalfWidthToward(y_, top, -1), right = HalfWidthToward(y_, top, 1);
    if (!(left > 0 && right > 0))
        return;
    const double h = 0.5 * (left + right);
    const double bar = std::max(0.02 * height, noiseSd);
    if (!(std::min(SkirtLevel(y_, top, -1, h, noiseMean), SkirtLevel(y_, top, 1, h, noiseMean)) > bar))
        return;
    const double scale = kEnvelope * h * height;
    const double floor = kFarthestShare * noiseSd;
    // A zero noise deviation, or a ratio past the cap, gives the longest reach. Example: height
    // 1000, h 2, deviation 10 give scale 1900, floor 0.5 and reach 3801.
    const int reach = floor > 0 && scale / floor < kLongestReach ? static_cast<int>(scale / floor) + 1
                                                                 : kLongestReach;
    sources_.insert(at, Source{top, height, scale, reach});
    reach_ = std::max(reach_, reach);
}

double PeakSkirts::at(int p) const {
    const auto first = std::lower_bound(sources_.begin(), sources_.end(), p - reach_,
                                        [](const Source& s, int t) { return s.top < t; });
    double sum = 0;
    for (auto s = first; s != sources_.end() && s->top <= p + reach_; ++s) {
        const int d = std::abs(s->top - p);
        if (d <= s->reach)
            sum += d == 0 ? s->height : std::min(s->height, s->scale / d);
    }
    return sum;
}
