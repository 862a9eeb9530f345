// The point rules and window maxima the cluster tools read the data with, against the plain
// definitions they stand for.
#include "analysis/tools/thrash/cluster_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(ClusterModel, PointRulesMatchFloorTruncAndHalfUp) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (const double x : {0.0,
                           -0.0,
                           0.5,
                           0.49999999999999994,
                           1.5,
                           2.0,
                           -0.5,
                           -1.5,
                           -2.0,
                           -2.25,
                           7.999999,
                           -7.000001,
                           123456.5,
                           -123456.5,
                           4503599627370495.5,
                           -4503599627370495.5,
                           4611686018427387904.0,
                           -4611686018427387904.0,
                           1e300,
                           -1e300,
                           inf,
                           -inf,
                           nan}) {
        const double f = std::floor(x);
        EXPECT_EQ(PointFloor(x), SaturatedPoint(f)) << x;
        EXPECT_EQ(PointTrunc(x), SaturatedPoint(std::trunc(x))) << x;
        EXPECT_EQ(RoundHalfUp(x), SaturatedPoint(x - f >= 0.5 ? f + 1 : f)) << x;
    }
    for (const double x : {nan, -1.0, -0.0, 0.0, 1e-300, 5.0})
        EXPECT_EQ(callaw::NonNegative(x), std::fmax(0.0, x)) << x;
}

// The largest value over a run of points: the first value unless a later one exceeds it, so a
// NaN first stays, later NaNs are passed over, and of +0 and -0 the first one stands.
TEST(ClusterModel, WindowMaximumKeepsTheFirstOfEqualValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SpectrumRecord r;
    r.point_count = 6;
    struct Case {
        std::vector<float> data;
        long long first, last;
        float expected;
        bool negativeZero;
    };
    for (const Case& c :
         {Case{{1, 3, 2, 3, nan, 0}, 0, 5, 3, false}, Case{{nan, 3, 2, 3, 1, 0}, 0, 5, nan, false},
          Case{{-0.0f, 0, -1, -2, 0, 0}, 0, 3, 0, true}, Case{{5, 0, -0.0f, -1, 2, 0}, 1, 3, 0, false},
          Case{{1, 2, 3, 4, 5, 6}, -4, 9, 6, false}, Case{{1, 2, 3, 4, 5, 6}, 4, 3, 0, false}}) {
        const ClusterSignal sig(r, c.data.data(), 6);
        const float m = sig.maxOver(c.first, c.last);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(m));
        } else {
            EXPECT_EQ(m, c.expected) << c.first << ".." << c.last;
            EXPECT_EQ(std::signbit(m), c.negativeZero) << c.first << ".." << c.last;
        }
    }
}

} // namespace
