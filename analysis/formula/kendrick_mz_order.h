// The entries of one Kendrick array in ascending m/z, so that a look-up around an m/z reads
// only the entries inside its window instead of the whole array.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <vector>

// Built once per array and pass; valid while the array keeps its length and its m/z values
// (the series assignment writes formulas, hits and isotope flags, never m/z). Equal m/z keep
// their array order; entries whose m/z is NaN are left out, as no window holds them.
struct KendrickMzOrder {
    std::vector<double> mz; // ascending
    std::vector<int> index; // array index of each mz
    std::size_t arraySize = 0;
};

KendrickMzOrder BuildKendrickMzOrder(const std::vector<KendrickPeak>& peaks);

// The orders of both arrays.
struct KendrickMzOrders {
    KendrickMzOrder odd, even;
    const KendrickMzOrder& of(bool isOdd) const { return isOdd ? odd : even; }
};
KendrickMzOrders BuildKendrickMzOrders(const KendrickArrays& arrays);

// LocateKendrickMass over the entries of `order` inside the window, with the same results as
// the scan of the whole array: same list in array order, same closest entry, same target.
// Hits and abundances are read at call time. Falls back to the scan when `order` was built
// for an array of another length.
int LocateKendrickMass(double& target_mz, const std::vector<KendrickPeak>& peaks,
                       const KendrickMzOrder& order, double window, std::vector<int>& index_list,
                       int& closest_index, double abundance_limit);
