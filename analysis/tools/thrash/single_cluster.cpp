#include "analysis/tools/thrash/single_cluster.h"

#include "analysis/tools/thrash/charge_state.h"
#include "analysis/tools/thrash/cluster_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The charge that the spacing of the isotope peaks between lo and hi gives, or 0 when the data
// do not resolve them. A peak is a local maximum standing above both a tenth of the window's
// tallest and eight times the spread of the values about their median (the baseline), parted
// from the previous one by a dip below half the lower of the two; its m/z is the vertex of the
// parabola through its top and neighbours. The charge is the whole number of isotopes the
// spacings span (each read at the median spacing's charge) over their sum, and is given only
// when the spacings are whole numbers of isotopes apart, as one cluster's are.
int ResolvedSpacingCharge(double lo, double hi, const ClusterSignal& sig) {
    long long first = PointTrunc(sig.axis.toPoint(hi)), last = PointTrunc(sig.axis.toPoint(lo));
    if (first > last)
        std::swap(first, last);
    first = std::max(1LL, first);
    last = std::min(static_cast<long long>(sig.count) - 2, last);
    if (last - first < 4)
        return 0;
    std::vector<float> values(sig.data + first, sig.data + last + 1);
    const auto median = [](std::vector<float>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return static_cast<double>(v[v.size() / 2]);
    };
    const double top = *std::max_element(values.begin(), values.end());
    const double base = median(values);
    for (float& v : values)
        v = static_cast<float>(std::fabs(v - base));
    const double spread = median(values);
    if (!(top > base))
        return 0;
    const double threshold = base + std::max(0.1 * (top - base), 8 * spread);

    std::vector<long long> tops;
    for (long long p = first; p <= last; ++p) {
        const float v = sig.data[p];
        if (!(v > threshold && v >= sig.data[p - 1] && v > sig.data[p + 1]))
            continue;
        if (!tops.empty()) {
            const long long q = tops.back();
            const float dip = *std::min_element(sig.data + q, sig.data + p);
            if (dip - base >= 0.5 * (std::min(v, sig.data[q]) - base)) {
                if (v > sig.data[q])
                    tops.back() = p;
                continue;
            }
        }
        tops.push_back(p);
    }
    if (tops.size() < 2)
        return 0;
    std::vector<double> mz;
    for (const long long p : tops) {
        const double a = sig.data[p - 1], b = sig.data[p], c = sig.data[p + 1];
        const double curve = a - 2 * b + c;
        const double shift = curve < 0 ? 0.5 * (a - c) / curve : 0.0;
        mz.push_back(sig.axis.toMz(static_cast<double>(p) + shift));
    }
    std::vector<double> spacings, charges;
    for (std::size_t i = 1; i < mz.size(); ++i) {
        spacings.push_back(std::fabs(mz[i] - mz[i - 1]));
        charges.push_back(kIsotopeSpacing / spacings.back());
    }
    std::nth_element(charges.begin(), charges.begin() + static_cast<std::ptrdiff_t>(charges.size() / 2),
                     charges.end());
    const long long zMedian = std::llround(charges[charges.size() / 2]);
    if (zMedian < 1)
        return 0;
    long long isotopes = 0;
    double span = 0;
    for (const double d : spacings) {
        const double k = d * static_cast<double>(zMedian) / kIsotopeSpacing;
        const long long whole = std::llround(k);
        if (whole < 1 || std::fabs(k - static_cast<double>(whole)) > 0.2)
            return 0;
        isotopes += whole;
        span += d;
    }
    const double z = static_cast<double>(isotopes) * kIsotopeSpacing / span;
    const long long zWhole = std::llround(z);
    if (zWhole < 1 || std::fabs(z - static_cast<double>(zWhole)) > 0.2 || zWhole > 1000)
        return 0;
    return static_cast<int>(zWhole);
}

// The charge of the cluster between the cursors: from its isotope spacing where the data resolve
// the peaks, else from the combined charge score. That score's grid is in sixths of a charge
// read as cycles per m/z, while isotope peaks of charge z repeat z / 1.00235 times per m/z:
// above charge 36 the grid step below z lies nearer that frequency than z itself, and the whole
// part of the grid value gave z - 1; the value is read back as a spacing and rounded. Charge-1
// clusters lie outside the score's frequencies (above 1 only), and it gave them 4 to 30.
int ClusterCharge(double lo, double hi, const ClusterSignal& sig, int maxCharge) {
    if (const int z = ResolvedSpacingCharge(lo, hi, sig); z > 0)
        return z;
    const ChargeScores scores =
        combo_cd(static_cast<float>(lo), static_cast<float>(hi), sig, false, maxCharge);
    if (scores.product.empty())
        return 1;
    const std::size_t m = static_cast<std::size_t>(
        std::max_element(scores.product.begin(), scores.product.end()) - scores.product.begin());
    const long long z = std::llround(ChargeGridValue(static_cast<int>(m)) * kIsotopeSpacing);
    return static_cast<int>(std::max(1LL, z)); // no periodicity found: taken as singly charged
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

SingleCluster ClusterAtPoint(long long p, int z, double fom, const ClusterSignal& sig,
                             const AveragineTable& table, const ClusterModelSettings& settings,
                             int mostAbundant) {
    SingleCluster out;
    out.charge = z;
    out.fom = fom;
    if (z == 0)
        return out;
    out.abundantMz = sig.axis.toMz(static_cast<double>(p));
    out.abundantIndex =
        mostAbundant >= 0 ? mostAbundant : MostAbundant(out.abundantMz, z, table, settings, sig.polarity);
    out.monoMz = out.abundantMz - out.abundantIndex * kSingleIsotopeOffset / z;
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
    const double spread = SingleClusterSpread(lo, hi, sig);
    const int z = ClusterCharge(lo, hi, sig, settings.max_charge);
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
