#include "analysis/tools/plotwindow/plot_deconvolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>

std::string ChargeLabelText(double mz, int z) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10.4f (%d+)", (mz - 1.0) * z, z);
    return buf;
}

namespace {

// The region of a peak's noise estimate: 4 m/z either side of point p, as [first, last].
std::pair<int, int> noiseRegion(std::span<const double> x, int p) {
    const int n = static_cast<int>(x.size());
    int j = p + 1;
    while (j < n && !(x[j] <= x[p] - 4))
        ++j;
    int i = p;
    if (p > 0) {
        i = p - 1;
        while (i > 0 && !(x[i] >= x[p] + 4))
            --i;
    }
    return {i, j - 1};
}

NoiseThreshold regionThreshold(std::span<const double> x, std::span<const float> y, int p) {
    const auto [from, to] = noiseRegion(x, p);
    return auto_find_threshold(static_cast<int>(x.size()), y, from, to);
}

} // namespace

ChargeAndMassResult ChargeAndMass(std::span<const double> x, std::span<const float> y) {
    ChargeAndMassResult r;
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (n == 0)
        return r;
    float best = 0;
    for (int k = 0; k < n; ++k)
        if (y[k] > best) {
            best = y[k];
            r.peak = k;
        }
    const int p = r.peak;
    r.mz = x[p];
    r.labelHeight = 0.95 * y[p];
    r.noise = regionThreshold(x, y, p);
    ChargeScan scan(x.first(n), y.first(n));
    r.charge = n >= 2 ? determine_low_charge(scan, p, r.noise.threshold, 2) : -1;
    r.mass = (r.mz - 1.0) * r.charge;
    return r;
}

void MassGridOutput::truncate(std::size_t keep) {
    while (masses.size() > keep) {
        entryOfGridPoint.erase(gridIndex.back());
        gridIndex.pop_back();
        masses.pop_back();
        intensities.pop_back();
    }
}

int incorporate(ChargeScan& scan, int from, int to, int z, float base, MassGridOutput& out) {
    const auto& x = scan.x;
    const auto& y = scan.y;
    const int len = to - from + 1;
    if (len <= 0)
        return 0;
    std::vector<double> mass(len);
    std::vector<float> intensity(len);
    for (int t = from; t <= to; ++t) {
        mass[t - from] = (x[t] - kChargeProtonMass) * z;
        if (!scan.marked(t)) {
            intensity[t - from] = y[t] - base;
            scan.marks[t] = static_cast<int16_t>(z);
        } else {
            intensity[t - from] = 0;
        }
    }
    const double high = mass.front(), low = mass.back();
    const double R = out.R;
    const long long N = static_cast<long long>((high - low) * R / low + 5);
    const double q = 1 + 1 / R;
    const long long e = static_cast<long long>(std::log(low / out.m0) / std::log(q) - 1.5);
    double g = std::pow(q, static_cast<double>(e)) * out.m0;
    int appended = 0;
    int seg = len - 1; // mass[seg] <= g <= mass[seg - 1] once g lies within the cluster
    for (long long k = 0; k < N; ++k, g *= q) {
        float value = 0;
        if (!(g > high || g < low)) {
            while (seg > 0 && mass[seg - 1] < g)
                --seg;
            if (seg == 0 || mass[seg - 1] == mass[seg]) {
                value = intensity[seg];
            } else {
                const double m1 = mass[seg], m2 = mass[seg - 1];
                value = static_cast<float>(intensity[seg] +
                                           (intensity[seg - 1] - intensity[seg]) * (g - m1) / (m2 - m1));
            }
        }
        // Every cluster's grid lies on the one series m0·q^k, so the entry within 0.02 of a
        // step of this grid point is the entry of the same series index.
        const long long index = e + k;
        auto it = out.entryOfGridPoint.find(index);
        if (it != out.entryOfGridPoint.end() && std::fabs(g - out.masses[it->second]) <= 0.02 * g / R) {
            out.intensities[it->second] += value;
        } else if (out.masses.size() < out.capacity) {
            out.entryOfGridPoint[index] = out.masses.size();
            out.masses.push_back(g);
            out.gridIndex.push_back(index);
            out.intensities.push_back(value);
            ++appended;
        }
    }
    return appended;
}

