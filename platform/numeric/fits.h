#pragma once
// Least-squares fits of y over x.
#include <cstddef>
#include <vector>

namespace num {

struct LinearFitResult {
    bool ok = false; // false for fewer than two points, x all equal, or values that are not finite
    double slope = 0, intercept = 0;
    double mse = 0; // mean of the squared residuals
};

// y = intercept + slope * x.
LinearFitResult linearFit(const double* x, const double* y, std::size_t n);

struct PolyFitResult {
    bool ok = false;          // false for fewer than order + 1 points, order < 0, or a singular system
    std::vector<double> coef; // y = coef[0] + coef[1] x + ... + coef[order] x^order
    double mse = 0;           // mean of the squared residuals
};

// Polynomial of the given order; with order + 1 points it is the interpolating polynomial.
PolyFitResult polyFit(const double* x, const double* y, std::size_t n, int order);

} // namespace num
