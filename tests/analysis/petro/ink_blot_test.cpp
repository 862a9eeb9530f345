/*
 * Checks the Ink Blot helpers: choosing the rows of the table's first class or of a named class,
 * summing abundance into a grid of carbon number by floored DBE, counting rows that fall outside
 * it, and the colour scale built from the largest cell.
 */
#include "analysis/petro/ink_blot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<InkBlotRow> BlotRows() {
    // Fields run abundance, DBE, class, carbon; ,N1 has two runs split by ,HC rows, and one ,HC
    // row has carbon 0.
    return {{10, 6.0, ",N1 ", 20}, {30, 6.5, ",N1 ", 21}, {5, 7.0, ",N1 ", 21},
            {8, 4.0, ",HC", 22},   {2, 0.0, ",HC", 0},    {4, 5.0, ",N1 ", 30}};
}

TEST(InkBlot, RowSelections) {
    const std::vector<InkBlotRow> rows = BlotRows();
    EXPECT_EQ(FirstClassRows(rows).size(), 3u);
    const auto hc = ClassRows(rows, ",HC");
    ASSERT_TRUE(hc);
    EXPECT_EQ(hc->size(), 2u) << "a class whose rows end the table";
    const auto n1 = ClassRows(rows, ",N1 ");
    EXPECT_EQ(n1->size(), 3u) << "the first run only";
    EXPECT_FALSE(ClassRows(rows, ",O1 "));
    EXPECT_TRUE(FirstClassRows({}).empty());
}

TEST(InkBlot, GridSumsAbundanceOverCarbonAndDbe) {
    const std::vector<InkBlotRow> rows = BlotRows();
    const InkBlotMap map = BuildInkBlotMap(rows, 100);
    EXPECT_EQ(map.maxCarbon, 30);
    EXPECT_EQ(map.maxDbe, 7);
    // The grid has (maxCarbon + 1) × (maxDbe + 1) cells, here 31 × 8.
    ASSERT_EQ(map.grid.size(), 31u * 8u);
    EXPECT_DOUBLE_EQ(map.at(20, 6), 10);
    EXPECT_DOUBLE_EQ(map.at(21, 6), 30) << "DBE rounded down";
    EXPECT_DOUBLE_EQ(map.at(21, 7), 5);
    EXPECT_EQ(map.at(0, 0), 0) << "rows without carbon never reach the map";
    EXPECT_DOUBLE_EQ(map.largest, 30);
    EXPECT_EQ(map.outside, 0);

    // Two rows in one cell: the scale follows the summed cell.
    const std::vector<InkBlotRow> same = {{3, 2, ",HC", 10}, {4, 2.5, ",HC", 10}};
    // DBE 2 and 2.5 both floor to cell (10, 2), so the cell holds 3 + 4 = 7.
    EXPECT_DOUBLE_EQ(BuildInkBlotMap(same, 100).largest, 7);
}

TEST(InkBlot, RowsOutsideTheGridAreSkippedAndCounted) {
    const std::vector<InkBlotRow> rows = {{1, 3, ",HC", 10}, {1, 40, ",HC", 11}, {1, -2, ",HC", 12}};
    const InkBlotMap map = BuildInkBlotMap(rows, 20);
    // With a limit of 20, the rows at DBE 40 and -2 are dropped and both are counted in outside.
    EXPECT_EQ(map.maxDbe, 3) << "DBE above the limit does not widen the grid";
    EXPECT_EQ(map.outside, 2);
    EXPECT_DOUBLE_EQ(map.at(10, 3), 1);
}

TEST(InkBlot, ColourMapScaledToTheLargestValue) {
    const auto map = DefineColormap(14);
    EXPECT_EQ(map[0].value, 0);
    EXPECT_EQ(map[0].color, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(map[13].value, 13);
    EXPECT_EQ(map[13].color, 0xFF0000);
    EXPECT_EQ(map[4].color, 0x000080);
    EXPECT_LT(map[13].value, 14) << "the largest cell lies above the last entry: maroon";
}

} // namespace
