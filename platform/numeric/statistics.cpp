/*
 * Sorts arrays in place, and finds medians with nth_element on a copy.
 */
#include "platform/numeric/statistics.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace num {

void sortValues(double* v, std::size_t n, bool descending) {
    if (descending)
        std::sort(v, v + n, std::greater<double>());
    else
        std::sort(v, v + n);
}

double median(const double* v, std::size_t n) {
    if (n == 0)
        return 0;
    std::vector<double> work(v, v + n);
    const auto mid = work.begin() + long(n / 2);
    std::nth_element(work.begin(), mid, work.end());
    if (n % 2 == 1)
        return *mid;
    // For even n the lower middle is the largest element before mid: {4,1,3,2} gives 3 at mid and
    // 2 below, median 2.5.
    const double below = *std::max_element(work.begin(), mid);
    return (below + *mid) / 2;
}

} // namespace num
