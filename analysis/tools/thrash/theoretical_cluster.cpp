#include "analysis/tools/thrash/theoretical_cluster.h"

#include <algorithm>
#include <cmath>

TheoreticalCluster calc_distrib(double monoMz, int z, double noise, const ClusterSignal& sig,
                                const AveragineTable& table, const ClusterModelSettings& settings,
                                double pairSpacing) {
    TheoreticalCluster out;
    if (z == 0)
        return out;
    const ClusterAxis& ax = sig.axis;
    double q[kDistributionSize];
    const int a = static_cast<int>(
        distrib_calculation(monoMz, z, q, DISTRIB_MOST_ABUNDANT, table, settings, sig.polarity));
    out.mostAbundant = a;
    const double t = monoMz + a * kIsotopeSpacing / z;
    const double u = 1.0 / (2.0 * z);
    const auto windowMax = [&](double centre) {
        // Point indices fall as m/z rises.
        const double hi = ax.toPoint(centre - u);
        const long long first = PointTrunc(ax.toPoint(centre + u));
        const long long last = static_cast<long long>(std::floor(hi));
        return std::max(0.0, static_cast<double>(sig.maxOver(first, last)));
    };
    double L = windowMax(t);
    if (a >= 1)
        L = (windowMax(t - 1.0 / z) + L + windowMax(t + 1.0 / z)) / 3.0;

    const int n =
        static_cast<int>(distrib_calculation(monoMz, z, q, DISTRIB_COUNT, table, settings, sig.polarity));
    out.pointCount = n;
    if (n == 0)
        return out;
    const double B = *std::max_element(q, q + n);
    const long long k = static_cast<long long>(sig.neutralMass(monoMz, z) / 1000.0);
    double harmonic = 0;
    for (long long i = 1; i <= k; ++i)
        harmonic += 1.0 / static_cast<double>(i);
    const double H = B * 0.1 * harmonic;
    const double S = (L - noise) / B;

    // The measured height of the theoretical peak at m/z x: the largest of the five values
    // around its point (the value at p - 2 when none is positive). Where that largest value lies
    // on an edge of the five and the peak still rises beyond it, the peak's top lies further out:
    // a peak that spans many points (a spectrum zero-filled before its transform), on which the
    // fit has placed the cluster a few points off the tops. Reading its flank instead would fit
    // heights well short of the measured ones, and the subtraction of the cluster would leave a
    // fraction of every isotope peak standing, to be fitted again one isotope lower. The climb
    // stays within a quarter of an isotope spacing of the theoretical position, short of the
    // next isotope peak.
    const auto peakTop = [&](double x) {
        const long long p = PointTrunc(ax.toPoint(x));
        long long at = p - 2;
        float v = sig.at(at);
        for (long long pp = p - 1; pp <= p + 2; ++pp) {
            if (sig.at(pp) > v) {
                v = sig.at(pp);
                at = pp;
            }
        }
        if (!(v > 0))
            return sig.at(p - 2);
        const long long reach =
            std::max(2LL, static_cast<long long>(std::fabs(ax.toPoint(x + kIsotopeSpacing / (4.0 * z)) - p)));
        const long long step = at == p - 2 ? -1 : at == p + 2 ? 1 : 0;
        if (step != 0) {
            while (std::llabs(at + step - p) <= reach && sig.at(at + step) > v) {
                at += step;
                v = sig.at(at);
            }
        }
        return v;
    };

    // Eleven scales from 0.75 S to 1.25 S; the one with the largest count / residual wins.
    double bestScore = 0;
    int bestI = 0;
    for (int i = 0; i <= 10; ++i) {
        const double s = S * (0.75 + 0.05 * i);
        double sum = 0;
        int count = 0;
        for (int j = 0; j < n; ++j) {
            if (!(q[j] > H))
                continue;
            const float v = peakTop(monoMz + j * kLayoutSpacing / z);
            const double r = q[j] - (v - noise) / s;
            sum += r * r;
            ++count;
        }
        double score = count > 0 ? count / sum : 0;
        if (std::isnan(score))
            score = 0;
        if (i == 0) {
            bestScore = std::max(0.0, score);
            bestI = 0;
        } else if (score > bestScore) {
            bestScore = score;
            bestI = i;
        }
    }
    out.scale = S * (0.75 + 0.05 * bestI);
    for (int j = 0; j < n; ++j)
        out.pairs[static_cast<std::size_t>(j)] = {monoMz + j * pairSpacing / z, q[j] * out.scale + noise};
    return out;
}

ClusterProfile ClusterProfileAround(double monoMz, int pointCount, int z, const ClusterSignal& sig) {
    ClusterProfile out;
    if (z == 0 || sig.count <= 0)
        return out;
    long long first = PointTrunc(sig.axis.toPoint(monoMz + pointCount * kLayoutSpacing / z + 1));
    long long last = PointTrunc(sig.axis.toPoint(monoMz - 1));
    if (first > last)
        std::swap(first, last);
    first = std::max(0LL, first);
    last = std::min(static_cast<long long>(sig.count - 1), last);
    for (long long p = last; p >= first; --p) {
        out.mz.push_back(sig.axis.toMz(static_cast<double>(p)));
        out.value.push_back(sig.data[p]);
    }
    return out;
}
