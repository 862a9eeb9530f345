/*
 * Checks that RoundedLabelMz and RoundedLabelAbundance each follow their decimals setting. The
 * cases include six decimals, a negative value and 1e300, which both functions are expected to
 * give as 2147483647. It also checks that PeakLabelText prints both values with six decimals.
 */
#include "analysis/workbench/peaks/peak_label.h"

#include <gtest/gtest.h>

TEST(PeakLabel, RoundingFollowsTheDecimalSettings) {
    const struct {
        double value;
        int decimals;
        double mz, abundance;
    } cases[] = {
        {301.141236, 5, 301.14124, 301.0},      {301.141236, 1, 301.1, 301.1},
        {301.141236, 2, 301.14, 301.14},        {301.141236, 0, 301.0, 301.0},
        {301.141236, 6, 301.0, 301.0},          {-2.75, 3, -2.75, -2.0},
        {1e300, 0, 2147483647.0, 2147483647.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundedLabelMz(c.value, c.decimals), c.mz) << c.value << " " << c.decimals;
        EXPECT_DOUBLE_EQ(RoundedLabelAbundance(c.value, c.decimals), c.abundance)
            << c.value << " " << c.decimals;
    }
    EXPECT_EQ(PeakLabelText(301.14124, 45.5), "301.141240, 45.500000");
}
