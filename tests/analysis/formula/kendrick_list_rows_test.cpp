#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KendrickPeak Peak(double mz, double rel, int series, int index) {
    KendrickPeak p;
    p.mz = mz;
    p.rel_abundance = rel;
    p.series = series;
    p.peak_index = index;
    return p;
}

// Odd: series 0 (3 rows, sum 30), series 1 (1 row, 50). Even: series 0 (2 rows, 35), series 1
// (4 rows, 20).
std::vector<std::string> Labels() {
    KendrickArrays a;
    a.odd = {Peak(300, 10, 0, 0), Peak(314, 10, 0, 1), Peak(328, 10, 0, 2), Peak(331, 50, 1, 3)};
    a.even = {Peak(301, 20, 0, 4), Peak(315, 15, 0, 5), Peak(302, 5, 1, 6),
              Peak(316, 5, 1, 7),  Peak(330, 5, 1, 8),  Peak(344, 5, 1, 9)};
    std::vector<std::string> labels;
    for (const KendrickListRow& row : KendrickListRows(a, 4))
        labels.push_back(row.label);
    return labels;
}

} // namespace

TEST(KendrickListRows, ColumnsAndEntries) {
    const std::vector<std::string> labels = Labels();
    // rows: 0-2 odd s0, 3 blank, 4 odd s1, 5 asterisks, 6 blank, 7-8 even s0, 9 blank, 10-13 even s1
    ASSERT_EQ(labels.size(), 14u);
    EXPECT_TRUE(IsKendrickSeparatorRow(labels[3]));
    EXPECT_TRUE(IsKendrickSeparatorRow(labels[5]));
    EXPECT_EQ(KendrickRowInt(labels[4], kKendrickRowSeries), 1);
    EXPECT_DOUBLE_EQ(*KendrickRowDouble(labels[4], kKendrickRowAbundance), 50.0);
    const auto entry = KendrickEntryOfRow(labels[8]);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->odd);
    EXPECT_EQ(entry->index, 1);
    EXPECT_FALSE(KendrickEntryOfRow(labels[5]));
    EXPECT_FALSE(KendrickRowInt("no columns", kKendrickRowNumber));
}

TEST(KendrickListRows, SeriesSelectionStopsAtSeparators) {
    const std::vector<std::string> labels = Labels();
    EXPECT_EQ(KendrickSeriesRows(labels, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(KendrickSeriesRows(labels, 4), (std::vector<int>{4})); // asterisk row below
    EXPECT_EQ(KendrickSeriesRows(labels, 7), (std::vector<int>{7, 8}));
    EXPECT_TRUE(KendrickSeriesRows(labels, 3).empty());
    EXPECT_TRUE(KendrickSeriesRows(labels, 99).empty());
    // The formula column of a series with several hits starts with "*": still an entry row.
    std::vector<std::string> withFormula = labels;
    withFormula[0] += std::string(kKendrickFormulaEscape) + "*,C,20,H,30,";
    EXPECT_EQ(KendrickSeriesRows(withFormula, 2), (std::vector<int>{0, 1, 2}));
}

TEST(KendrickListRows, MostAbundantRunByMembersAndSum) {
    const std::vector<std::string> labels = Labels();
    struct Case {
        int minMembers;
        std::optional<double> below;
        int row;
        double sum;
    };
    const Case cases[] = {
        {1, std::nullopt, 4, 50},  // the single row of 50
        {2, std::nullopt, 7, 35},  // even series 0
        {2, 35.0, 0, 30},          // next below 35
        {2, 30.0, 10, 20},         // then the four-row series
        {4, std::nullopt, 10, 20}, // only runs of four or more count
        {5, std::nullopt, 0, 0},   // none qualifies: row 0, sum 0
    };
    for (const Case& c : cases) {
        const KendrickRunChoice choice = FindAbundantKendrickRun(labels, c.minMembers, c.below);
        EXPECT_EQ(choice.startRow, c.row) << c.minMembers;
        EXPECT_DOUBLE_EQ(choice.sum, c.sum) << c.minMembers;
    }
}

TEST(KendrickListRows, OddAndEvenRunsNeverJoin) {
    // Odd series 3 ends the odd part, even series 3 starts the even part: two runs of one row.
    KendrickArrays a;
    a.odd = {Peak(300, 10, 3, 0)};
    a.even = {Peak(301, 10, 3, 1)};
    std::vector<std::string> labels;
    for (const KendrickListRow& row : KendrickListRows(a, 4))
        labels.push_back(row.label);
    EXPECT_EQ(FindAbundantKendrickRun(labels, 2, std::nullopt).sum, 0.0);
}

TEST(KendrickListRows, SearchIsCaseInsensitiveAndStartsAfterTheLastHit) {
    const std::vector<std::string> labels = {"", "abc N1O2", "*****", "xyz n1o2"};
    EXPECT_EQ(SearchKendrickRows(labels, -1, "N1o2"), 1);
    EXPECT_EQ(SearchKendrickRows(labels, 1, "N1o2"), 3);
    EXPECT_EQ(SearchKendrickRows(labels, 3, "N1o2"), -1);
    EXPECT_EQ(WithoutKendrickFormula(std::string("row") + kKendrickFormulaEscape + "C,1"), "row");
}
