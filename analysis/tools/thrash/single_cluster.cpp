#include "analysis/tools/thrash/single_cluster.h"

#include "analysis/tools/thrash/charge_state.h"
#include "analysis/tools/thrash/cluster_fit.h"

#include <algorithm>
#include <cmath>

namespace {

int MostAbundant(double mz, int z, const AveragineTable& table, const ClusterModelSettings& s, int polarity) {
    double list[kDistributionSize];
    return static_cast<int>(distrib_calculation(mz, z, list, DISTRIB_MOST_ABUNDANT, table, s, polarity));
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
    const double dMax = *std::max_element(d.begin(), d.end());
    double sum = 0;
    for (double v : d) {
        if (v > dMax / 2)
            sum += v;
    }
    return 0.5 * 0.05 * sum;
}

SingleCluster ClusterAtPoint(long long p, int z, double fom, const ClusterSignal& sig,
                             const AveragineTable& table, const ClusterModelSettings& settings) {
    SingleCluster out;
    out.charge = z;
    out.fom = fom;
    if (z == 0)
        return out;
    out.abundantMz = sig.axis.toMz(static_cast<double>(p));
    out.abundantIndex = MostAbundant(out.abundantMz, z, table, settings, sig.polarity);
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
    int z = combo_cd(static_cast<float>(lo), static_cast<float>(hi), sig, false, settings.max_charge).charge;
    if (z == 0)
        z = 1; // no periodicity found: taken as singly charged, as the range run does
    const double start = lo - MostAbundant(lo, z, table, settings, sig.polarity) / static_cast<double>(z);
    const double end = hi - MostAbundant(hi, z, table, settings, sig.polarity) / static_cast<double>(z);
    const long long pHi = PointTrunc(sig.axis.toPoint(hi)), pLo = PointTrunc(sig.axis.toPoint(lo));
    const int Q = static_cast<int>(std::max(1LL, std::llabs(pLo - pHi) + 1));
    std::vector<double> results(static_cast<std::size_t>(2 * Q), 0.0);
    double list[kDistributionSize];
    distrib_calculation(start, z, list, DISTRIB_COUNT, table, settings, sig.polarity);
    match(0, spread, 0, z, start, end, Q, 1, list, sig, results.data());
    int r = 0;
    for (int i = 1; i < Q; ++i) {
        if (results[static_cast<std::size_t>(i)] > results[static_cast<std::size_t>(r)])
            r = i;
    }
    const long long p = r + PointTrunc(sig.axis.toPoint(end));
    return ClusterAtPoint(p, z, results[static_cast<std::size_t>(r)], sig, table, settings);
}

std::vector<double> NewmatchScores(double beginMz, double endMz, int z, const ClusterSignal& sig,
                                   const AveragineTable& table, const ClusterModelSettings& settings) {
    if (z <= 0 || !(endMz > beginMz))
        return {};
    const double s = MostAbundant(beginMz, z, table, settings, sig.polarity) * kNewmatchSpacing / z;
    const double start = beginMz - s, end = endMz - s;
    const long long a = PointTrunc(sig.axis.toPoint(end)), b = PointTrunc(sig.axis.toPoint(beginMz));
    const int Q = static_cast<int>(std::max(1LL, b - a + 1));
    std::vector<double> results(static_cast<std::size_t>(2 * Q), 0.0);
    double list[kDistributionSize];
    distrib_calculation(start, z, list, DISTRIB_COUNT, table, settings, sig.polarity);
    match(0, 1.0, 0, z, start, end, Q, 1, list, sig, results.data());
    results.resize(static_cast<std::size_t>(Q));
    return results;
}

long long NewmatchPoint(double cursor, double beginMz, double endMz, int z, const ClusterSignal& sig,
                        const AveragineTable& table, const ClusterModelSettings& settings) {
    const double s =
        MostAbundant(beginMz, z, table, settings, sig.polarity) * kNewmatchSpacing / std::max(z, 1);
    return std::llround(cursor) + PointTrunc(sig.axis.toPoint(endMz - s));
}
