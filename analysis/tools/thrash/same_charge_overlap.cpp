#include "analysis/tools/thrash/same_charge_overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct HeightFit {
    double residual = 0;
    double height = 0;
};

// The best non-negative height h for v = h b over the slots kept, with its residual sum of
// squares.
HeightFit FitHeight(const std::vector<double>& v, const std::vector<double>& b,
                    const std::vector<char>& kept) {
    double sbb = 0, sbv = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (kept[i]) {
            sbb += b[i] * b[i];
            sbv += b[i] * v[i];
        }
    }
    HeightFit f;
    f.height = sbb > 0 ? std::max(0.0, sbv / sbb) : 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (kept[i]) {
            const double r = v[i] - f.height * b[i];
            f.residual += r * r;
        }
    }
    return f;
}

} // namespace

JointPlacement JointIsotopeShift(double monoMz, int z, const OverlappingCluster& other, int maxShift,
                                 const ClusterAxis& axis, const std::function<double(long long)>& valueAt,
                                 const std::function<void(double, double*)>& distribution) {
    if (z == 0 || maxShift <= 0 || !other.theory)
        return {};
    const double sp = kIsotopeSpacing / z;
    const int nOther = DistributionLength(other.theory);
    const double d = (monoMz - other.monoMz) / sp;
    const int whole = static_cast<int>(std::lround(d));
    const double frac = (d - whole) * sp; // m/z from the other's grid to this cluster's

    // Each shift's distribution, laid on the other's grid: isotope j of shift s falls on slot
    // whole + s + j.
    const int shifts = 2 * maxShift + 1;
    std::vector<std::vector<double>> lists(static_cast<std::size_t>(shifts));
    int low = 0, high = nOther - 1;
    for (int s = -maxShift; s <= maxShift; ++s) {
        std::vector<double>& q = lists[static_cast<std::size_t>(s + maxShift)];
        q.assign(kDistributionSize, 0.0);
        distribution(monoMz + s * sp, q.data());
        q.resize(static_cast<std::size_t>(std::max(0, DistributionLength(q.data()))));
        low = std::min(low, whole + s);
        high = std::max(high, whole + s + static_cast<int>(q.size()) - 1);
    }
    // One empty slot below the lowest isotope: a cluster placed too low predicts a peak there.
    --low;

    // The measured top of each slot: the largest value over the positions of both grids, two
    // points either side, at most a quarter spacing from either.
    std::vector<double> v;
    for (int k = low; k <= high; ++k) {
        const double x0 = other.monoMz + k * sp;
        const double lo = std::min(x0, x0 + frac), hi = std::max(x0, x0 + frac);
        long long first = PointFloor(axis.toPoint(hi)) - 2;
        long long last = PointFloor(axis.toPoint(lo)) + 2;
        first = std::max(first, -PointFloor(-axis.toPoint(hi + sp / 4)));
        last = std::min(last, PointFloor(axis.toPoint(lo - sp / 4)));
        double top = 0;
        for (long long p = first; p <= last; ++p)
            top = std::max(top, valueAt(p));
        v.push_back(top);
    }
    std::vector<double> a(v.size(), 0.0);
    for (int k = 0; k < nOther; ++k)
        a[static_cast<std::size_t>(k - low)] = other.theory[k];
    // Where both clusters have peaks of some height on one slot, the measured peak is not their
    // sum: two lines a few points apart add as waves, and the top of the pair is little more
    // than the taller one where they are resolved, nearer their sum where they are not. The
    // shifts are judged on the slots where the other cluster stands at no more than a twentieth
    // of its tallest peak (this cluster's own end of the pair, and the other's far end), the
    // cluster's height fitted there alone. Slots below a fifth of the tallest of them are left
    // out (the far tail, where a protein's pattern departs most from averagine's and the noise
    // is cut), except the empty slot below all.
    const double aMax = *std::max_element(a.begin(), a.end());
    std::vector<char> own(v.size());
    double vOwn = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        own[i] = a[i] <= 0.05 * aMax;
        if (own[i])
            vOwn = std::max(vOwn, v[i]);
    }
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] < 0.2 * vOwn)
            own[i] = 0;
    }

    double best = std::numeric_limits<double>::infinity(), atZero = best;
    int bestShift = 0;
    double bestHeight = 0, heightAtZero = 0;
    for (int s = -maxShift; s <= maxShift; ++s) {
        // A shift onto the other cluster's own position would report it a second time.
        if (whole + s == 0)
            continue;
        const std::vector<double>& q = lists[static_cast<std::size_t>(s + maxShift)];
        std::vector<double> b(v.size(), 0.0);
        for (std::size_t j = 0; j < q.size(); ++j)
            b[static_cast<std::size_t>(whole + s + static_cast<int>(j) - low)] = q[j];
        const HeightFit f = FitHeight(v, b, own);
        const double r = f.residual;
        if (s == 0) {
            atZero = r;
            heightAtZero = f.height;
        }
        if (r < best) {
            best = r;
            bestShift = s;
            bestHeight = f.height;
        }
    }
    // Only a clearly better fit moves the cluster.
    if (best < 0.5 * atZero)
        return {bestShift, bestHeight};
    return {0, heightAtZero};
}
