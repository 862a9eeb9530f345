#include "analysis/tools/charge/isotope_charge_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kIsotopeLineSpacing = 1.00335; // m/z between the isotope lines of charge 1
constexpr double kProton = 1.00727647;
constexpr double kWidestBeat = 16; // points

// The points of a cluster on an axis that may rise or fall with the index.
class Profile {
public:
    explicit Profile(const SampledCluster& c)
        : c_(c), n_(static_cast<int>(std::min(c.mz.size(), c.y.size()))) {
        rising_ = n_ >= 2 && c.mz[n_ - 1] > c.mz[0];
    }
    int n() const { return n_; }
    double mz(int i) const { return c_.mz[i]; }
    double y(int i) const { return c_.y[i]; }
    // The index of the point nearest to m/z `m` (bisection), -1 outside the points.
    int nearest(double m) const {
        const double lo = std::min(c_.mz[0], c_.mz[n_ - 1]), hi = std::max(c_.mz[0], c_.mz[n_ - 1]);
        if (!(m >= lo && m <= hi))
            return -1;
        int a = 0, b = n_ - 1; // mz(a) and mz(b) bracket m
        while (b - a > 1) {
            const int h = (a + b) / 2;
            if ((mz(h) <= m) == rising_)
                a = h;
            else
                b = h;
        }
        return std::fabs(mz(a) - m) <= std::fabs(mz(b) - m) ? a : b;
    }
    // The m/z of the top of the parabola through point j and its neighbours.
    double topMz(int j) const {
        if (j <= 0 || j + 1 >= n_)
            return mz(j);
        const double a = y(j - 1), b = y(j), c = y(j + 1);
        const double curve = a - 2 * b + c;
        if (!(curve < 0))
            return mz(j);
        const double shift = std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
        return mz(j) + shift * (mz(j + 1) - mz(j - 1)) / 2;
    }

private:
    const SampledCluster& c_;
    int n_ = 0;
    bool rising_ = false;
};

struct Top {
    int k; // isotope number from the apex
    int point;
    double mz, height; // height above the noise mean
};

// The tops met from the apex toward `dir` (+1: higher m/z) at the charge's spacing `d`, one
// after another while each stands clear.
std::vector<Top> TopsToward(const Profile& p, const SampledCluster& c, double d, double pointsPerSpacing,
                            int dir, double tall, double rise) {
    std::vector<Top> tops;
    const int reach = std::max(1, static_cast<int>(std::lround(0.3 * pointsPerSpacing)));
    Top last{0, c.apex, p.topMz(c.apex), p.y(c.apex) - c.noiseMean};
    for (int k = 1; k < 200; ++k) {
        const int near = p.nearest(last.mz + dir * d);
        if (near < 0)
            break;
        int best = -1;
        for (int j = std::max(0, near - reach); j <= std::min(p.n() - 1, near + reach); ++j)
            if (best < 0 || p.y(j) > p.y(best))
                best = j;
        // A top of its own: higher than both its neighbours, tall, and parted from the last top
        // by a valley.
        if (best <= 0 || best + 1 >= p.n() || !(p.y(best) >= p.y(best - 1) && p.y(best) >= p.y(best + 1)) ||
            !(p.y(best) >= tall) || best == last.point)
            break;
        const int from = std::min(best, last.point), to = std::max(best, last.point);
        double valley = p.y(from);
        for (int j = from; j <= to; ++j)
            valley = std::min(valley, p.y(j));
        const double lower = std::min(p.y(best), p.y(last.point));
        if (!(lower - valley >= rise))
            break;
        // No line of twice or three times the charge between the two: no top more than a sixth
        // of a spacing from both that stands half as high as the lower.
        const Top here{dir * k, best, p.topMz(best), p.y(best) - c.noiseMean};
        bool lineBetween = false;
        for (int j = from + 1; j < to; ++j)
            if (std::fabs(p.mz(j) - here.mz) > d / 6 && std::fabs(p.mz(j) - last.mz) > d / 6 &&
                p.y(j) >= p.y(j - 1) && p.y(j) >= p.y(j + 1) &&
                p.y(j) - c.noiseMean > 0.5 * (lower - c.noiseMean))
                lineBetween = true;
        if (lineBetween)
            break;
        tops.push_back(here);
        last = here;
    }
    return tops;
}

