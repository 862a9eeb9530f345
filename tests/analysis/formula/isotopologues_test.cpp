/*
 * Checks isotopologue lists against hand-worked numbers. BuildIsotopes makes one record per
 * element present, carbon before sulfur. CalculateIsotope then fills each record's result_list,
 * kept and highest_offset for a cut-off, and can be called again to replace them.
 * MergeMultElements and CalculateResults combine the records into offset-ordered peaks, and
 * PlotFinal turns those peaks into an outline.
 */
#include "analysis/formula/isotopologues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// With hydrogen 0 and one record, a[0] is carbon when c > 0; the value returned is that record's
// kept count.
int Kept(int c, int s, double cutoff) {
    IsotopeArray a;
    BuildIsotopes(1, c, 0, s, a);
    CalculateIsotope(a, 1, cutoff);
    return a[0].kept;
}

} // namespace

TEST(Isotopologues, OneCarbonAtom) {
    IsotopeArray a;
    ASSERT_EQ(BuildIsotopes(1, 1, 0, 0, a), 0);
    CalculateIsotope(a, 1, 0.01);
    // One carbon gives two compositions, 0.989 and 0.011. Recalculating at 0.5 keeps only the
    // first and resets highest_offset to 0, so stale entries do not survive a second call.
    ASSERT_EQ(a[0].kept, 2);
    EXPECT_DOUBLE_EQ(a[0].result_list[0].probability, 0.9890000000000001);
    EXPECT_DOUBLE_EQ(a[0].result_list[1].probability, 0.011000000000000001);
    EXPECT_EQ(a[0].result_list[1].offset, 1);
    EXPECT_DOUBLE_EQ(a[0].result_list[1].mass, 13.003350258);
    EXPECT_EQ(a[0].highest_offset, 1);
    CalculateIsotope(a, 1, 0.5);
    EXPECT_EQ(a[0].kept, 1);
    EXPECT_EQ(a[0].highest_offset, 0);
}

TEST(Isotopologues, HundredCarbonsAgainstTheBinomial) {
    IsotopeArray a;
    BuildIsotopes(1, 100, 0, 0, a);
    CalculateIsotope(a, 1, 1e-9);
    for (const IsotopologueNode& n : a[0].result_list) {
        const int k = n.atoms[1];
        // Exact binomial in logs: lgamma(101) is ln 100!, so this is ln C(100, k) + k ln 0.011 +
        // (100 - k) ln 0.989, compared as a ratio to within 1e-12.
        const double exact = std::exp(std::lgamma(101) - std::lgamma(k + 1) - std::lgamma(101 - k) +
                                      k * std::log(0.011000000000000001) + (100 - k) * std::log(0.9890000000000001));
        EXPECT_NEAR(n.probability / exact, 1.0, 1e-12) << k;
    }
    EXPECT_EQ(Kept(100, 0, 0.1), 3); // 0.33, 0.37, 0.20 above; 0.07 below
}

TEST(Isotopologues, LargeAtomCountsStayInRange) {
    IsotopeArray a;
    BuildIsotopes(1, 2000, 0, 0, a);
    CalculateIsotope(a, 1, 1e-6);
    double sum = 0;
    for (const IsotopologueNode& n : a[0].result_list) {
        EXPECT_TRUE(std::isfinite(n.probability));
        sum += n.probability;
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
}

TEST(Isotopologues, SulfurCompositionsAndRecordOrder) {
    IsotopeArray a;
    ASSERT_EQ(BuildIsotopes(2, 10, 0, 2, a), 0);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].name, "Carbon");
    EXPECT_EQ(a[1].name, "Sulfur");
    EXPECT_EQ(a[1].records, 2);
    EXPECT_DOUBLE_EQ(a[1].isotope_list[2].abundance, 0.042199999999999994);
    CalculateIsotope(a, 2, 0.0);
    // Four isotopes over 2 atoms give C(5,3) = 10 compositions; a highest offset of 8 means each
    // atom adds at most 4.
    EXPECT_EQ(a[1].kept, 10); // (2+1)(2+2)(2+3)/6 compositions, all above 0
    EXPECT_EQ(a[1].highest_offset, 8);
    // Rebuilding replaces the records: with no carbon, sulfur becomes a[0]; zero records returns
    // -1, and KillIsoArray leaves the array empty.
    BuildIsotopes(1, 0, 0, 2, a);
    EXPECT_EQ(a[0].name, "Sulfur");
    EXPECT_EQ(BuildIsotopes(0, 1, 0, 0, a), -1);
    KillIsoArray(a, 1);
    EXPECT_TRUE(a.empty());
}

TEST(Isotopologues, AbundanceCalcBelowTheCutoff) {
    const int counts[] = {100, 50, 50};
    const double p[] = {0.989, 0.011};
    // Probability C(100,50)·0.989^50·0.011^50 is far below 0.01, so the -1 result marks it as cut
    // off.
    EXPECT_EQ(AbundanceCalc(3, counts, p, 0.01), -1);
}

TEST(Isotopologues, CombinedPattern) {
    IsotopeArray a;
    BuildIsotopes(2, 20, 0, 1, a);
    CalculateIsotope(a, 2, 1e-4);
    std::vector<IsotopeCombination> combos;
    int count = 0;
    MergeMultElements(a, 2, combos, count);
    // Every kept carbon composition pairs with every kept sulfur composition.
    EXPECT_EQ(count, a[0].kept * a[1].kept);
    std::vector<FinalIsotopePeak> final;
    const int peaks = CalculateResults(combos, count, 2, 1e-4, final);
    ASSERT_GE(peaks, 3);
    EXPECT_EQ(final[0].offset, 0);
    // The lowest peak combines all-carbon-12 (0.989^20) with the 0.95 main sulfur term, at 20 × 12
    // plus the listed sulfur mass.
    EXPECT_NEAR(final[0].probability, std::pow(0.989, 20) * 0.95, 1e-9);
    EXPECT_NEAR(final[0].mass, 20 * 12.0 + 31.972070694, 1e-9);
    for (int i = 1; i < peaks; ++i) {
        EXPECT_LT(final[static_cast<std::size_t>(i - 1)].offset, final[static_cast<std::size_t>(i)].offset);
    }
    const StickOutline plot = PlotFinal(final, peaks);
    // PlotFinal uses five outline points per peak.
    EXPECT_EQ(plot.x.size(), static_cast<std::size_t>(5 * peaks));
    EXPECT_LT(plot.lowMz, final[0].mass);
}

TEST(Isotopologues, UndefinedCutoffKeepsNothing) {
    IsotopeArray a;
    BuildIsotopes(2, 20, 0, 2, a);
    CalculateIsotope(a, 2, std::nan(""));
    EXPECT_EQ(a[0].kept, 0);
    EXPECT_EQ(a[1].kept, 0);
    EXPECT_TRUE(a[1].result_list.empty());
}
