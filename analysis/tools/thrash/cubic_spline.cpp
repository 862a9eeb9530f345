/*
 * Builds an interpolating cubic spline. The constructor solves a tridiagonal system for the second
 * derivative at each knot, with both end values fixed. value() then evaluates the cubic on the
 * interval that brackets the query, using the knot values and those second derivatives.
 */
#include "analysis/tools/thrash/cubic_spline.h"

#include <algorithm>

CubicSpline::CubicSpline(std::vector<double> x, std::vector<double> y, double secondAtStart,
                         double secondAtEnd)
    : x_(std::move(x)), y_(std::move(y)) {
    // Mismatched inputs are cut to the shorter length.
    const std::size_t n = std::min(x_.size(), y_.size());
    x_.resize(n);
    y_.resize(n);
    if (n < 2)
        return;
    // Tridiagonal solve for the second derivatives.
    y2_.assign(n, 0.0);
    // Rows i = 1 .. n-2: h(i-1) y2(i-1) + 2 (h(i-1) + h(i)) y2(i) + h(i) y2(i+1) = 6 (slope(i) - slope(i-1))
    // with y2(0) and y2(n-1) fixed.
    std::vector<double> diag(n, 1.0), rhs(n, 0.0), upper(n, 0.0), lower(n, 0.0);
    // The end rows keep diagonal 1 with zero neighbours, so y2 at each end equals the given value.
    rhs[0] = secondAtStart;
    rhs[n - 1] = secondAtEnd;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = x_[i] - x_[i - 1], h1 = x_[i + 1] - x_[i];
        lower[i] = h0;
        diag[i] = 2 * (h0 + h1);
        upper[i] = h1;
        rhs[i] = 6 * ((y_[i + 1] - y_[i]) / h1 - (y_[i] - y_[i - 1]) / h0);
    }
    // Thomas algorithm.
    for (std::size_t i = 1; i < n; ++i) {
        // In forward elimination lower[n-1] is 0, so the last row stays unchanged.
        const double m = lower[i] / diag[i - 1];
        diag[i] -= m * upper[i - 1];
        rhs[i] -= m * rhs[i - 1];
    }
    y2_[n - 1] = rhs[n - 1] / diag[n - 1];
    for (std::size_t i = n - 1; i-- > 0;)
        y2_[i] = (rhs[i] - upper[i] * y2_[i + 1]) / diag[i];
}

double CubicSpline::value(double at) const {
    const std::size_t n = x_.size();
    if (n < 2)
        return 0;
    // With x = {0,1,2}: at=1.5 gives hi=2; at=-1 gives 0, which is clamped to 1, so the first
    // cubic extends outward.
    std::size_t hi = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), at) - x_.begin());
    hi = std::clamp<std::size_t>(hi, 1, n - 1);
    const std::size_t lo = hi - 1;
    const double h = x_[hi] - x_[lo];
    // Duplicate knots give a zero-width interval, so this returns the left value instead of
    // dividing.
    if (h == 0)
        return y_[lo];
    const double a = (x_[hi] - at) / h, b = (at - x_[lo]) / h;
    return a * y_[lo] + b * y_[hi] + ((a * a * a - a) * y2_[lo] + (b * b * b - b) * y2_[hi]) * (h * h) / 6.0;
}
