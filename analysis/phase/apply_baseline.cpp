/*
 * Flattens the baseline of an absorption spectrum in place. Low local minima become anchors, and
 * anchors of size 0.001 or more are joined by straight lines. The baseline is then smoothed over
 * 21 points and subtracted, and values below the floor are raised to it.
 */
#include "analysis/phase/apply_baseline.h"

#include <algorithm>
#include <cmath>
#include <vector>

void FlattenAppliedBaseline(float* data, std::size_t count, long long lo, long long hi, double spacing) {
    if (count < 3)
        return;
    // Clamped so that every point has both neighbours; a window left empty after clamping does
    // nothing.
    lo = std::max(lo, 1LL);
    hi = std::min(hi, static_cast<long long>(count) - 2);
    if (hi < lo)
        return;
    const std::size_t n = static_cast<std::size_t>(hi - lo + 1), base = static_cast<std::size_t>(lo);
    const bool fine = spacing < 0.5;
    const double level = fine ? 0.035 : 1.0, floor = fine ? -0.15 : -1.0;
    std::vector<double> b(n, 0.0);
    std::vector<std::size_t> ends;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = base + k;
        if (data[i] < data[i - 1] && data[i] < data[i + 1] && data[i] < level) {
            b[k] = data[i];
            // A minimum such as -0.0008 gives trunc(-0.8) = 0, so it stays in the baseline but no
            // line is drawn to it.
            if (std::trunc(b[k] * 1000) != 0)
                ends.push_back(k);
        }
    }
    for (std::size_t e = 1; e < ends.size(); ++e) {
        const std::size_t k1 = ends[e - 1], k2 = ends[e];
        for (std::size_t k = k1 + 1; k < k2; ++k)
            b[k] = b[k1] + static_cast<double>(k - k1) * (b[k2] - b[k1]) / static_cast<double>(k2 - k1);
    }
    // The first and last ten points keep their unsmoothed values.
    if (n >= 21)
        for (std::size_t c = 10; c + 11 <= n; ++c) {
            double s = 0;
            for (std::size_t j = c - 10; j <= c + 10; ++j)
                s += b[j];
            b[c] = s / 21;
        }
    for (std::size_t k = 0; k < n; ++k) {
        float& v = data[base + k];
        v = static_cast<float>(v - b[k]);
        if (v < floor)
            v = static_cast<float>(floor);
    }
}
