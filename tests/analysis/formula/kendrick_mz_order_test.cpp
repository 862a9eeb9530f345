#include "analysis/formula/kendrick_mz_order.h"
#include "analysis/formula/series_spreading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Entry {
    double mz, abundance;
    int hits;
};

std::vector<KendrickPeak> Peaks(const std::vector<Entry>& entries) {
    std::vector<KendrickPeak> peaks(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        peaks[i].mz = entries[i].mz;
        peaks[i].abundance = entries[i].abundance;
        peaks[i].hits = entries[i].hits;
    }
    return peaks;
}

// The windowed look-up must give what the scan of the whole array gives: count, list, closest
// entry (left alone when nothing is found) and target, to the bit.
void ExpectSameAsScan(const std::vector<KendrickPeak>& peaks, const KendrickMzOrder& order, double target,
                      double window, double limit, const std::string& label) {
    double scanTarget = target, fastTarget = target;
    std::vector<int> scanList{-7}, fastList{-8};
    int scanClosest = -5, fastClosest = -5;
    const int scanCount = LocateKendrickMass(scanTarget, peaks, window, scanList, scanClosest, limit);
    const int fastCount = LocateKendrickMass(fastTarget, peaks, order, window, fastList, fastClosest, limit);
    EXPECT_EQ(fastCount, scanCount) << label;
    EXPECT_EQ(fastList, scanList) << label;
    EXPECT_EQ(fastClosest, scanClosest) << label;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fastTarget), std::bit_cast<std::uint64_t>(scanTarget)) << label;
}

TEST(KendrickMzOrder, WindowedLookUpMatchesTheScan) {
    // Array order is not m/z order (as in the series-grouped arrays), with equal m/z values,
    // NaN m/z, assigned entries and varied abundances.
    const std::vector<Entry> entries = {
        {200.0003, 5, 0},  {100.0002, 5, 0}, {100.0, 5, 0},    {kNaN, 1, 0},     {100.0002, 5, 0},
        {100.0004, 5, 0},  {100.0, 9, 0},    {100.0002, 5, 1}, {99.9998, 5, 0},  {300.0, 5, 0},
        {100.0001, 5, -1}, {kNaN, 1, 0},     {100.0003, 5, 0}, {100.0001, 5, 0}, {50.0, 5, 0},
    };
    const std::vector<KendrickPeak> peaks = Peaks(entries);
    const KendrickMzOrder order = BuildKendrickMzOrder(peaks);
    EXPECT_EQ(order.index.size(), entries.size() - 2); // the NaN entries are left out

    struct Case {
        const char* label;
        double target, window, limit;
    } const cases[] = {
        {"duplicates inside", 100.0002, 0.00015, 10},
        {"duplicates on both edges", 100.0002, 0.0002, 10},
        {"tie of distances: first in array order", 100.00015, 0.0002, 10},
        {"abundance limit is strict", 100.0, 0.00005, 9},
        {"abundance limit lets the larger in", 100.0, 0.00005, 9.5},
        {"below the first entry", 10.0, 1.0, 10},
        {"window reaching the lowest entry", 50.5, 0.5000001, 10},
        {"above the last entry", 400.0, 50, 10},
        {"window reaching the highest entry", 299.9, 0.2, 10},
        {"window over the whole list", 150.0, 1000, 10},
        {"infinite window", 150.0, kInf, 10},
        {"zero window on an entry", 100.0002, 0, 10},
        {"negative window", 100.0002, -0.001, 10},
        {"NaN window", 100.0002, kNaN, 10},
        {"NaN target", kNaN, 0.001, 10},
        {"infinite target", kInf, 0.001, 10},
        {"nothing under the limit", 100.0, 0.001, 1},
    };
    for (const Case& c : cases) {
        ExpectSameAsScan(peaks, order, c.target, c.window, c.limit, c.label);
    }

    // Hits are read at call time: an order built before the entries were assigned still serves.
    std::vector<KendrickPeak> later = peaks;
    later[1].hits = 1;
    later[13].hits = 2;
    later[7].hits = 0;
    for (const Case& c : cases) {
        ExpectSameAsScan(later, order, c.target, c.window, c.limit,
                         std::string("after assignment: ") + c.label);
    }

    // An order built for another array length is not used.
    std::vector<KendrickPeak> longer = peaks;
    longer.push_back(peaks[1]);
    ExpectSameAsScan(longer, order, 100.0002, 0.0002, 10, "order of another length");
}

TEST(KendrickMzOrder, RandomListsMatchTheScanWhileEntriesAreAssigned) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 39);
    std::uniform_int_distribution<int> coin(0, 9);
    for (int list = 0; list < 20; ++list) {
        // m/z drawn from few values so that equal m/z are common; a window is often the exact
        // distance between two of them, so the strict edges are met.
        std::vector<Entry> entries;
        const bool sorted = list % 2 == 0;
        for (int i = 0; i < 60; ++i) {
            const double mz = coin(random) == 0 ? kNaN : 400.0 + 0.0001 * pick(random);
            entries.push_back({mz, static_cast<double>(coin(random)), coin(random) < 3 ? 1 : 0});
        }
        if (sorted) {
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return std::isnan(b.mz) ? !std::isnan(a.mz) : a.mz < b.mz;
            });
        }
        std::vector<KendrickPeak> peaks = Peaks(entries);
        const KendrickMzOrder order = BuildKendrickMzOrder(peaks);
        for (int call = 0; call < 200; ++call) {
            const double target = 400.0 + 0.0001 * pick(random) + (coin(random) < 5 ? 0 : 0.00003);
            const double window = 0.0001 * (pick(random) % 6);
            const double limit = coin(random) + 0.5 * (call % 2);
            double moved = target;
            std::vector<int> found;
            int closest = -1;
            ExpectSameAsScan(peaks, order, target, window, limit, "list " + std::to_string(list));
            // Assign the closest entry found, as the isotope rules do between look-ups.
            if (LocateKendrickMass(moved, peaks, window, found, closest, limit) > 0) {
                peaks[static_cast<std::size_t>(closest)].hits = -1;
            }
        }
    }
}

} // namespace
