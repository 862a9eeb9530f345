/*
 * Checks num::median, num::sortValues, num::linearFit and num::polyFit on small hand-made sets
 * whose answers are known exactly. It also covers the empty, degenerate and too-short inputs,
 * which must be refused or give zero.
 */
#include "platform/numeric/fits.h"
#include "platform/numeric/statistics.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Statistics, MedianAndSort) {
    std::vector<double> odd{5, 1, 9, 3, 7}, even{4, 1, 3, 2};
    EXPECT_EQ(num::median(odd.data(), odd.size()), 5);
    // With an even count, the sorted values {1,2,3,4} give the mean of the two middle values,
    // (2+3)/2 = 2.5.
    EXPECT_EQ(num::median(even.data(), even.size()), 2.5);
    EXPECT_EQ(even, (std::vector<double>{4, 1, 3, 2})); // input kept
    // A count of zero gives 0.
    EXPECT_EQ(num::median(odd.data(), 0), 0);
    num::sortValues(even.data(), even.size());
    EXPECT_EQ(even, (std::vector<double>{1, 2, 3, 4}));
    // Passing true as the third argument sorts in descending order.
    num::sortValues(even.data(), even.size(), true);
    EXPECT_EQ(even, (std::vector<double>{4, 3, 2, 1}));
}

TEST(Fits, LinearFitRecoversLineAndRefusesDegenerateInput) {
    // The points lie exactly on y = 10 + 5e5·x, for example 5e5·1e-6 + 10 = 10.5, so the slope and
    // intercept are known.
    const std::vector<double> x{1e-6, 2e-6, 3e-6, 4e-6}, y{10.5, 11.0, 11.5, 12.0}; // 1/f style abscissa
    const auto fit = num::linearFit(x.data(), y.data(), x.size());
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.slope, 5e5, 1e-6);
    EXPECT_NEAR(fit.intercept, 10.0, 1e-9);
    EXPECT_NEAR(fit.mse, 0, 1e-18);
    const std::vector<double> same{2, 2, 2};
    // When every x is equal there is no spread to fit a slope against, so ok is false; a single
    // point below fails the same way.
    EXPECT_FALSE(num::linearFit(same.data(), y.data(), 3).ok);
    EXPECT_FALSE(num::linearFit(x.data(), y.data(), 1).ok);
}

TEST(Fits, ThreePointParabolaIsInterpolating) {
    const std::vector<double> x{-1, 0, 1}, y{3, 5, 1}; // y = 5 - x - 3x^2
    const auto fit = num::polyFit(x.data(), y.data(), 3, 2);
    ASSERT_TRUE(fit.ok);
    ASSERT_EQ(fit.coef.size(), 3u);
    EXPECT_NEAR(fit.coef[0], 5, 1e-12);
    EXPECT_NEAR(fit.coef[1], -1, 1e-12);
    EXPECT_NEAR(fit.coef[2], -3, 1e-12);

    const std::vector<double> xs{0, 1, 2, 3, 4}, ys{1, 2.9, 5.2, 6.8, 9.1};
    // A degree-1 polynomial fit must agree with the dedicated linear fit, with coef[1] playing the
    // role of the slope.
    const auto line = num::polyFit(xs.data(), ys.data(), 5, 1);
    const auto lin = num::linearFit(xs.data(), ys.data(), 5);
    ASSERT_TRUE(line.ok && lin.ok);
    EXPECT_NEAR(line.coef[1], lin.slope, 1e-12);
    EXPECT_NEAR(line.mse, lin.mse, 1e-12);

    EXPECT_FALSE(num::polyFit(x.data(), y.data(), 2, 2).ok); // too few points
    const std::vector<double> flat{1, 1, 1};
    EXPECT_FALSE(num::polyFit(flat.data(), y.data(), 3, 2).ok); // singular
}

} // namespace
