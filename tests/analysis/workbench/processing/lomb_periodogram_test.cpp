/*
 * Checks the Lomb periodogram parts: avevar's mean and n - 1 variance, and period against a direct
 * evaluation of the definition at chosen frequencies. It also checks the sample collection that
 * treats zero samples as gaps, and the storing of a periodogram back into a record. directLomb
 * recomputes every sum with sines and cosines, giving an independent reference for period.
 */
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/processing/lomb_periodogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The periodogram at one frequency straight from its definition (no recurrences).
double directLomb(const std::vector<double>& x, const std::vector<double>& y, double f) {
    double ave = 0, var = 0;
    avevar(y.data(), static_cast<int>(y.size()), ave, var);
    const double w = 2 * std::numbers::pi * f;
    // Times are measured from the midpoint of the first and last x.
    const double xave = 0.5 * (x.front() + x.back());
    double s2 = 0, c2 = 0;
    for (double xi : x) {
        s2 += std::sin(2 * w * (xi - xave));
        c2 += std::cos(2 * w * (xi - xave));
    }
    // tau shifts the time origin so the sine and cosine terms separate; it comes from the
    // doubled-angle sums.
    const double tau = std::atan2(s2, c2) / (2 * w);
    double cy = 0, cc = 0, sy = 0, ss = 0;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double c = std::cos(w * (x[j] - xave - tau)), s = std::sin(w * (x[j] - xave - tau));
        cy += (y[j] - ave) * c;
        cc += c * c;
        sy += (y[j] - ave) * s;
        ss += s * s;
    }
    // Half the sum of the two projected powers, divided by the sample variance.
    return 0.5 * (cy * cy / cc + sy * sy / ss) / var;
}

} // namespace

TEST(Lomb, AvevarGivesTheMeanAndTheCorrectedVariance) {
    const double v[] = {1, 2, 3, 4};
    double ave = 0, var = 0;
    avevar(v, 4, ave, var);
    EXPECT_DOUBLE_EQ(ave, 2.5);
    // Squared deviations 2.25 + 0.25 + 0.25 + 2.25 = 5, divided by n - 1 = 3.
    EXPECT_DOUBLE_EQ(var, 5.0 / 3);
}

TEST(Lomb, PeriodogramMatchesTheDefinitionAndFindsTheSignalFrequency) {
    std::vector<double> x, y;
    // Leaving out every i with i % 3 == 1 keeps 133 samples, from 0 to 198.
    for (int i = 0; i < 200; ++i)
        if (i % 3 != 1) { // uneven sampling
            x.push_back(i);
            y.push_back(std::sin(2 * std::numbers::pi * 0.1 * i) + 0.3 * std::cos(0.37 * i * i));
        }
    const int n = static_cast<int>(x.size());
    std::vector<double> px(2000), py(2000);
    int nout = 0, jmax = -1;
    double prob = 0;
    // period returns 0 on success. The later call with room for only 10 outputs, under the 266
    // needed, is expected to return -1.
    ASSERT_EQ(period(x.data(), y.data(), n, 4.0, 1.0, px.data(), py.data(), 2000, nout, jmax, prob), 0);
    // nout = 0.5 · 4 · 1 · 133 = 266, and the first frequency is 1 / (198 · 4) = 1/792.
    EXPECT_EQ(nout, static_cast<int>(0.5 * 4 * 1 * n));
    const double step = 1.0 / ((x.back() - x.front()) * 4);
    EXPECT_DOUBLE_EQ(px[0], step);
    // The sums start afresh for every frequency: each value equals the direct formula.
    for (int i : {0, 17, 79, nout - 1})
        EXPECT_NEAR(py[i], directLomb(x, y, px[i]), 1e-6 * (1 + py[i])) << i;
    // The sine at 0.1 must give the strongest value, within one frequency step, and with a
    // false-alarm probability under 1e-6.
    EXPECT_NEAR(px[jmax], 0.1, step);
    EXPECT_LT(prob, 1e-6);
    // An output array too small is refused.
    EXPECT_EQ(period(x.data(), y.data(), n, 4.0, 1.0, px.data(), py.data(), 10, nout, jmax, prob), -1);
}

TEST(Lomb, ConstantSamplesGiveNoPower) {
    const std::vector<double> x = {0, 2, 5, 9}, y = {3, 3, 3, 3};
    // py starts at -1, so each zero shows a value was written; 0.5 · 8 · 1 · 4 = 16 frequencies
    // fill the arrays exactly.
    std::vector<double> px(16), py(16, -1);
    int nout = 0, jmax = 0;
    double prob = 0;
    ASSERT_EQ(period(x.data(), y.data(), 4, 8.0, 1.0, px.data(), py.data(), 16, nout, jmax, prob), 0);
    for (int i = 0; i < nout; ++i)
        EXPECT_EQ(py[i], 0);
}

TEST(Lomb, GapsDefineTheMeasurementsAndEmptyResultsAreRefused) {
    SpectrumRecord r;
    r.point_count = 1000;
    r.data.assign(1000, 0.0f);
    // Odd points hold 1 + i % 7 and even points stay zero, so sample 1 is point 3 with value 1 + 3
    // = 4.
    for (int i = 1; i < 1000; i += 2)
        r.data[i] = 1.0f + (i % 7);
    UnevenSamples u;
    std::string reason;
    ASSERT_TRUE(CollectUnevenSamples(r, u, reason));
    EXPECT_EQ(u.x.size(), 500u); // last non-zero index 999
    EXPECT_EQ(u.meanStep, 1);
    EXPECT_EQ(u.nout, 2000);
    EXPECT_EQ(u.x[1], 3);
    EXPECT_EQ(u.y[1], 4);

    SpectrumRecord full = r;
    full.data.assign(1000, 2.0f); // no zero samples: a = 0
    EXPECT_FALSE(CollectUnevenSamples(full, u, reason));
    EXPECT_FALSE(reason.empty());
    SpectrumRecord empty = r;
    empty.data.assign(1000, 0.0f);
    EXPECT_FALSE(CollectUnevenSamples(empty, u, reason));
}

TEST(Lomb, StoredPeriodogramRunsFromTheHighestFrequencyWithMzValues) {
    SpectrumRecord r;
    r.point_count = 8;
    r.data.assign(8, 1.0f);
    // Four values go into a record of eight points: the count shrinks to four, the values are
    // stored last first, and the m/z axis is rebuilt.
    StorePeriodogram(r, {1, 2, 3, 4});
    EXPECT_EQ(r.point_count, 4);
    EXPECT_EQ(r.data, (std::vector<float>{4, 3, 2, 1}));
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY_MZ);
    ASSERT_EQ(r.x_data.size(), 4u);
    EXPECT_DOUBLE_EQ(r.x_data[2], SPt_tomass(2, r)); // converted with the new point count
}
