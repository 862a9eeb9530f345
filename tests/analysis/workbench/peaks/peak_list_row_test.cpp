/*
 * Checks that PeakListRow puts each of the seven values after its escape-coded column position,
 * and that only the m/z column follows the decimals argument. A false third argument drops the
 * last column.
 */
#include "analysis/workbench/peaks/peak_list_row.h"

#include <gtest/gtest.h>

TEST(PeakListRow, SevenEscapedColumnsWithTheirDecimals) {
    PeakListColumns c{3, 301.14123, 157890.126, 45.5, 1234.56789, 150000.6, 12.345678};
    EXPECT_EQ(PeakListRow(c, 4), "\033p30c3\033p100c301.1412\033p200c157890.13\033p300c45.5000"
                                 "\033p410c1234.5679\033p520c150001\033p600c12.3457");
    EXPECT_EQ(PeakListRow(c, 2, false), "\033p30c3\033p100c301.14\033p200c157890.13\033p300c45.5000"
                                        "\033p410c1234.5679\033p520c150001");
}
