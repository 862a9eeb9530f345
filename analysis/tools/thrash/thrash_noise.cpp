#include "analysis/tools/thrash/thrash_noise.h"

#include "platform/numeric/statistics.h"
#include "platform/signal/vector_stats.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLevels = 100;

// Five passes of a centred moving average whose half width min(2, j, 99 - j) shrinks at the ends.
void SmoothFiveTimes(std::vector<double>& c) {
    const int n = static_cast<int>(c.size());
    std::vector<double> next(c.size());
    for (int pass = 0; pass < 5; ++pass) {
        for (int j = 0; j < n; ++j) {
            const int h = std::min({2, j, n - 1 - j});
            double s = 0;
            for (int i = j - h; i <= j + h; ++i)
                s += c[static_cast<std::size_t>(i)];
            next[static_cast<std::size_t>(j)] = s / (2 * h + 1);
        }
        c.swap(next);
    }
}

} // namespace

double CalculateThrashNoise(double mz, ThrashNoiseState& state, const SpectrumRecord& record,
                            const float* samples, const float* working, int count, bool& recomputed) {
    recomputed = false;
    if (mz < state.nextMz)
        return state.noise;
    const ClusterAxis ax(record);
    long long first = std::max(0LL, PointTrunc(ax.toPoint(mz + 40)));
    long long last = std::min(static_cast<long long>(count) - 1, PointTrunc(ax.toPoint(mz - 10)));
    if (first > last) {
        // No point in the range: keep the previous estimate and try again at the next window.
        return state.noise;
    }
    const float* source = working ? working : samples;
    const std::size_t n = static_cast<std::size_t>(last - first + 1);
    const float* range = source + first;
    const double step = sig::stdDev(range, n) / 25.0;
    const std::vector<double> values(range, range + n);
    const double m = num::median(values.data(), n);

    // Cumulative histogram of the samples: how many lie strictly below each level. The levels
    // rise with j, so each sample counts from the first level above it on.
    std::vector<double> levels(kLevels);
    for (int j = 0; j < kLevels; ++j)
        levels[static_cast<std::size_t>(j)] = std::max(0.0, m + (j - 50) * step);
    std::vector<double> c(kLevels + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double v = samples[first + static_cast<long long>(i)];
        c[static_cast<std::size_t>(std::upper_bound(levels.begin(), levels.end(), v) - levels.begin())] += 1;
    }
    for (int j = 1; j < kLevels; ++j)
        c[static_cast<std::size_t>(j)] += c[static_cast<std::size_t>(j - 1)];
    c.resize(kLevels);
    SmoothFiveTimes(c);
    std::vector<double> d(kLevels);
    for (int j = 1; j < kLevels - 1; ++j)
        d[static_cast<std::size_t>(j)] =
            (c[static_cast<std::size_t>(j + 1)] - c[static_cast<std::size_t>(j - 1)]) / 2;
    d[0] = (-3 * c[0] + 4 * c[1] - c[2]) / 2;
    d[kLevels - 1] = (3 * c[kLevels - 1] - 4 * c[kLevels - 2] + c[kLevels - 3]) / 2;
    int jStar = 0;
    for (int j = 1; j < kLevels; ++j) {
        if (d[static_cast<std::size_t>(j)] > d[static_cast<std::size_t>(jStar)])
            jStar = j;
    }
    const double dMax = d[static_cast<std::size_t>(jStar)];
    int w = 0;
    for (double v : d) {
        if (v > dMax / 2)
            ++w;
    }
    const double width = 0.5 * step * w;
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(m)) {
        // A flat range (all values equal, or the working copy zeroed there) has no spread: a
        // width of 0 would make every signal-to-noise infinite. Keep the previous estimate.
        state.nextMz = mz + 20;
        return state.noise;
    }
    state.noise = m + (jStar - 50) * step;
    state.noiseWidth = width;
    state.nextMz = mz + 20;
    state.estimated = true;
    recomputed = true;
    return state.noise;
}