DeconvolutionResult DeconvolveDisplayed(std::span<const double> x, std::span<const float> y,
                                        const DeconvolutionSettings& settings,
                                        const std::function<bool()>& poll) {
    DeconvolutionResult result;
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (n < 3)
        return result;
    ChargeScan scan(x.first(n), y.first(n));
    scan.accuracyPpm = settings.accuracyPpm;

    MassGridOutput out;
    out.m0 = x[n - 1];
    out.R = x[n - 1] / (x[n - 2] - x[n - 1]);
    if (!(out.R > 0) || !std::isfinite(out.R) || !(out.m0 > 0))
        return result;
    out.capacity = static_cast<std::size_t>(n) + 4096;

    // Points from the most intense down; a heap gives them in that order without sorting the
    // whole display, since the run usually ends long before the noise is reached. The least
    // intense point is never taken.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto lower = [&](int a, int b) { return y[a] < y[b]; };
    std::make_heap(order.begin(), order.end(), lower);
    auto end = order.end();

    for (int taken = 0; taken < n - 1; ++taken) {
        if (poll && (taken & 4095) == 0 && !poll())
            break;
        std::pop_heap(order.begin(), end, lower);
        --end;
        const int p = *end;
        if (scan.marked(p))
            continue;
        const NoiseThreshold noise = regionThreshold(x, y, p);
        const double T = noise.threshold;
        if (settings.snFactor * noise.sd > y[p] - noise.mean)
            break;
        int z = 0;
        switch (settings.mode) {
        case DeconvolutionMode::WellResolved:
            z = determine_low_charge(scan, p, T, 0);
            break;
        case DeconvolutionMode::Mixed:
            z = determine_mixed_charge(scan, p, T);
            break;
        case DeconvolutionMode::PoorlyResolved:
            z = determine_high_charge(scan, p, T, settings.maxMassKDa);
            break;
        }
        const auto [l, r] = find_peak(n, y, p, 16, 2, static_cast<float>(T));
        if (z <= 0 || r - l < 2)
            continue;
        const double level = noise.mean + 3 * noise.sd;
        const float base = static_cast<float>(noise.mean);
        const std::size_t before = out.masses.size();
        int isotopes = 0;

        auto take = [&](int top) {
            const auto [tl, tr] = find_peak(n, y, top, 16, 2, static_cast<float>(T));
            incorporate(scan, tl, tr, z, base, out);
            ++isotopes;
        };
        // Isotope peaks toward lower m/z.
        int pos = p;
        for (int k = 1; k <= 63; ++k) {
            const double target = x[p] - k * kIsotopePeakSpacing / z;
            if (target <= x[n - 1])
                break;
            int a = pos + 1;
            while (a < n - 1 && x[a] > target)
                ++a;
            const PeakTop t = PeakTopFrom(y, a);
            if (!(t.best > level))
                break;
            if (scan.marked(t.top))
                continue;
            take(t.top);
            pos = t.top;
        }
        // Isotope peaks toward higher m/z.
        pos = p;
        for (int k = 1; k <= 63; ++k) {
            const double target = x[p] + k * kIsotopePeakSpacing / z;
            if (x[0] <= target)
                break;
            int a = pos;
            while (a > 0 && x[a] < target)
                --a;
            const PeakTop t = PeakTopFrom(y, a);
            if (!(t.best > level))
                break;
            if (scan.marked(t.top)) {
                pos = std::max(a - 1, 0);
                continue;
            }
            take(t.top);
            pos = t.top;
        }
        // Few isotope peaks for a heavy ion: not a real cluster. Its appended points go, the
        // intensity it added to points already present stays and its points stay marked.
        if ((isotopes <= 7 && x[p] * z > 1000.0 * std::ldexp(1.0, isotopes)) || isotopes == 0) {
            out.truncate(before);
            continue;
        }
        const auto [pl, pr] = find_peak(n, y, p, 16, 2, static_cast<float>(T));
        incorporate(scan, pl, pr, z, base, out);
        result.labels.push_back({x[p], y[p], z});
        if (out.masses.size() > static_cast<std::size_t>(n))
            break;
    }

    // Ascending mass, the intensities carried along.
    std::vector<std::size_t> idx(out.masses.size());
    std::iota(idx.begin(), idx.end(), std::size_t{0});
    std::sort(idx.begin(), idx.end(),
              [&](std::size_t a, std::size_t b) { return out.masses[a] < out.masses[b]; });
    result.masses.reserve(idx.size());
    result.intensities.reserve(idx.size());
    for (std::size_t k : idx) {
        result.masses.push_back(out.masses[k]);
        result.intensities.push_back(out.intensities[k]);
    }
    return result;
}
