/*
 * Computes the range, the index of the largest value, the mean and the sample standard deviation
 * of float or double arrays. Each public overload forwards to one template, so both element types
 * share the same loop, and each element is widened to double before it is combined.
 */
#include "platform/signal/vector_stats.h"

#include <cmath>

namespace sig {
namespace {

template <typename T> MinMax minMaxOf(const T* v, std::size_t count) {
    if (count == 0)
        return {};
    // Both bounds start at the first element, so a one-element vector gives min == max == v[0].
    MinMax r{double(v[0]), double(v[0])};
    for (std::size_t i = 1; i < count; ++i) {
        if (v[i] < r.min)
            r.min = v[i];
        if (v[i] > r.max)
            r.max = v[i];
    }
    return r;
}

template <typename T> std::size_t maxIndexOf(const T* v, std::size_t count) {
    // The strict > keeps the earliest of equal maxima: {3, 7, 7} gives 1. With count 0 the loop
    // never runs and 0 is returned without reading v.
    std::size_t best = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (v[i] > v[best])
            best = i;
    return best;
}

template <typename T> double meanOf(const T* v, std::size_t count) {
    if (count == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += v[i];
    return sum / double(count);
}

// Two passes: the mean first, then the squared deviations from it, which keeps the result
// accurate for signals that sit on a large offset.
template <typename T> double stdDevOf(const T* v, std::size_t count) {
    if (count < 2)
        return 0;
    const double m = meanOf(v, count);
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = double(v[i]) - m;
        sum += d * d;
    }
    // For {1, 2, 3} the mean is 2, the squared deviations sum to 2, and 2 / (3 - 1) = 1, so the
    // result is 1.
    return std::sqrt(sum / double(count - 1));
}

} // namespace

MinMax minMax(const float* v, std::size_t count) {
    return minMaxOf(v, count);
}
MinMax minMax(const double* v, std::size_t count) {
    return minMaxOf(v, count);
}
std::size_t maxIndex(const double* v, std::size_t count) {
    return maxIndexOf(v, count);
}
std::size_t maxIndex(const float* v, std::size_t count) {
    return maxIndexOf(v, count);
}
double mean(const float* v, std::size_t count) {
    return meanOf(v, count);
}
double mean(const double* v, std::size_t count) {
    return meanOf(v, count);
}
double stdDev(const float* v, std::size_t count) {
    return stdDevOf(v, count);
}
double stdDev(const double* v, std::size_t count) {
    return stdDevOf(v, count);
}

} // namespace sig
