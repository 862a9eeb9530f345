/*
 * Tests the H/D helper functions. HdHelperRows formats peak rows for the list, HdCentreOfMass
 * averages peak m/z, and RemovePeakForListRow deletes the peak behind a list row. GetHDXfromFile
 * reads a peak table text, keeps the peaks inside an m/z range and sums ladders per charge, from
 * the highest charge down.
 */
#include "analysis/workbench/peaks/hd_helper_list.h"
#include "analysis/workbench/peaks/hdx_ladder.h"

#include <gtest/gtest.h>

#include <sstream>

// Each field follows an escape that sets its column, such as \033p100c for the m/z column. The row
// number counts from 1. The 180 column holds the step from the previous peak: 0.0000 for the first
// row, then 501.0063 - 500.0000 = 1.0063.
TEST(HdHelperList, RowsShowTheStepToThePreviousPeak) {
    const std::vector<HdPeakRow> peaks{
        {500.0, 200000, 50, 0.005}, {501.0063, 199600, 100, 0}, {502.0126, 199200, 0, 0.01}};
    const std::vector<std::string> rows = HdHelperRows(peaks, 200, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "\033p20c1\033p100c500.0000\033p180c0.0000\033p300c200000.00\033p410c25.0000"
                       "\033p510c100.0000\033p610c100000");
    EXPECT_EQ(rows[1], "\033p20c2\033p100c501.0063\033p180c1.0063\033p300c199600.00\033p410c50.0000"
                       "\033p510c200.0000\033p610c0");
    EXPECT_EQ(rows[2].substr(0, 32), "\033p20c3\033p100c502.0126\033p180c1.0063");
    // With a second argument of 0, the value at column 410 drops to 0.0000.
    EXPECT_NE(HdHelperRows(peaks, 0, 1)[0].find("\033p410c0.0000"), std::string::npos);
}

TEST(HdHelperList, CentreOfMass) {
    // The third field weights each m/z. Equal weights 10 and 10 give 501. Weights 30 and 10 give
    // (15000 + 5040) / 40 = 501. A zero total weight or an empty list gives 0.
    EXPECT_DOUBLE_EQ(HdCentreOfMass({{500, 0, 10, 0}, {502, 0, 10, 0}}, 100), 501);
    EXPECT_DOUBLE_EQ(HdCentreOfMass({{500, 0, 30, 0}, {504, 0, 10, 0}}, 100), 501);
    EXPECT_EQ(HdCentreOfMass({{500, 0, 0, 0}}, 100), 0);
    EXPECT_EQ(HdCentreOfMass({}, 100), 0);
}

// Search lists run from the last entry to the first: row i is entry count - 1 - i, taken
// before the count goes down; deleting the same row index twice removes two neighbours.
TEST(HdHelperList, RemovingRowsTakesTheirOwnEntries) {
    SpectrumRecord r;
    for (double h : {1.0, 2.0, 3.0, 4.0}) {
        PeakEntry p;
        p.height = h;
        r.peaks.push_back(p);
    }
    r.peak_count = 4;
    ASSERT_TRUE(RemovePeakForListRow(r, 1, true)); // entry 2 (height 3)
    ASSERT_TRUE(RemovePeakForListRow(r, 1, true)); // now entry 1 (height 2)
    ASSERT_EQ(r.peak_count, 2);
    EXPECT_EQ(r.peaks[0].height, 1.0);
    EXPECT_EQ(r.peaks[1].height, 4.0);
    ASSERT_TRUE(RemovePeakForListRow(r, 0, false)); // entry order: entry 0
    EXPECT_EQ(r.peaks[0].height, 4.0);
    // One entry is left, so row 1 lies out of range and removes nothing. Neither does row -1.
    EXPECT_FALSE(RemovePeakForListRow(r, 1, true));
    EXPECT_FALSE(RemovePeakForListRow(r, -1, true));
    EXPECT_EQ(r.peak_count, 1);
}

namespace {

// A peak list: a charge-2 ladder at 600.0 + k × 0.50309, a charge-1 ladder at 800 + k × 1.00617,
// one stray peak, and one peak above the range.
const char* kLadderList = "There were 9 Peaks found from m/z=   500.00    to m/z=  1000.00.\n"
                          "POSITIVE ION MODE\n"
                          "Noise threshold: 5.000000        Peak threshold: 20.000000\n"
                          "\n"
                          "Center of Mass for the Assigned Window is   700.0000\n"
                          "\n"
                          "  Peak Location    Peak Height      Scaled Abundance\n"
                          "\n"
                          "   550.0000        99.0000\n"
                          "   600.0000        10.0000\n"
                          "   600.5031        20.0000\n"
                          "   601.0062        30.0000\n"
                          "   700.1234         5.0000\n"
                          "   800.0000        40.0000\n"
                          "   801.0062        60.0000\n"
                          "   850.0000         7.0000\n"
                          "  1200.0000         1.0000\n";

} // namespace

TEST(HdxLadder, ChargesFromHighestDown) {
    std::istringstream in(kLadderList);
    std::vector<HdxChargeResult> results;
    // Seven listed peaks lie in 580..900, so it returns 7. The charge-2 ladder 600.0, 600.5031,
    // 601.0062 sums heights to 60 and keeps the height-weighted m/z sum unnormalised. The charge-1
    // ladder sums 40 + 60 = 100.
    EXPECT_EQ(GetHDXfromFile(in, 1, 2, results, 580, 900, 1.0), 7);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].charge, 2);
    EXPECT_DOUBLE_EQ(results[0].abundance, 60);
    EXPECT_DOUBLE_EQ(results[0].weightedMz, 10 * 600.0 + 20 * 600.5031 + 30 * 601.0062);
    EXPECT_EQ(results[1].charge, 1);
    EXPECT_DOUBLE_EQ(results[1].abundance, 100);
}

TEST(HdxLadder, TooFewPeaksStoreOnlyTheCharge) {
    std::istringstream in(kLadderList);
    std::vector<HdxChargeResult> results;
    // Only the 850.0000 peak lies in 849..851. That is too few for a ladder, so each charge from 3
    // down to 1 gets a row with zero abundance.
    EXPECT_EQ(GetHDXfromFile(in, 1, 3, results, 849, 851, 1.0), 1);
    ASSERT_EQ(results.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(results[k].charge, 3 - k);
        EXPECT_EQ(results[k].abundance, 0);
    }
    std::istringstream again(kLadderList);
    // A second argument of 0 returns -1 and leaves the results empty, even after the earlier call
    // filled them.
    EXPECT_EQ(GetHDXfromFile(again, 0, 2, results, 0, 1e9, 1.0), -1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(List_Len({{1, 1, false}, {2, 1, true}, {3, 1, false}}), 1);
}