void ProfileThrashData(double noise, double factor, float* data, int count) {
    const float limit = static_cast<float>(noise * factor);
    for (int i = 0; i < count; ++i) {
        if (data[i] < limit)
            data[i] = 0;
    }
}

int SubtractMatchedPeaks(std::vector<float>& work, const ClusterSignal& sig, double /*monoMz*/,
                         int /*charge*/, const ThrashTheoryPairs& pairs, int n, double noise,
                         double peakLevel, double noiseWidth, PointSpan* touched) {
    const long long count = static_cast<long long>(work.size());
    int changed = 0;
    if (count == 0)
        return 0;
    const float noiseF = static_cast<float>(noise);
    const auto sum3 = [&](long long p) {
        double s = 0;
        for (long long i = p - 1; i <= p + 1; ++i)
            s += i >= 0 && i < count ? work[static_cast<std::size_t>(i)] : 0.0f;
        return s;
    };
    long long previousApex = -1;
    const double minSn = std::min(1.5, peakLevel);
    for (int k = 0; k < n && k < kDistributionSize; ++k) {
        const ThrashPair& pair = pairs[static_cast<std::size_t>(k)];
        if (!(pair.mz > 0))
            continue;
        const long long p = PointTrunc(sig.axis.toPoint(pair.mz));
        if (p <= 0 || p >= count)
            continue;
        if (!((pair.abundance - noise) / (2 * noiseWidth) > minSn))
            continue;
        // Apex: the largest working value of p - 3 .. p + 3 (first of equal maxima).
        long long apex = -1;
        float apexValue = 0;
        for (long long i = std::max(0LL, p - 3); i <= std::min(count - 1, p + 3); ++i) {
            if (work[static_cast<std::size_t>(i)] > apexValue) {
                apexValue = work[static_cast<std::size_t>(i)];
                apex = i;
            }
        }
        if (apex < 0) {
            if (previousApex < 0)
                continue; // nothing measured here and no earlier peak to borrow from
            apex = previousApex;
        }
        previousApex = apex;
        const double top = work[static_cast<std::size_t>(apex)];
        const double half = noise + (top - noise) / 2;
        // Right edge: first point past the apex at or below half height, then on to the first
        // local minimum of the three-point sum.
        long long right = apex + 1;
        while (right < count - 1 && work[static_cast<std::size_t>(right)] > half)
            ++right;
        right = std::min(right, count - 1);
        while (right < count - 1 && sum3(right) > sum3(right + 1))
            ++right;
        long long left = apex > 0 ? apex - 1 : apex;
        while (left > 0 && work[static_cast<std::size_t>(left)] > half)
            --left;
        while (left > 0 && sum3(left) > sum3(left - 1))
            --left;
        float segMax = 0;
        for (long long i = left; i <= right; ++i)
            segMax = std::max(segMax, work[static_cast<std::size_t>(i)]);
        if (!(segMax > 0))
            continue; // a segment without a positive value has no shape to scale
        const double height = pair.abundance - noise;
        std::vector<float> profile(static_cast<std::size_t>(right - left + 1));
        for (long long i = left; i <= right; ++i)
            profile[static_cast<std::size_t>(i - left)] =
                static_cast<float>(work[static_cast<std::size_t>(i)] / segMax * height);
        for (long long i = left; i <= right; ++i) {
            float& v = work[static_cast<std::size_t>(i)];
            const float diff = v - profile[static_cast<std::size_t>(i - left)];
            const float before = v;
            v = diff < 0 ? noiseF : diff;
            if (v < noiseF)
                v = noiseF;
            if (v != before) {
                ++changed;
                if (touched) {
                    touched->first = touched->first < 0 ? i : std::min(touched->first, i);
                    touched->last = std::max(touched->last, i);
                }
            }
        }
    }
    return changed;
}
