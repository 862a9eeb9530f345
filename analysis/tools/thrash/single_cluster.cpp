#include "analysis/tools/thrash/single_cluster.h"

#include "analysis/tools/charge/isotope_charge_support.h"
#include "analysis/tools/thrash/cluster_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace {

int MostAbundant(double mz, int z, const AveragineTable& table, const ClusterModelSettings& s, int polarity) {
    double list[kDistributionSize];
    return static_cast<int>(distrib_calculation(mz, z, list, DISTRIB_MOST_ABUNDANT, table, s, polarity));
}

// The simple fit of charge z over the trial monoisotopic positions [start, end) with the list
// taken at start. Each position is credited at the point of its own most abundant peak, so the
// results run from the point of the last position's peak (index 0) down in m/z to one point
// beyond that of the first position's (a position is credited at its point rounded half up).
// Counted from the range's end instead, every position whose peak lies above the end is put on
// the end's point with the best figure among them, and the cluster is reported that far low: a
// few isotopes on proteins of 25 kDa, twenty on those of 60 kDa, with cursors around the
// cluster's visible peaks. Every m/z is read at its own point of the data's m/z scale: the
// straight line from the monoisotopic point drifts by several points over a cluster of a long
// record, and fits on peaks a point or two wide then land an isotope or more off.
struct PositionFit {
    double start = 0, end = 0;
    int charge = 1;
    double list[kDistributionSize] = {};
    int mostAbundant = 0;
    double creditTop = 0;
    long long topPoint = 0;
    int count = 0;
};

PositionFit LayOutFit(double start, double end, int z, const ClusterSignal& sig, const AveragineTable& table,
                      const ClusterModelSettings& settings) {
    PositionFit f;
    f.start = start;
    f.end = end;
    f.charge = z;
    distrib_calculation(start, z, f.list, DISTRIB_COUNT, table, settings, sig.polarity);
    const int n = DistributionLength(f.list);
    for (int j = 1; j < n; ++j) {
        if (f.list[j] > f.list[f.mostAbundant])
            f.mostAbundant = j;
    }
    const double peak = f.mostAbundant * kIsotopeSpacing / z;
    f.creditTop = end + peak;
    f.topPoint = PointTrunc(sig.axis.toPoint(f.creditTop));
    const long long bottom = PointTrunc(sig.axis.toPoint(start + peak));
    f.count = static_cast<int>(std::llabs(bottom - f.topPoint) + 2);
    return f;
}

// The figures of the fit, 2 x count values (the FOM per point, then the height scales). The
// trial positions lie a quarter of a data point apart: held to 0.002 m/z, they fall wider apart
// than the peaks of a record of a million points or more, and a position an isotope off that
// happens to land nearer the tops outscores the right one. A range too wide for that many
// positions (Newmatch's default 600-1800 m/z) keeps the held step, so that it ends in time.
std::vector<double> RunFit(const PositionFit& f, double spread, const ClusterSignal& sig) {
    constexpr double kMostFinePositions = 200000;
    std::vector<double> results(static_cast<std::size_t>(2 * f.count), 0.0);
    const double fine = std::min(0.01, QuarterPointMz(sig, f.start));
    std::optional<double> step;
    if (fine > 0 && (f.end - f.start) / fine <= kMostFinePositions)
        step = fine;
    match(0, spread, 0, f.charge, f.start, f.end, f.count, 1, f.list, sig, results.data(), false,
          MatchLayout{f.creditTop, step, true});
    return results;
}

// The median of `v` (reordered) and the median distance of its values from it.
struct Level {
    double base = 0, spread = 0;
};
Level MedianLevel(std::vector<float> v) {
    const auto median = [](std::vector<float>& w) {
        std::nth_element(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(w.size() / 2), w.end());
        return static_cast<double>(w[w.size() / 2]);
    };
    Level l;
    l.base = median(v);
    for (float& x : v)
        x = static_cast<float>(std::fabs(x - l.base));
    l.spread = median(v);
    return l;
}

// The points of [lo, hi] as [first, last], clipped to the points that have two neighbours.
std::pair<long long, long long> InnerPoints(double lo, double hi, const ClusterSignal& sig) {
    long long first = PointTrunc(sig.axis.toPoint(hi)), last = PointTrunc(sig.axis.toPoint(lo));
    if (first > last)
        std::swap(first, last);
    return {std::max(1LL, first), std::min(static_cast<long long>(sig.count) - 2, last)};
}

