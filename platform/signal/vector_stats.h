#pragma once
// Summary statistics of sample vectors. Sums are accumulated in double; results are double and
// callers that keep single precision round them once. Empty input gives 0 (index 0).
#include <cstddef>

namespace sig {

struct MinMax {
    double min = 0, max = 0;
};

MinMax minMax(const float* v, std::size_t count);
MinMax minMax(const double* v, std::size_t count);

// Index of the first largest value.
std::size_t maxIndex(const double* v, std::size_t count);
std::size_t maxIndex(const float* v, std::size_t count);

double mean(const float* v, std::size_t count);
double mean(const double* v, std::size_t count);

// Sample standard deviation (n - 1 in the denominator); 0 for fewer than two values.
double stdDev(const float* v, std::size_t count);
double stdDev(const double* v, std::size_t count);

} // namespace sig
