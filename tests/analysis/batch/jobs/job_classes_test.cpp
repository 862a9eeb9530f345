/*
 * Checks the helpers that pick the most abundant Kendrick series and match single-calculator
 * candidates against a mask of allowed classes. Rows and candidates are built from marker-led
 * fields, so each case sets only the index, abundance, series or class it varies.
 */
#include "analysis/batch/jobs/job_classes.h"

#include <gtest/gtest.h>

namespace {

// A Kendrick list row with its index, abundance and series columns.
std::string row(int index, double abundance, int series) {
    // std::to_string on a double prints six decimals, so an abundance of 5 becomes "5.000000".
    return "\033p18c" + std::to_string(index) + "\033p80c300.0\033p145c" + std::to_string(abundance) +
           "\033p325c0\033p465c" + std::to_string(series);
}

// A candidate row of the single calculator with its class.
std::string candidate(const std::string& cls, double mass = 300.0) {
    // The class text runs straight into the next field's escape, which is why expected class texts
    // end in "\033".
    return "\033p1l0.1000\033p80l" + cls + "\033p220lC20H30\033p500l" + std::to_string(mass) + " ";
}

TEST(MostAbundantSeries, TheEarlierSeriesWinsATie) {
    const std::vector<std::string> labels = {row(1, 5, 0), row(2, 5, 0), "", row(3, 4, 1), row(4, 6, 1)};
    // Series 0 totals 5+5 and series 1 totals 4+6; the tie at 10 gives 0, the position of series
    // 0's first row.
    EXPECT_EQ(MostAbundantSeriesRow(labels), 0);
}

TEST(MostAbundantSeries, ASeriesSplitByAnotherFormsTwoRuns) {
    // Series 1 fills positions 0-1 and again 3 after series 2 cuts in; each run is totalled apart,
    // so 8 wins rather than a merged 13.
    const std::vector<std::string> labels = {row(1, 4, 1), row(2, 4, 1), row(3, 1, 2), row(4, 5, 1),
                                             row(5, 6, 3), "*",          row(1, 2, 4)};
    EXPECT_EQ(MostAbundantSeriesRow(labels), 0); // 8 against 5, 6 and 2
    // Empty input, or only blank and "*" rows, gives -1.
    EXPECT_EQ(MostAbundantSeriesRow({}), -1);
    EXPECT_EQ(MostAbundantSeriesRow({"", "*"}), -1);
}

std::vector<bool> only(std::initializer_list<int> ks) {
    // A mask of kAllowedClassCount entries, false except the listed positions.
    std::vector<bool> a(kAllowedClassCount);
    for (int k : ks)
        a[static_cast<std::size_t>(k)] = true;
    return a;
}

constexpr int kO2 = 7, kN1O2 = 5, kHC = 0, kS1O1 = 3;

TEST(AllowedClasses, OnlyRowsOfAnAllowedClassCountAndTheLastOneIsChosen) {
    // With only O2 allowed, "N1 O2 " matches nothing, so the class text must match whole.
    EXPECT_EQ(MatchAllowedClasses({candidate("N1 O2 "), candidate("N1 O2 ")}, only({kO2})).count, 0);
    const ClassMatch m =
        MatchAllowedClasses({candidate("O2 "), candidate("S1 "), candidate("HC")}, only({kO2, kHC}));
    EXPECT_EQ(m.count, 2);
    // Position 2 is the HC candidate, the last of the two allowed matches.
    EXPECT_EQ(m.lastRow, 2);
    EXPECT_EQ(m.classText, "HC\033");
    // "S1 O1 " is not "S1 ", and "O2 " is not "O20 ".
    EXPECT_EQ(MatchAllowedClasses({candidate("S1 O1 ")}, only({1})).count, 0);
    EXPECT_EQ(MatchAllowedClasses({candidate("S1 O1 ")}, only({kS1O1})).count, 1);
    EXPECT_EQ(MatchAllowedClasses({candidate("N1 O2 ")}, only({kN1O2})).classText, "N1 O2 \033");
    EXPECT_EQ(AllowedClassPattern(22), "N4O4V1 \033");
}

TEST(AllowedClasses, TheChosenClassIsFoundAgainByItsText) {
    EXPECT_TRUE(HasCandidateOfClass({candidate("HC"), candidate("O2 ")}, "O2 \033"));
    EXPECT_FALSE(HasCandidateOfClass({candidate("O2 ")}, "HC\033"));
    EXPECT_FALSE(HasCandidateOfClass({candidate("O2 ")}, ""));
    EXPECT_EQ(CandidateClassText(candidate("S1 ")), "S1 \033");
}

} // namespace