// The noise level the isotope peaks between lo and hi are judged against: the median of the
// values and their median distance from it, over the range or over the range widened by twice
// its width (at least 1 m/z) each way, whichever spreads less. Where the cluster fills the range,
// the values between the cursors are the cluster's own: their spread is the cluster's height, and
// a bar of several spreads stood above its tallest peak.
Level NoiseLevelAround(double lo, double hi, const ClusterSignal& sig) {
    const double widen = std::max(2 * (hi - lo), 1.0);
    Level best{0, std::numeric_limits<double>::infinity()};
    for (const double w : {0.0, widen}) {
        const auto [first, last] = InnerPoints(lo - w, hi + w, sig);
        if (last - first < 4)
            continue;
        const Level l = MedianLevel(std::vector<float>(sig.data + first, sig.data + last + 1));
        if (l.spread < best.spread)
            best = l;
    }
    return best;
}

} // namespace

double ApexPoint(const ClusterSignal& sig, long long p, long long reach) {
    if (p < 1 || p + 1 >= sig.count)
        return static_cast<double>(p);
    // Up the slope to the top, within reach.
    long long top = p;
    for (long long k = 0; k < reach; ++k) {
        const long long next = sig.data[top + 1] > sig.data[top]   ? top + 1
                               : sig.data[top - 1] > sig.data[top] ? top - 1
                                                                   : top;
        if (next == top || next < 1 || next + 1 >= sig.count)
            break;
        top = next;
    }
    if (!(sig.data[top] >= sig.data[top - 1] && sig.data[top] >= sig.data[top + 1]))
        return static_cast<double>(p);
    const double a = sig.data[top - 1], b = sig.data[top], c = sig.data[top + 1];
    const double curve = a - 2 * b + c;
    const double shift = curve < 0 ? std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) : 0.0;
    return static_cast<double>(top) + shift;
}

