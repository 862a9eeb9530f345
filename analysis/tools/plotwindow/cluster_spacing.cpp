#include "analysis/tools/plotwindow/cluster_spacing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The m/z of the top of a peak whose highest point is j, through the parabola of j and its two
// neighbours.
double TopMz(const ChargeScan& s, int j) {
    const auto& x = s.x;
    const auto& y = s.y;
    if (j <= 0 || j + 1 >= s.n())
        return x[j];
    const double a = y[j - 1], b = y[j], c = y[j + 1];
    const double curvature = a - 2 * b + c;
    if (!(curvature < 0))
        return x[j];
    const double offset = std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
    return x[j] + offset * (x[j + 1] - x[j - 1]) / 2;
}

// The distances from point i of the first two peaks of the cluster toward `dir` (+1: lower
// m/z, -1: higher), within `reach` m/z: a peak counts when its top is at least `tall` and it
// rises from the lowest point since the last peak by at least `rise`. Its top is the highest
// point before the values fall `rise` below it.
std::vector<double> PeaksBeside(const ChargeScan& s, int i, int dir, double tall, double rise, double reach) {
    const auto& x = s.x;
    const auto& y = s.y;
    const int n = s.n();
    const double from = TopMz(s, i);
    auto inside = [&](int j) { return j >= 0 && j < n && std::fabs(x[j] - x[i]) <= reach; };
    std::vector<double> found;
    double valley = y[i];
    for (int j = i + dir; inside(j) && found.size() < 2; j += dir) {
        if (!std::isfinite(y[j]))
            return found;
        valley = std::min<double>(valley, y[j]);
        if (!(y[j] >= tall && y[j] - valley >= rise))
            continue;
        int top = j;
        for (int k = j + dir; inside(k) && std::isfinite(y[k]) && y[k] >= y[top] - rise; k += dir)
            if (y[k] > y[top])
                top = k;
        found.push_back(std::fabs(TopMz(s, top) - from));
        // The next peak rises from the valley after this one.
        valley = y[top];
        j = top;
    }
    return found;
}

bool OneSpacing(double a, double b) {
    return std::fabs(a - b) <= 0.25 * std::max(a, b);
}

} // namespace

std::optional<double> ClusterIsotopeSpacing(const ChargeScan& s, int i, const NoiseThreshold& noise,
                                            double reach) {
    // Every peak of the series stands 5 noise deviations clear of the noise mean: the bumps of
    // the noise itself, a few deviations high, fall at some spacing or other around a top of
    // the noise, and would make a cluster of any charge.
    const double clear = 5 * noise.sd;
    const double height = s.y[i] - noise.mean;
    if (!(s.y[i] >= noise.threshold) || !(height > 0) || !(height >= clear))
        return std::nullopt;
    const double tall = noise.mean + std::max(0.5 * height, clear);
    const double rise = std::max(5 * noise.sd, 0.05 * height);
    const std::vector<double> up = PeaksBeside(s, i, -1, tall, rise, reach);
    const std::vector<double> down = PeaksBeside(s, i, 1, tall, rise, reach);
    if (!up.empty() && !down.empty() && OneSpacing(up[0], down[0]))
        return 0.5 * (up[0] + down[0]);
    for (const auto* side : {&up, &down})
        if (side->size() == 2 && OneSpacing((*side)[1], 2 * (*side)[0]))
            return 0.5 * (*side)[1];
    return std::nullopt;
}

std::optional<int> ChargeAboveCandidates(const ChargeScan& s, int i, const NoiseThreshold& noise) {
    // Half a charge of margin: the spacing of charge 32 read from discrete points.
    const double widest = kIsotopePeakSpacing / (kMaxCandidateCharge + 0.5);
    const auto spacing = ClusterIsotopeSpacing(s, i, noise, 2.5 * widest);
    if (!spacing || !(*spacing > 0) || !(*spacing < widest))
        return std::nullopt;
    const double z = kIsotopePeakSpacing / *spacing;
    return static_cast<int>(std::min(std::lround(z), 32767L));
}

double PeakWidthAtHalfHeight(const ChargeScan& s, int i, double base) {
    const auto& x = s.x;
    const auto& y = s.y;
    const int n = s.n();
    const double half = base + 0.5 * (y[i] - base);
    // The m/z where the values first fall below half walking from i toward `dir`.
    auto edge = [&](int dir) {
        int j = i;
        while (j + dir >= 0 && j + dir < n && !(y[j + dir] < half))
            j += dir;
        const int k = j + dir;
        if (k < 0 || k >= n || !(y[j] > y[k]))
            return x[j];
        return x[j] + (x[k] - x[j]) * (y[j] - half) / (y[j] - y[k]);
    };
    return std::fabs(edge(-1) - edge(1));
}

bool IsotopeSpacingResolved(const ChargeScan& s, int i, int z, const NoiseThreshold& noise) {
    if (z <= 0)
        return false;
    const double spacing = kIsotopePeakSpacing / z;
    if (spacing > PeakWidthAtHalfHeight(s, i, noise.mean))
        return true;
    // Isotope peaks that overlap above half their height still stand apart where a valley
    // deeper than the noise lies between point i and a peak one spacing away.
    const auto& x = s.x;
    const auto& y = s.y;
    const double rise = std::max(5 * noise.sd, 0.05 * (y[i] - noise.mean));
    for (const int dir : {-1, 1}) {
        double low = y[i], far = -std::numeric_limits<double>::infinity();
        for (int j = i + dir; j >= 0 && j < s.n(); j += dir) {
            const double d = std::fabs(x[j] - x[i]);
            if (d > 1.25 * spacing)
                break;
            if (d <= 0.75 * spacing)
                low = std::min<double>(low, y[j]);
            else
                far = std::max<double>(far, y[j]);
        }
        if (y[i] - low >= rise && far - low >= rise)
            return true;
    }
    return false;
}
