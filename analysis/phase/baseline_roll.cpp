#include "analysis/phase/baseline_roll.h"

#include <algorithm>
#include <cmath>

std::vector<double> BaselineAnchors(const float* a, std::size_t n, double limit) {
    std::vector<double> b(n, 0.0);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const float prev = a[k - 1], cur = a[k], next = a[k + 1];
        if (!(prev > cur && cur < next && cur < limit) || prev == 0.0f)
            continue;
        const double q = std::trunc(static_cast<double>(next) / static_cast<double>(prev));
        if (std::fabs(q) <= 1)
            b[k] = cur;
    }
    return b;
}

void InterpolateAnchors(std::vector<double>& b) {
    const std::size_t n = b.size();
    std::size_t a = 0;
    while (a < n && b[a] == 0)
        ++a;
    for (std::size_t m = a + 1; m < n; ++m) {
        if (b[m] == 0)
            continue;
        const double ba = b[a], slope = (b[m] - ba) / static_cast<double>(m - a);
        for (std::size_t j = a + 1; j < m; ++j)
            b[j] = ba + static_cast<double>(j - a) * slope;
        a = m;
    }
}

void RunningMean21(std::vector<double>& b) {
    const std::size_t n = b.size();
    if (n < 21)
        return;
    double sum = 0;
    for (std::size_t j = 0; j < 21; ++j)
        sum += b[j];
    for (std::size_t i = 0;; ++i) {
        const double mean = sum / 21;
        sum += mean - b[i + 10];
        b[i + 10] = mean;
        if (i + 21 >= n)
            break;
        sum += b[i + 21] - b[i];
    }
}

void CorrectAbsorptionBaseline(float* a, std::size_t n, bool rollCorrect) {
    std::vector<double> b = BaselineAnchors(a, n, 1.0);
    if (rollCorrect)
        InterpolateAnchors(b);
    RunningMean21(b);
    for (std::size_t k = 1; k + 1 < n; ++k)
        a[k] = static_cast<float>(std::max(-150000.0, static_cast<double>(a[k]) - b[k]));
}

void CorrectDivisionBaseline(float* a, std::size_t n, double limit, bool rollCorrect) {
    std::vector<double> b = BaselineAnchors(a, n, limit);
    if (rollCorrect)
        InterpolateAnchors(b);
    for (std::size_t k = 0; k < n; ++k)
        a[k] = static_cast<float>(std::max(-0.1, static_cast<double>(a[k]) - b[k]));
}
