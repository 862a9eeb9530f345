/*
 * Tests the processed rows built from the odd and even Kendrick arrays: the copied list, the class
 * list, the class totals, the folding of isotope classes into parent names, the series, class and
 * family shares and the final order. Shares divide by the abundance of every peak, 356 for the
 * fixture, assigned or not.
 */
#include "analysis/petro/processed_model.h"

#include "petro_fixture.h"

#include <gtest/gtest.h>

namespace {

using petro_fixture::kTotal;

const UserSymbols kDefaultSymbols{"13C", "34S", "", "", "", ""};

// Finds a row by exact m/z and throws when none matches.
const ProcessedPeak& Row(const std::vector<ProcessedPeak>& rows, double mz) {
    for (const ProcessedPeak& r : rows)
        if (r.mz == mz)
            return r;
    throw std::runtime_error("no row at that m/z");
}

TEST(ProcessedModel, ClassListKeepsFirstAppearanceAndSkipsNoHit) {
    const std::vector<ProcessedPeak> rows = CopytoProcessed2(petro_fixture::Arrays());
    ASSERT_EQ(rows.size(), 11u);
    // The odd array holds six peaks, so row 6 is the first even peak.
    EXPECT_EQ(rows[6].index, 0) << "even rows number from 0 again";
    EXPECT_EQ(rows[6].odd, 0);
    // Classes appear in first-seen order, odd array then even; "No Hit" is left out while "," and
    // the empty class stay.
    EXPECT_EQ(GetElementList(rows),
              (std::vector<std::string>{",N1 ", ",N1 13C1 ", ",", ",HC", ",S1 34S1 ", "", ",S2 "}));
    double total = 0;
    const std::vector<ClassSum> classes = AddUpProcessed(rows, total);
    EXPECT_DOUBLE_EQ(total, kTotal) << "every peak counts toward the total, assigned or not";
    // Class sums follow the list order: ,N1 is 100 + 50 + 30, and ,N1 13C1 is 20 + 6.
    EXPECT_DOUBLE_EQ(classes[0].abundance, 180);
    EXPECT_DOUBLE_EQ(classes[1].abundance, 26);
}

TEST(ProcessedModel, ParentClassesFoldIsotopesBackIntoCarbonAndSulfur) {
    const std::vector<ProcessedPeak> rows = CopytoProcessed2(petro_fixture::Arrays());
    EXPECT_EQ(DeisotopeGroupName2(",N1 13C1 ", rows, kDefaultSymbols), "N1 ");
    // The 34S1 sulfur counts with S1, giving S2.
    EXPECT_EQ(DeisotopeGroupName2(",S1 34S1 ", rows, kDefaultSymbols), "S2 ");
    EXPECT_TRUE(IsIsotopeClass(",S1 34S1 ", kDefaultSymbols));
    EXPECT_FALSE(IsIsotopeClass(",S2 ", kDefaultSymbols));
    // The configured symbol decides: with "S34" as the 34S symbol the default text is no isotope.
    EXPECT_FALSE(IsIsotopeClass(",S1 34S1 ", UserSymbols{"13C", "S34", "", "", "", ""}));

    // The parent of a hydrocarbon isotope class; the isotope row is the array's first row.
    KendrickArrays only;
    only.even = {petro_fixture::Peak(0, 300, 5, ",HC13C1 ", 4, {21, 30, 0, 0, 0, 0, 1})};
    EXPECT_EQ(DeisotopeGroupName2(",HC13C1 ", CopytoProcessed2(only), kDefaultSymbols), "HC");
}

TEST(ProcessedModel, SharesOfSeriesClassAndFamily) {
    const std::vector<ProcessedPeak> rows = ProcessPetrolData2(petro_fixture::Arrays(), kDefaultSymbols);
    // Family: parent and isotope class share one value; each keeps its own class share.
    EXPECT_DOUBLE_EQ(Row(rows, 300.1).group_iso_sum, 206 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 301.1).group_iso_sum, 206 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 300.1).group_sum, 180 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 311.0).group_sum, 26 / kTotal);
    // 30 from the 34S class plus 60 from ,S2.
    EXPECT_DOUBLE_EQ(Row(rows, 400.0).group_iso_sum, 90 / kTotal) << "the 34S class folds into S2";
    EXPECT_DOUBLE_EQ(Row(rows, 430.0).group_iso_sum, 90 / kTotal);
    // Rows without a formula, and the unlisted "No Hit", show their own share.
    EXPECT_DOUBLE_EQ(Row(rows, 305.0).group_sum, 10 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 305.0).group_iso_sum, 10 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 420.0).group_iso_sum, 5 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 410.0).group_sum, 5 / kTotal) << "the empty class is summed like a class";
    // Series runs: the share on the first row only; the last odd run (series 2) and the first
    // even run (series 2) stay apart.
    EXPECT_DOUBLE_EQ(Row(rows, 300.1).dbe_sum, 150 / kTotal);
    // Within a series run only the first row carries the share; the 150 above is 100 + 50.
    EXPECT_EQ(Row(rows, 314.1).dbe_sum, 0);
    // 10 alone, not 10 + 40.
    EXPECT_DOUBLE_EQ(Row(rows, 305.0).dbe_sum, 10 / kTotal);
    EXPECT_DOUBLE_EQ(Row(rows, 302.2).dbe_sum, 40 / kTotal);
}

TEST(ProcessedModel, FamiliesByAbundanceThenClassThenDbeAndMz) {
    const std::vector<ProcessedPeak> rows = ProcessPetrolData2(petro_fixture::Arrays(), kDefaultSymbols);
    std::vector<double> order;
    for (const ProcessedPeak& r : rows)
        order.push_back(r.mz);
    // ,N1 (206) comes first, its parent rows by DBE then m/z and then its 13C1 rows; ,S2 (90) puts
    // the parent before the 34S class; then come ,HC, ",", the empty class and No Hit.
    EXPECT_EQ(order, (std::vector<double>{300.1, 314.1, 310.0, 301.1, 311.0, 430.0, 400.0, 302.2, 305.0,
                                          410.0, 420.0}));
}

TEST(ProcessedModel, EvenArrayAloneAndNoAbundanceAtAll) {
    KendrickArrays even = petro_fixture::Arrays();
    even.odd.clear();
    const std::vector<ProcessedPeak> rows = ProcessPetrolData2(even, kDefaultSymbols);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front().class_text, ",S2 ");
    // Without the odd array the total is 40 + 30 + 5 + 5 + 60 = 140, and ,S2 with its 34S class
    // holds 90.
    EXPECT_DOUBLE_EQ(rows.front().group_iso_sum, 90.0 / 140.0);

    KendrickArrays silent;
    silent.odd = {petro_fixture::Peak(0, 300, 0, ",HC", 4, {21, 30})};
    const std::vector<ProcessedPeak> zero = ProcessPetrolData2(silent, kDefaultSymbols);
    EXPECT_EQ(zero[0].group_sum, 0) << "no abundance: shares are 0, not NaN";
    EXPECT_EQ(zero[0].dbe_sum, 0);
}

} // namespace
