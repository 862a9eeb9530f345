#include "analysis/formula/kendrick_mz_order.h"

#include "analysis/formula/series_spreading.h"

#include <algorithm>
#include <cmath>

KendrickMzOrder BuildKendrickMzOrder(const std::vector<KendrickPeak>& peaks) {
    KendrickMzOrder order;
    order.arraySize = peaks.size();
    order.index.reserve(peaks.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        if (!std::isnan(peaks[i].mz)) {
            order.index.push_back(static_cast<int>(i));
        }
    }
    // Without NaN, < is a strict weak order on m/z; the stable sort keeps equal m/z in array order.
    std::stable_sort(order.index.begin(), order.index.end(), [&](int a, int b) {
        return peaks[static_cast<std::size_t>(a)].mz < peaks[static_cast<std::size_t>(b)].mz;
    });
    order.mz.reserve(order.index.size());
    for (const int i : order.index) {
        order.mz.push_back(peaks[static_cast<std::size_t>(i)].mz);
    }
    return order;
}

KendrickMzOrders BuildKendrickMzOrders(const KendrickArrays& arrays) {
    return {BuildKendrickMzOrder(arrays.odd), BuildKendrickMzOrder(arrays.even)};
}

int LocateKendrickMass(double& target_mz, const std::vector<KendrickPeak>& peaks,
                       const KendrickMzOrder& order, double window, std::vector<int>& index_list,
                       int& closest_index, double abundance_limit) {
    if (order.arraySize != peaks.size()) {
        return LocateKendrickMass(target_mz, peaks, window, index_list, closest_index, abundance_limit);
    }
    index_list.clear();
    const double target = target_mz;
    const double low = target - window;
    const double high = target + window;
    // An empty or NaN window holds nothing: low < m/z < high fails for every m/z.
    if (!(low < high)) {
        return 0;
    }
    // Sorted m/z strictly inside (low, high): from the first above low to the first at or above high.
    const auto first = std::upper_bound(order.mz.begin(), order.mz.end(), low);
    const auto last = std::lower_bound(first, order.mz.end(), high);
    for (auto it = first; it != last; ++it) {
        const int i = order.index[static_cast<std::size_t>(it - order.mz.begin())];
        const KendrickPeak& p = peaks[static_cast<std::size_t>(i)];
        if (p.abundance < abundance_limit && p.hits == 0) {
            index_list.push_back(i);
        }
    }
    if (index_list.empty()) {
        return 0;
    }
    // Back to array order, then the nearest as the scan picks it: the first of equal distances.
    std::sort(index_list.begin(), index_list.end());
    double nearest = 0;
    for (std::size_t k = 0; k < index_list.size(); ++k) {
        const int i = index_list[k];
        const double distance = std::fabs(peaks[static_cast<std::size_t>(i)].mz - target);
        if (k == 0 || distance < nearest) {
            nearest = distance;
            closest_index = i;
        }
    }
    target_mz = peaks[static_cast<std::size_t>(closest_index)].mz;
    return static_cast<int>(index_list.size());
}
