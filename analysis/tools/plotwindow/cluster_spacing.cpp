#include "analysis/tools/plotwindow/cluster_spacing.h"

#include "analysis/tools/charge/isotope_charge_support.h"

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

// The m/z of the isotope peak tops of the cluster toward `dir` from point i, nearest first, as
// long as each lies about one spacing beyond the last (the first sets the spacing).
std::vector<double> SeriesBeside(const ChargeScan& s, int i, int dir, double tall, double rise,
                                 double reach) {
    const auto& x = s.x;
    const auto& y = s.y;
    const int n = s.n();
    std::vector<double> tops;
    double valley = y[i], last = TopMz(s, i), spacing = 0;
    for (int j = i + dir; j >= 0 && j < n && std::isfinite(y[j]); j += dir) {
        if (spacing > 0 ? std::fabs(x[j] - last) > 1.3 * spacing : std::fabs(x[j] - x[i]) > reach)
            break;
        valley = std::min<double>(valley, y[j]);
        if (!(y[j] >= tall && y[j] - valley >= rise))
            continue;
        int top = j;
        for (int k = j + dir; k >= 0 && k < n && std::isfinite(y[k]) && y[k] >= y[top] - rise; k += dir)
            if (y[k] > y[top])
                top = k;
        const double at = TopMz(s, top);
        const double d = std::fabs(at - last);
        if (spacing > 0 && !OneSpacing(d, spacing))
            break;
        if (spacing == 0)
            spacing = d;
        tops.push_back(at);
        last = at;
        valley = y[top];
        j = top;
    }
    return tops;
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
    // The whole cluster's spacing reads a charge above the candidates where the two tops next to
    // the peak, a few points apart, read 32 or below.
    if (const auto reading = ReadClusterCharge(s, i, noise);
        reading && reading->determined() > kMaxCandidateCharge)
        return reading->determined();
    const auto spacing = ClusterIsotopeSpacing(s, i, noise, 2.5 * widest);
    if (!spacing || !(*spacing > 0) || !(*spacing < widest))
        return std::nullopt;
    const double z = kIsotopePeakSpacing / *spacing;
    return static_cast<int>(std::min(std::lround(z), 32767L));
}

int ClusterChargeReading::determined() const {
    const long long whole = std::llround(charge);
    if (whole < 1 || !(std::fabs(charge - static_cast<double>(whole)) + 2.5 * error < 0.5))
        return 0;
    return static_cast<int>(std::min(whole, 32767LL));
}

std::optional<ClusterChargeReading> ReadClusterCharge(const ChargeScan& s, int i,
                                                      const NoiseThreshold& noise) {
    const double clear = 5 * noise.sd;
    const double height = s.y[i] - noise.mean;
    if (!(s.y[i] >= noise.threshold) || !(height > 0) || !(height >= clear))
        return std::nullopt;
    const double tall = noise.mean + std::max(0.1 * height, clear);
    const double rise = std::max(5 * noise.sd, 0.05 * height);
    // The nearest peak on either side sets the spacing; the isotope peaks of charge 1 lie
    // 1.00335 apart.
    const double reach = 1.3 * kIsotopePeakSpacing;
    std::vector<double> up = SeriesBeside(s, i, -1, tall, rise, reach);
    std::vector<double> down = SeriesBeside(s, i, 1, tall, rise, reach);
    if (!up.empty() && !down.empty() &&
        !OneSpacing(std::fabs(up[0] - TopMz(s, i)), std::fabs(down[0] - TopMz(s, i)))) {
        // The two sides disagree: keep the side of the nearer peak.
        if (std::fabs(up[0] - TopMz(s, i)) < std::fabs(down[0] - TopMz(s, i)))
            down.clear();
        else
            up.clear();
    }
    std::vector<double> mz(up.rbegin(), up.rend());
    mz.push_back(TopMz(s, i));
    mz.insert(mz.end(), down.begin(), down.end());
    if (mz.size() < 4)
        return std::nullopt;
    // Each top one isotope after the last: the series never steps more than 1.3 spacings.
    const double n = static_cast<double>(mz.size());
    const double kMean = (n - 1) / 2;
    double mMean = 0;
    for (const double m : mz)
        mMean += m / n;
    double skk = 0, skm = 0;
    for (std::size_t k = 0; k < mz.size(); ++k) {
        skk += (static_cast<double>(k) - kMean) * (static_cast<double>(k) - kMean);
        skm += (static_cast<double>(k) - kMean) * (mz[k] - mMean);
    }
    const double slope = skm / skk;
    double residuals = 0;
    for (std::size_t k = 0; k < mz.size(); ++k) {
        const double r = mz[k] - (mMean + slope * (static_cast<double>(k) - kMean));
        residuals += r * r;
    }
    if (!(std::fabs(slope) > 0))
        return std::nullopt;
    ClusterChargeReading out;
    out.peaks = static_cast<int>(mz.size());
    out.charge = kIsotopePeakSpacing / std::fabs(slope);
    out.error = out.charge * std::sqrt(residuals / (n - 2) / skk) / std::fabs(slope);
    return out;
}

int ChargeHeldToCluster(const ChargeScan& s, int i, const NoiseThreshold& noise, int z) {
    const auto reading = ReadClusterCharge(s, i, noise);
    if (!reading) {
        // Without the whole cluster, only peaks that stand many points apart read their charge
        // from the tops next to them: at a few points a spacing, a top read a point off moves
        // the charge by a third or more.
        const int n = s.n();
        if (z <= 0 || n < 2)
            return z;
        const int j = std::min(i, n - 2);
        const double pointWidth = std::fabs(s.x[j] - s.x[j + 1]);
        return pointWidth > 0 && kIsotopePeakSpacing / z >= 8 * pointWidth ? z : 0;
    }
    return reading->determined();
}

SupportedCharge ChargeSupportedByLines(const ChargeScan& s, int i, const NoiseThreshold& noise, int z) {
    SupportedCharge out;
    if (z <= 0 || s.n() < 2)
        return out;
    const SampledCluster cluster{s.x, s.y, i, noise.mean, noise.sd};
    const ChargeSupport own = IsotopeLinesSupportCharge(cluster, z);
    if (own.supported) {
        out.charge = z;
        return out;
    }
    out.lowestOpenAbove = own.lowestOpenAbove;
    const int held = ChargeHeldToCluster(s, i, noise, z);
    if (held > 0 && held != z) {
        const ChargeSupport other = IsotopeLinesSupportCharge(cluster, held);
        if (other.supported) {
            out.charge = held;
            out.lowestOpenAbove = 0;
        }
    }
    return out;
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
