#pragma once
// Order statistics and summaries of double arrays. Mean, standard deviation, extremes and the
// index of the maximum of sample vectors live in platform/signal/vector_stats.h.
#include <cstddef>

namespace num {

// Sorts n values in place, ascending or descending.
void sortValues(double* v, std::size_t n, bool descending = false);

// The middle value of n values (the mean of the two middle values for an even count), 0 for
// none. The input is left as it was.
double median(const double* v, std::size_t n);

} // namespace num
