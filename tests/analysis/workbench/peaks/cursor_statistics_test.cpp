/*
 * Tests StatisticsBetweenCursors, which orders two cursor positions, limits them to the data's
 * points and returns the mean and sample deviation there. It returns nothing when both cursors lie
 * off the same end.
 */
#include "analysis/workbench/peaks/cursor_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CursorStatistics, MeanAndSampleDeviationBetweenOrderedClampedCursors) {
    SpectrumRecord r;
    r.point_count = 10;
    r.data = {9, 1, 2, 3, 4, 5, 9, 9, 9, 9};
    // 1.2 and 5.7 cover points 1..5 with values 1..5. The mean is 3 and the squared deviations sum
    // to 10, which over n-1 = 4 gives a variance of 2.5.
    auto s = StatisticsBetweenCursors(r, XUNIT_POINT, 5.7, 1.2); // points 1 .. 5
    ASSERT_TRUE(s);
    EXPECT_EQ(s->first, 1);
    EXPECT_EQ(s->last, 5);
    EXPECT_DOUBLE_EQ(s->mean, 3);
    EXPECT_DOUBLE_EQ(s->sigma, std::sqrt(2.5));
    s = StatisticsBetweenCursors(r, XUNIT_POINT, -4, 30); // clamped to the data
    ASSERT_TRUE(s);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, 9);
    // A single point has no spread and gives a deviation of 0, not a division by zero.
    s = StatisticsBetweenCursors(r, XUNIT_POINT, 3, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sigma, 0);
    EXPECT_FALSE(StatisticsBetweenCursors(r, XUNIT_POINT, 12, 40));
    EXPECT_FALSE(StatisticsBetweenCursors(r, XUNIT_POINT, -9, -2));
}
