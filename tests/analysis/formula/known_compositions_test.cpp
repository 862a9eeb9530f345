// The remembered probabilities: a value found is always the one remembered for that table and
// composition, through the table's growth, forgetting beyond its size and too many tables.
#include "analysis/formula/known_compositions.h"

#include <gtest/gtest.h>

#include <array>

namespace {

double ValueFor(int table, const int* counts) {
    return table * 1e6 + counts[1] * 1e3 + counts[2] + counts[3] * 1e-3 + counts[4] * 1e-6;
}

} // namespace

TEST(KnownCompositions, FindsOnlyWhatWasRemembered) {
    ForgetKnownCompositions();
    const double carbon[2] = {0.9890000000000001, 0.011000000000000001};
    const double sulfur[4] = {0.95, 0.0076, 0.042199999999999994, 0.0002};
    const int c = KnownAbundanceTable(2, carbon), s = KnownAbundanceTable(4, sulfur);
    EXPECT_NE(c, s);
    EXPECT_EQ(KnownAbundanceTable(2, carbon), c);
    const int counts[5] = {30, 28, 2, 0, 0};
    double v = 0;
    EXPECT_FALSE(KnownProbability(c, 2, counts, v));
    RememberProbability(c, 2, counts, 0.25);
    ASSERT_TRUE(KnownProbability(c, 2, counts, v));
    EXPECT_EQ(v, 0.25);
    EXPECT_FALSE(KnownProbability(s, 4, counts, v)); // another table
    const int other[5] = {30, 27, 3, 0, 0};
    EXPECT_FALSE(KnownProbability(c, 2, other, v));
    ForgetKnownCompositions();
    EXPECT_FALSE(KnownProbability(c, 2, counts, v));
}

TEST(KnownCompositions, StaysRightThroughGrowthForgettingAndManyTables) {
    ForgetKnownCompositions();
    // Twenty tables (more than are kept) and 40,000 compositions (more than are remembered).
    std::array<int, 20> tables{};
    for (int t = 0; t < 20; ++t) {
        const double abundances[4] = {0.5 + t * 0.01, 0.2, 0.2, 0.1 - t * 0.001};
        tables[static_cast<std::size_t>(t)] = KnownAbundanceTable(4, abundances);
        for (int i = 0; i < 2000; ++i) {
            const int counts[5] = {i % 50 + i / 50 + 3, i % 50, i / 50, 2, 1};
            const int table = tables[static_cast<std::size_t>(t)];
            RememberProbability(table, 4, counts, ValueFor(table, counts));
            double v = 0;
            ASSERT_TRUE(KnownProbability(table, 4, counts, v));
            ASSERT_EQ(v, ValueFor(table, counts));
        }
        // Whatever is still remembered of this table is what was remembered.
        int found = 0;
        for (int i = 0; i < 2000; ++i) {
            const int counts[5] = {i % 50 + i / 50 + 3, i % 50, i / 50, 2, 1};
            const int table = tables[static_cast<std::size_t>(t)];
            double v = 0;
            if (KnownProbability(table, 4, counts, v)) {
                ASSERT_EQ(v, ValueFor(table, counts)) << t << " " << i;
                ++found;
            }
        }
        EXPECT_GT(found, 0);
    }
    ForgetKnownCompositions();
}
