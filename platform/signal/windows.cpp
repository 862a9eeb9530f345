/*
 * Scales float samples in place by a raised-cosine weight; Hann and Hamming share one loop and
 * differ only in its coefficients.
 */
#include "platform/signal/windows.h"

#include <cmath>
#include <numbers>

namespace sig {
namespace {

void cosineWindow(float* v, std::size_t n, double a, double b) {
    if (n < 2)
        return;
    // Dividing by n - 1 makes the first and last weights both a - b.
    const double span = double(n - 1);
    for (std::size_t k = 0; k < n; ++k)
        v[k] = float(double(v[k]) * (a - b * std::cos(2.0 * std::numbers::pi * double(k) / span)));
}

} // namespace

void hannWindow(float* v, std::size_t n) {
    cosineWindow(v, n, 0.5, 0.5);
}
void hammingWindow(float* v, std::size_t n) {
    cosineWindow(v, n, 0.54, 0.46);
}

} // namespace sig