// The charge at which the lines of charge c appear, sampled where those of charge z lie
// `pointsPerSpacing` points apart: c itself while its lines lie two points apart or more, else
// the charge of the beat of its lines with the points (lines 1.1 points apart show tops every 11).
double ApparentCharge(int c, int z, double pointsPerSpacing) {
    const double spacing = pointsPerSpacing * z / c; // points
    if (spacing >= 2)
        return c;
    const double perPoint = 1 / spacing;
    const double beat = std::fabs(perPoint - std::round(perPoint)); // cycles a point
    if (!(beat > 0))
        return 0;
    return z * pointsPerSpacing * beat;
}

} // namespace

ChargeSupport IsotopeLinesSupportCharge(const SampledCluster& c, int z) {
    ChargeSupport out;
    const Profile p(c);
    const int n = p.n();
    if (z <= 0 || n < 5 || c.apex < 1 || c.apex + 1 >= n)
        return out;
    const double apexMz = p.topMz(c.apex);
    const double point = 0.5 * std::fabs(p.mz(c.apex + 1) - p.mz(c.apex - 1));
    const double d = kIsotopeLineSpacing / z;
    if (!(point > 0) || !(apexMz > kProton))
        return out;
    out.pointsPerSpacing = d / point;
    if (out.pointsPerSpacing < kLeastPointsPerSpacing) {
        out.lowestOpenAbove = z + 1;
        return out;
    }
    const double height = p.y(c.apex) - c.noiseMean;
    if (!(height > 5 * c.noiseSd) || !(height > 0))
        return out;
    const double tall = c.noiseMean + std::max(0.1 * height, 5 * c.noiseSd);
    const double rise = std::max(5 * c.noiseSd, 0.05 * height);
    std::vector<Top> up, down;
    up = TopsToward(p, c, d, out.pointsPerSpacing, 1, tall, rise);
    down = TopsToward(p, c, d, out.pointsPerSpacing, -1, tall, rise);
    std::vector<Top> tops(down.rbegin(), down.rend());
    tops.push_back({0, c.apex, apexMz, height});
    tops.insert(tops.end(), up.begin(), up.end());
    out.tops = static_cast<int>(tops.size());
    if (tops.size() < 2)
        return out;
    // The straight line through the tops' m/z against their isotope numbers.
    const double m = static_cast<double>(tops.size());
    double kMean = 0, mMean = 0;
    for (const Top& t : tops) {
        kMean += t.k / m;
        mMean += t.mz / m;
    }
    double skk = 0, skm = 0;
    for (const Top& t : tops) {
        skk += (t.k - kMean) * (t.k - kMean);
        skm += (t.k - kMean) * (t.mz - mMean);
    }
    const double slope = skm / skk;
    if (!(slope > 0))
        return out;
    out.reading = kIsotopeLineSpacing / slope;
    if (tops.size() >= 3) {
        double residuals = 0;
        for (const Top& t : tops) {
            const double r = t.mz - (mMean + slope * (t.k - kMean));
            residuals += r * r;
        }
        out.readingError = out.reading * std::sqrt(residuals / (m - 2) / skk) / slope;
    }
    // Past kWidestBeat points a spacing the envelope is not asked (see below).
    if (out.pointsPerSpacing < kWidestBeat) {
        // The envelope: its width at half height, in isotopes, from what the profile holds above the
        // noise mean over each isotope's place, one spacing wide, each point counted for the part of
        // its own width that lies there (the area of a line, or of the beat of lines too close for
        // the points, whatever the line's place between the points: a line's tallest point falls by
        // a third between one place and the next at a few points a spacing). Its half height lies
        // clear of the noise and of the long skirts of decaying lines, which a variance would count.
        auto areaAt = [&](int k) {
            const double at = apexMz + k * d;
            const int centre = p.nearest(at);
            if (centre < 0)
                return -std::numeric_limits<double>::infinity();
            double sum = 0;
            const int reach = static_cast<int>(std::ceil(out.pointsPerSpacing / 2)) + 2;
            for (int j = std::max(1, centre - reach); j <= std::min(n - 2, centre + reach); ++j) {
                const double a = 0.5 * (p.mz(j) + p.mz(j - 1)), b = 0.5 * (p.mz(j) + p.mz(j + 1));
                const double cellLow = std::min(a, b), cellHigh = std::max(a, b);
                const double overlap = std::min(cellHigh, at + d / 2) - std::max(cellLow, at - d / 2);
                if (overlap > 0)
                    sum += (p.y(j) - c.noiseMean) * overlap / (cellHigh - cellLow);
            }
            return sum;
        };
        // The envelope's own top: a cluster may be judged from an isotope on its flank.
        int topSlot = 0;
        double slotTop = areaAt(0);
        for (const int dir : {1, -1})
            for (int k = topSlot + dir; k > -400 && k < 400; k += dir) {
                const double v = areaAt(k);
                if (!(v > slotTop))
                    break;
                slotTop = v;
                topSlot = k;
            }
        // The isotopes from the envelope's top toward `dir` to where it falls to half its height;
        // NaN where it does not within the points.
        auto halfWay = [&](int dir) {
            double before = slotTop;
            for (int k = 1; k < 400; ++k) {
                const double v = areaAt(topSlot + dir * k);
                if (!std::isfinite(v))
                    break;
                if (v < 0.5 * slotTop)
                    return (k - 1) + (before - 0.5 * slotTop) / (before - v);
                before = v;
            }
            return std::numeric_limits<double>::quiet_NaN();
        };
        const double width =
            slotTop > 0 ? halfWay(1) + halfWay(-1) : std::numeric_limits<double>::quiet_NaN();
        const double variance = std::isfinite(width) ? width * width / (8 * std::log(2.0)) : 0;
        const double expected = kIsotopeVariancePerDa * z * (apexMz - kProton);
        if (variance > 0)
            out.envelopeCharge = z * expected / variance;
    }
    // Four tops tell the charge from its neighbours by their scatter about the line; two or three
    // only where the lines stand eight points apart or more, within a quarter of a charge.
    const bool read = tops.size() >= 4 ? std::fabs(out.reading - z) + 2.5 * out.readingError < 0.5
                                       : out.pointsPerSpacing >= 8 && std::fabs(out.reading - z) < 0.25;
    // Lines under two points apart beat at a spacing of many points only where they lie within a
    // small part of a point of a whole number of points apart: past kWidestBeat points the
    // envelope is not asked (a cluster of another kind than a protein may be narrower).
    if (out.pointsPerSpacing < kWidestBeat && out.envelopeCharge >= 1.3 * z) {
        // The lowest charge whose lines, under two points apart, beat at this charge's spacing.
        out.lowestOpenAbove = static_cast<int>(std::floor(z * (out.pointsPerSpacing - 1)));
        return out;
    }
    if (!read) {
        out.lowestOpenAbove = z + 1;
        return out;
    }
    // The neighbours as sampled: none may appear at a charge the reading does not part from z.
    for (const int c : {z - 1, z + 1, 2 * z, z % 2 == 0 ? z / 2 : 0}) {
        if (c <= 0)
            continue;
        const double apparent = ApparentCharge(c, z, out.pointsPerSpacing);
        if (std::fabs(out.reading - apparent) < 0.5 + 2.5 * out.readingError) {
            out.lowestOpenAbove = c > z ? c : 0;
            return out;
        }
    }
    out.supported = true;
    return out;
}