namespace {

// The width at half height, in points, of the line whose top is point p above `base`: from the
// top down each side to the half-height crossing, interpolated between the points (to the
// valley, where a neighbour overlaps it above half height).
double HalfHeightWidth(long long p, double base, const ClusterSignal& sig) {
    const double half = base + 0.5 * (sig.data[p] - base);
    double width = 0;
    for (const int dir : {-1, 1}) {
        long long q = p;
        // Down to the crossing, or to the valley where a neighbour's slope begins above it.
        while (q + dir >= 0 && q + dir < sig.count && sig.data[q + dir] > half && sig.data[q + dir] <= sig.data[q])
            q += dir;
        const long long out = q + dir;
        double reach = static_cast<double>(std::llabs(q - p));
        if (out >= 0 && out < sig.count && sig.data[q] > sig.data[out])
            reach += (sig.data[q] - half) / (sig.data[q] - sig.data[out]);
        width += reach;
    }
    return width;
}

// The tops of the isotope lines between points first and last: local maxima above `threshold`,
// parted from the previous one by a dip of `rise` below the lower of the two (peaks a few
// points apart overlap far above half their height), and not a sidelobe or tail of a taller
// line. A line of width w (at half height) carries sidelobes or a tail whose height at d points
// from its top stays below about 0.4 w/d of its own (the sidelobes of a line without a window,
// the tallest there are, fall as 1/d, the first at 1.2 widths and 22 %); a top under 0.6 w/d of
// a taller line's height is taken for such a sidelobe. The isotope lines of one cluster stand at
// least one and a half widths apart and rarely below two thirds of their neighbour, so none is
// lost; without this, the sidelobes beside every line of an unwindowed, zero-filled record read
// as isotopes, and the spacings came out in no whole ratio or a quarter of the true.
std::vector<long long> IsotopeLineTops(long long first, long long last, double base, double threshold,
                                       double rise, const ClusterSignal& sig) {
    std::vector<long long> tops;
    for (long long p = first; p <= last; ++p) {
        const float v = sig.data[p];
        if (!(v > threshold && v >= sig.data[p - 1] && v > sig.data[p + 1]))
            continue;
        if (!tops.empty()) {
            const long long q = tops.back();
            const float dip = *std::min_element(sig.data + q, sig.data + p);
            if (std::min(v, sig.data[q]) - dip < rise) {
                if (v > sig.data[q])
                    tops.back() = p;
                continue;
            }
        }
        tops.push_back(p);
    }
    if (tops.size() < 2)
        return tops;
    // Tallest first: each top is judged against the taller lines kept before it.
    std::vector<long long> byHeight = tops;
    std::sort(byHeight.begin(), byHeight.end(),
              [&](long long a, long long b) { return sig.data[a] > sig.data[b]; });
    std::vector<std::pair<long long, double>> kept; // top, its width
    for (const long long p : byHeight) {
        const double h = sig.data[p] - base;
        bool sidelobe = false;
        for (const auto& [q, w] : kept) {
            const double d = static_cast<double>(std::llabs(p - q));
            if (h < 0.6 * (sig.data[q] - base) * w / d) {
                sidelobe = true;
                break;
            }
        }
        if (!sidelobe)
            kept.emplace_back(p, HalfHeightWidth(p, base, sig));
    }
    std::vector<long long> lines;
    for (const auto& [p, w] : kept)
        lines.push_back(p);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A charge read from the tops and the standard error of the reading.
struct ChargeReading {
    double z = 0, error = 0;
};

// The whole charge a reading gives, or 0 where it does not tell one: within a quarter of a whole
// charge and, with three tops or more, within half a charge of it by more than two and a half of
// its standard errors, so that a cluster whose tops stand too close, or read too noisily, for the
// charge and its neighbours to be told apart gives none.
int WholeCharge(const ChargeReading& r, std::size_t tops) {
    const long long zWhole = std::llround(r.z);
    if (!std::isfinite(r.z) || zWhole < 1 || zWhole > 1000 || std::fabs(r.z - static_cast<double>(zWhole)) > 0.25)
        return 0;
    if (tops >= 3 && !(std::fabs(r.z - static_cast<double>(zWhole)) + 2.5 * r.error < 0.5))
        return 0;
    return static_cast<int>(zWhole);
}

// The charge of the straight line through the tops' m/z against their isotope numbers.
ChargeReading StraightLineCharge(const std::vector<double>& mz, const std::vector<double>& isotope) {
    const double n = static_cast<double>(mz.size());
    double kMean = 0, mMean = 0;
    for (std::size_t i = 0; i < mz.size(); ++i) {
        kMean += isotope[i] / n;
        mMean += mz[i] / n;
    }
    double skk = 0, skm = 0;
    for (std::size_t i = 0; i < mz.size(); ++i) {
        skk += (isotope[i] - kMean) * (isotope[i] - kMean);
        skm += (isotope[i] - kMean) * (mz[i] - mMean);
    }
    const double slope = std::fabs(skm / skk);
    ChargeReading r;
    r.z = kIsotopeSpacing / slope;
    if (mz.size() >= 3) {
        double residuals = 0;
        for (std::size_t i = 0; i < mz.size(); ++i) {
            const double fit = mMean + (skm / skk) * (isotope[i] - kMean);
            residuals += (mz[i] - fit) * (mz[i] - fit);
        }
        r.error = r.z * std::sqrt(residuals / (n - 2) / skk) / slope;
    }
    return r;
}

// The m/z of the isotope lines whose tops are `tops` (in ascending points) and read at `mz`,
// moved back by the pull of the cluster's other lines. In a magnitude spectrum every other line
// adds, at a line's top, a component in quadrature that falls as one over its distance; it moves
// the top of a line of half width g (a Lorentzian's, in m/z) by g^2 times the sum over the other
// lines of their height ratio over their distance, away from the taller side: outward from the
// cluster's centre, by a share of the spacing that grows along the cluster, so that the line
// through the tops reads a charge a percent low where the lines stand one and a half to two and
// a half widths apart (35.6 for a 36+). Lines further apart move by the square of their width
// over their spacing, a few thousandths of a spacing. The move is that of lines of one phase with
// a Lorentzian's tails; lines of other shapes (a Hann window's) are pulled less, so the tops as
// read are tried first.
std::vector<double> LineCentres(const std::vector<long long>& tops, const std::vector<double>& mz, double base,
                                const ClusterSignal& sig) {
    std::vector<double> heights;
    for (const long long p : tops)
        heights.push_back(sig.data[p] - base);
    if (tops.size() < 3)
        return mz;
    const long long tallest = *std::max_element(tops.begin(), tops.end(),
                                                [&](long long a, long long b) { return sig.data[a] < sig.data[b]; });
    const double widthPoints = HalfHeightWidth(tallest, base, sig);
    const double at = static_cast<double>(tallest);
    const double mzPerPoint = std::fabs(sig.axis.toMz(at + 1) - sig.axis.toMz(at));
    // The magnitude of a Lorentzian falls to half at sqrt(3) half widths.
    const double halfWidth = widthPoints * mzPerPoint / (2 * std::sqrt(3.0));
    std::vector<double> centres = mz;
    for (std::size_t k = 0; k < mz.size(); ++k) {
        double pull = 0;
        for (std::size_t j = 0; j < mz.size(); ++j) {
            if (j != k)
                pull += heights[j] / heights[k] / (mz[k] - mz[j]);
        }
        centres[k] = mz[k] - halfWidth * halfWidth * pull;
    }
    return centres;
}

// The charge that the spacing of the isotope peaks between lo and hi gives, or 0 when the data
// do not tell it from its neighbours. A peak is a local maximum standing above both a tenth of
// the window's tallest and eight times the noise's spread about its median (NoiseLevelAround),
// parted from the previous one by a dip of five spreads and a twentieth of the tallest below the
// lower of the two (peaks a few points apart overlap far above half their height); its m/z is
// the top of the parabola through its top and neighbours (ApexPoint). The spacings must be whole
// numbers of median spacings apart, as one cluster's are, and the charge is read from all the
// peaks at once: the straight line through their m/z against their isotope numbers. With three
// peaks or more, the line's slope must place the charge within half a charge of a whole one by
// more than two and a half of its standard errors, so that a cluster whose peaks stand too
// close, or read too noisily, for the charge and its neighbours to be told apart gives none.
int ResolvedSpacingCharge(double lo, double hi, const ClusterSignal& sig) {
    const auto [first, last] = InnerPoints(lo, hi, sig);
    if (last - first < 4)
        return 0;
    const double top = *std::max_element(sig.data + first, sig.data + last + 1);
    const Level noise = NoiseLevelAround(lo, hi, sig);
    const double base = noise.base;
    if (!(top > base))
        return 0;
    const double threshold = base + std::max(0.1 * (top - base), 8 * noise.spread);
    const double rise = std::max(5 * noise.spread, 0.05 * (top - base));

    const std::vector<long long> tops = IsotopeLineTops(first, last, base, threshold, rise, sig);
    if (tops.size() < 2)
        return 0;
    std::vector<double> mz;
    for (const long long p : tops)
        mz.push_back(sig.axis.toMz(ApexPoint(sig, p, 0)));
    std::vector<double> spacings;
    for (std::size_t i = 1; i < mz.size(); ++i)
        spacings.push_back(std::fabs(mz[i] - mz[i - 1]));
    std::vector<double> sorted = spacings;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (!(median > 0))
        return 0;
    // The isotope number of each peak, counted from the first: each spacing a whole number of
    // median spacings, within a third of one (a top read a point off, where the peaks stand a
    // few points apart, moves a spacing by a third).
    std::vector<double> isotope(1, 0.0);
    for (const double d : spacings) {
        const double k = d / median;
        const long long whole = std::llround(k);
        if (whole < 1 || std::fabs(k - static_cast<double>(whole)) > 0.35)
            return 0;
        isotope.push_back(isotope.back() + static_cast<double>(whole));
    }
    // The tops as read; where they give no whole charge, the lines' centres with their
    // neighbours' pull taken out.
    const int asRead = WholeCharge(StraightLineCharge(mz, isotope), mz.size());
    return asRead > 0 ? asRead : WholeCharge(StraightLineCharge(LineCentres(tops, mz, base, sig), isotope), mz.size());
}

// Whether the isotope lines between the cursors, as the record samples them, support charge z
// against its neighbours (IsotopeLinesSupportCharge), judged from the cluster's tallest point and
// the noise around the cursors (its spread about the median taken as 1.4826 deviations).
bool LinesSupportCharge(double lo, double hi, const ClusterSignal& sig, int z) {
    const auto [first, last] = InnerPoints(lo, hi, sig);
    if (last - first < 4)
        return false;
    std::vector<double> mz;
    mz.reserve(static_cast<std::size_t>(last - first + 1));
    for (long long p = first; p <= last; ++p)
        mz.push_back(sig.axis.toMz(static_cast<double>(p)));
    const std::span<const float> y(sig.data + first, static_cast<std::size_t>(last - first + 1));
    const int apex = static_cast<int>(std::max_element(y.begin(), y.end()) - y.begin());
    const Level noise = NoiseLevelAround(lo, hi, sig);
    return IsotopeLinesSupportCharge(SampledCluster{mz, y, apex, noise.base, 1.4826 * noise.spread}, z)
        .supported;
}

// The charge of the cluster between the cursors, from its isotope spacing; 0 when the data
// between them do not give it (the isotope peaks unresolved, too few, or too noisy to tell the
// charge from its neighbours). The combined charge score gave a charge to every range: on an
// unresolved envelope one read from its shape and noise, and where the cluster filled the range
// the end of its grid, the Maximum Charge.
int ClusterCharge(double lo, double hi, const ClusterSignal& sig) {
    const int z = ResolvedSpacingCharge(lo, hi, sig);
    return z > 0 && LinesSupportCharge(lo, hi, sig, z) ? z : 0;
}

} // namespace

double SingleClusterSpread(double lo, double hi, const ClusterSignal& sig) {
    constexpr int kLevels = 500;
    long long first = PointTrunc(sig.axis.toPoint(hi)), last = PointTrunc(sig.axis.toPoint(lo));
    if (first > last)
        std::swap(first, last);
    first = std::max(0LL, first);
    last = std::min(static_cast<long long>(sig.count) - 1, last);
    std::vector<double> h(kLevels + 1, 0.0); // index i = 1 .. 500
    for (long long p = first; p <= last; ++p) {
        const double v = std::nearbyint(sig.data[p]);
        // Counted at every level above it: levels 0.05 i with 0.05 i > v.
        const double from = std::floor(v / 0.05) + 1;
        for (int i = std::max(1, static_cast<int>(from)); i <= kLevels; ++i) {
            if (0.05 * i > v) {
                h[static_cast<std::size_t>(i)] += 1;
            }
        }
    }
    std::vector<double> c(h.begin() + 1, h.end()); // c[k] = H_{k+1}
    for (int pass = 0; pass < 5; ++pass) {
        std::vector<double> next = c;
        for (int k = 2; k <= 494 && k + 2 < kLevels; ++k)
            next[static_cast<std::size_t>(k)] = (c[k - 2] + c[k - 1] + c[k] + c[k + 1] + c[k + 2]) / 5.0;
        c.swap(next);
    }
    std::vector<double> d(kLevels);
    for (int j = 1; j < kLevels - 1; ++j)
        d[static_cast<std::size_t>(j)] = (c[j + 1] - c[j - 1]) / 2;
    d[0] = (-3 * c[0] + 4 * c[1] - c[2]) / 2;
    d[kLevels - 1] = (3 * c[kLevels - 1] - 4 * c[kLevels - 2] + c[kLevels - 3]) / 2;
    // Half the width of the distribution's peak in intensity: the level step times the number
    // of levels whose density lies above half its largest, as the range run's noise width is
    // made. (Summing the densities instead counts the points and grows with the record's length:
    // at two million points the spread of a few m/z reached 50, and below 1500 Da the fit's guard
    // against weak first isotopes then scored every position of a charge-1 peptide 0.)
    const double dMax = *std::max_element(d.begin(), d.end());
    int levels = 0;
    for (double v : d) {
        if (v > dMax / 2)
            ++levels;
    }
    return 0.5 * 0.05 * levels;
}

namespace {

// The largest value of the points within a third of an isotope spacing of m/z `mz` (at least
// the nearest point), and that point.
struct LineReading {
    double height = 0;
    long long point = -1;
};
LineReading LineNear(double mz, double spacing, const ClusterSignal& sig) {
    long long a = PointTrunc(sig.axis.toPoint(mz - spacing / 3)), b = PointTrunc(sig.axis.toPoint(mz + spacing / 3));
    if (a > b)
        std::swap(a, b);
    const long long nearest = std::llround(sig.axis.toPoint(mz));
    a = std::max(1LL, std::min(a, nearest));
    b = std::min(static_cast<long long>(sig.count) - 2, std::max(b, nearest));
    LineReading r;
    for (long long q = a; q <= b; ++q) {
        if (r.point < 0 || sig.data[q] > r.height) {
            r.height = sig.data[q];
            r.point = q;
        }
    }
    return r;
}

// The point position of the top of the line whose highest point is p: the vertex of the parabola
// through the logarithms of it and its neighbours (a Gaussian's top), which for lines only two
// or three points wide (a short record's) stands a fraction of a point nearer the line than the
// parabola through the values; ApexPoint where a value is not above 0 or p is no top.
double LineTopPoint(const ClusterSignal& sig, long long p) {
    if (p < 1 || p + 1 >= sig.count)
        return static_cast<double>(p);
    const double a = sig.data[p - 1], b = sig.data[p], c = sig.data[p + 1];
    if (!(a > 0 && b > 0 && c > 0 && b >= a && b >= c))
        return ApexPoint(sig, p, 0);
    const double la = std::log(a), lb = std::log(b), lc = std::log(c);
    const double curve = la - 2 * lb + lc;
    const double shift = curve < 0 ? std::clamp(0.5 * (la - lc) / curve, -0.5, 0.5) : 0.0;
    return static_cast<double>(p) + shift;
}

struct ClusterPlacement {
    double monoMz = 0, abundantMz = 0;
};

// The cluster whose monoisotopic line the fit put at `monoMz`, moved by the whole number of
// isotopes at which the averagine list fits the measured line heights best in least squares
// (a free height and a free level), and its most abundant line's m/z read from all its lines
// together. The fit names the point of the cluster's best figure, and along the flat top of a
// heavy protein's envelope (ten lines within 5 % of the tallest at 67 kDa) that figure changes
// little from isotope to isotope: the monoisotopic mass came out one to three isotopes from the
// least-squares fit of the same cluster. Each line's position is read at its top between the
// points (ApexPoint) less its isotope offset, and the positions are averaged with the squares of
// the list's heights, the inverse of the variance of a position read at that height: on a weak
// state the tallest line's top alone moves by a fifth to two thirds of a point with the noise.
ClusterPlacement PlaceOnTheLines(double monoMz, int z, int abundantIndex, const ClusterSignal& sig,
                                 const AveragineTable& table, const ClusterModelSettings& settings) {
    constexpr int kShifts = 4;
    const double spacing = kSingleIsotopeOffset / z;
    double list[kDistributionSize];
    distrib_calculation(monoMz, z, list, DISTRIB_COUNT, table, settings, sig.polarity);
    const int n = DistributionLength(list);
    ClusterPlacement placed{monoMz, monoMz + abundantIndex * spacing};
    if (n < 2)
        return placed;
    // The measured heights at isotopes -kShifts .. n - 1 + kShifts.
    std::vector<double> heights;
    for (int k = -kShifts; k < n + kShifts; ++k)
        heights.push_back(LineNear(monoMz + k * spacing, spacing, sig).height);
    int best = 0;
    double bestResidual = std::numeric_limits<double>::infinity();
    for (int shift = -kShifts; shift <= kShifts; ++shift) {
        // Heights h_k against the list moved by `shift`: q_{k - shift}.
        double sq = 0, sh = 0, sqq = 0, sqh = 0, shh = 0, m = 0;
        for (int k = -kShifts; k < n + kShifts; ++k) {
            const int j = k - shift;
            const double q = j >= 0 && j < n ? list[j] : 0.0;
            const double h = heights[static_cast<std::size_t>(k + kShifts)];
            sq += q;
            sh += h;
            sqq += q * q;
            sqh += q * h;
            shh += h * h;
            m += 1;
        }
        const double varQ = sqq - sq * sq / m, cov = sqh - sq * sh / m, varH = shh - sh * sh / m;
        if (!(varQ > 0) || !(cov > 0))
            continue;
        const double residual = varH - cov * cov / varQ;
        if (residual < bestResidual) {
            bestResidual = residual;
            best = shift;
        }
    }
    placed.monoMz = monoMz + best * spacing;
    // The most abundant line's m/z from every line's top.
    double weights = 0, sum = 0;
    for (int k = 0; k < n; ++k) {
        const LineReading line = LineNear(placed.monoMz + k * spacing, spacing, sig);
        if (line.point < 0)
            continue;
        const double top = LineTopPoint(sig, line.point);
        const double w = list[k] * list[k];
        weights += w;
        sum += w * (sig.axis.toMz(top) + (abundantIndex - k) * spacing);
    }
    placed.abundantMz = weights > 0 ? sum / weights : placed.monoMz + abundantIndex * spacing;
    placed.monoMz = placed.abundantMz - abundantIndex * spacing;
    return placed;
}

} // namespace

SingleCluster ClusterAtPoint(long long p, int z, double fom, const ClusterSignal& sig,
                             const AveragineTable& table, const ClusterModelSettings& settings,
                             int mostAbundant) {
    SingleCluster out;
    out.charge = z;
    out.fom = fom;
    if (z == 0)
        return out;
    // The most abundant peak read at its top between the points: the fit names the point it
    // credited, which may lie a few points down the peak's flank on a short record, and a point
    // is 3 ppm wide at half a million points and 25 ppm at a hundred thousand. The climb to the top
    // goes at most half an isotope spacing, to the valley beside the peak, so that it ends on the
    // same isotope peak.
    const double at = static_cast<double>(p);
    const double spacingPoints = std::fabs(sig.axis.toPoint(sig.axis.toMz(at) + kIsotopeSpacing / z) - at);
    const long long reach = std::isfinite(spacingPoints) ? static_cast<long long>(spacingPoints / 2) : 0;
    out.abundantMz = sig.axis.toMz(ApexPoint(sig, p, reach));
    out.abundantIndex =
        mostAbundant >= 0 ? mostAbundant : MostAbundant(out.abundantMz, z, table, settings, sig.polarity);
    out.monoMz = out.abundantMz - out.abundantIndex * kSingleIsotopeOffset / z;
    const ClusterPlacement placed = PlaceOnTheLines(out.monoMz, z, out.abundantIndex, sig, table, settings);
    out.monoMz = placed.monoMz;
    out.abundantMz = placed.abundantMz;
    out.cluster = calc_distrib(out.monoMz, z, 0, sig, table, settings, kIsotopeSpacing);
    out.monoMass = sig.neutralMass(out.monoMz, z);
    out.abundantMass = out.monoMass + out.abundantIndex * kSingleIsotopeOffset;
    out.reliability = convert_FOM_to_RL(fom, z);
    return out;
}

SingleCluster DetermineCluster(double lo, double hi, const ClusterSignal& sig, const AveragineTable& table,
                               const ClusterModelSettings& settings) {
    if (lo > hi)
        std::swap(lo, hi);
    const int z = ClusterCharge(lo, hi, sig);
    if (z <= 0 || z > settings.max_charge)
        return {};
    const double spread = SingleClusterSpread(lo, hi, sig);
    const double start = lo - MostAbundant(lo, z, table, settings, sig.polarity) / static_cast<double>(z);
    const double end = hi - MostAbundant(hi, z, table, settings, sig.polarity) / static_cast<double>(z);
    const PositionFit fit = LayOutFit(start, end, z, sig, table, settings);
    const std::vector<double> results = RunFit(fit, spread, sig);
    int r = 0;
    for (int i = 1; i < fit.count; ++i) {
        if (results[static_cast<std::size_t>(i)] > results[static_cast<std::size_t>(r)])
            r = i;
    }
    return ClusterAtPoint(fit.topPoint + r, z, results[static_cast<std::size_t>(r)], sig, table, settings,
                          fit.mostAbundant);
}

namespace {

// Newmatch's trial positions: Begin and End M/Z moved down by the most abundant peak's offset.
PositionFit NewmatchFit(double beginMz, double endMz, int z, const ClusterSignal& sig,
                        const AveragineTable& table, const ClusterModelSettings& settings) {
    const double s = MostAbundant(beginMz, z, table, settings, sig.polarity) * kNewmatchSpacing / z;
    return LayOutFit(beginMz - s, endMz - s, z, sig, table, settings);
}

} // namespace

std::vector<double> NewmatchScores(double beginMz, double endMz, int z, const ClusterSignal& sig,
                                   const AveragineTable& table, const ClusterModelSettings& settings) {
    if (z <= 0 || !(endMz > beginMz))
        return {};
    const PositionFit fit = NewmatchFit(beginMz, endMz, z, sig, table, settings);
    std::vector<double> results = RunFit(fit, 1.0, sig);
    results.resize(static_cast<std::size_t>(fit.count));
    return results;
}

NewmatchPick NewmatchPoint(double cursor, double beginMz, double endMz, int z, const ClusterSignal& sig,
                           const AveragineTable& table, const ClusterModelSettings& settings) {
    const PositionFit fit = NewmatchFit(beginMz, endMz, std::max(z, 1), sig, table, settings);
    return {std::llround(cursor) + fit.topPoint, fit.mostAbundant};
}
