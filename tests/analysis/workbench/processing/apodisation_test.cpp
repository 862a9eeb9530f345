/*
 * Checks the Hann, Hamming and quarter-sine windows against hand-computed weights on short inputs,
 * and against their double-precision formulas on a long input. It then checks HalfApod's three
 * kinds, its start index and its refusal of an unknown kind. Long results are compared by
 * expectWithinOneUlp, which tolerates a rare one-step difference in float.
 */
#include "analysis/phase/half_apodisation.h"
#include "analysis/workbench/processing/apodisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace {
constexpr double pi = std::numbers::pi;

// Every value equals the expected one, or differs by one unit in the last place of float
// (the weights of long windows are stepped, not each taken from libm).
void expectWithinOneUlp(std::span<const float> got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i])
            continue;
        ++differing;
        // Moving got one float step toward want must land on want, so any gap is at most one unit
        // in the last place.
        ASSERT_EQ(std::nextafter(got[i], want[i]), want[i]) << "index " << i;
    }
    // At most one differing value per 100000 points, plus one, is allowed: for 262181 points that
    // is three.
    EXPECT_LE(differing, got.size() / 100000 + 1);
}
} // namespace

TEST(Apodisation, ShortWindowsByHand) {
    struct Case {
        const char* name;
        int n;
        std::vector<double> weights;
    } cases[] = {
        {"Hann", 5, {0, 0.5, 1, 0.5, 0}},
        {"Hamming", 5, {0.08, 0.54, 1, 0.54, 0.08}},
        // quarter = 2: sin(2 pi i / 8) on 0, 1 and sin(2 pi j / 8 - pi) on 6, 7
        {"quarter sine", 8, {0, std::sin(pi / 4), 1, 1, 1, 1, std::sin(pi / 2), std::sin(3 * pi / 4)}},
        {"quarter sine below 4 points", 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Inputs of 3 make each expected value three times its weight.
        std::vector<float> v(c.n, 3.0f), want(c.n);
        for (int i = 0; i < c.n; ++i)
            want[i] = static_cast<float>(3.0 * c.weights[i]);
        if (std::string(c.name) == "Hann")
            HannWin(v.data(), v.size());
        else if (std::string(c.name) == "Hamming")
            HammingWin(v.data(), v.size());
        else
            QuarterSineWin(v.data(), c.n);
        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR(v[i], want[i], 1e-6) << c.name << " " << i;
    }
}

TEST(Apodisation, LongWindowsMatchTheirFormulas) {
    // 262181 points is not a multiple of four, so the quarter q truncates to 65545.
    const std::size_t n = (1 << 18) + 37;
    std::vector<float> in(n);
    for (std::size_t i = 0; i < n; ++i)
        in[i] = static_cast<float>(std::sin(0.37 * i) * 1000);
    // wantQuarter starts as a copy of the input because the loop below sets only the two edge
    // quarters, leaving the middle at full weight.
    std::vector<float> hann = in, hamming = in, quarter = in, wantHann(n), wantHamming(n), wantQuarter = in;
    const std::size_t q = n / 4;
    for (std::size_t k = 0; k < n; ++k) {
        // Hann and Hamming divide by n - 1, while the quarter sine divides by n.
        const double c = std::cos(2 * pi * k / (n - 1));
        wantHann[k] = static_cast<float>(in[k] * (0.5 - 0.5 * c));
        wantHamming[k] = static_cast<float>(in[k] * (0.54 - 0.46 * c));
        if (k < q)
            wantQuarter[k] = static_cast<float>(in[k] * std::sin(2 * pi * k / n));
        else if (k >= n - q)
            wantQuarter[k] = static_cast<float>(in[k] * std::sin(2 * pi * k / n - pi));
    }
    HannWin(hann.data(), n);
    HammingWin(hamming.data(), n);
    QuarterSineWin(quarter.data(), static_cast<int>(n));
    expectWithinOneUlp(hann, wantHann);
    expectWithinOneUlp(hamming, wantHamming);
    expectWithinOneUlp(quarter, wantQuarter);
}

TEST(HalfApod, KindsByTheirFormulas) {
    const int n = 5000;
    SpectrumRecord r;
    r.point_count = n;
    r.data.assign(n, 2.0f);
    // Kind 1 on a single point: 0.5 (1 - cos 2 pi) = 0.
    SpectrumRecord one = r;
    one.point_count = 1;
    one.data.assign(1, 5.0f);
    EXPECT_EQ(HalfApod(one, 1, 0), 0);
    EXPECT_NEAR(one.data[0], 0.0f, 1e-15);

    SpectrumRecord k1 = r, k2 = r, k3 = r;
    ASSERT_EQ(HalfApod(k1, 1, 0), 0);
    ASSERT_EQ(HalfApod(k2, 2, 2000), 0); // window from point 2000, by the absolute index
    ASSERT_EQ(HalfApod(k3, 3, -4), 0);   // a negative start counts as 0
    std::vector<float> want1(n), want2(n), want3(n);
    for (int i = 0; i < n; ++i) {
        // Kind 1 takes index n + i over 2n - 1: i = 0 gives nearly full weight, and i = n - 1
        // gives cos 2π, weight 0.
        want1[i] = static_cast<float>(2.0 * 0.5 * (1 - std::cos(2 * pi * (n + i) / (2.0 * n - 1))));
        // Kind 2 falls from 1 at point 0 to 0.08 at the last point and applies only from point
        // 2000; earlier points keep their value of 2.
        want2[i] = i < 2000 ? 2.0f : static_cast<float>(2.0 * (0.54f + 0.46f * std::cos(pi * i / (n - 1))));
        // The three cosine coefficients sum to 1 at i = 0, so the first point keeps its value.
        want3[i] = static_cast<float>(
            2.0 * (0.424f + 0.497f * std::cos(pi * i / (n - 1)) + 0.079f * std::cos(2 * pi * i / (n - 1))));
    }
    expectWithinOneUlp(k1.data, want1);
    expectWithinOneUlp(k2.data, want2);
    expectWithinOneUlp(k3.data, want3);
    // Point 2000 itself is weighted: 0.54 + 0.46·cos(2000π/4999) is about 0.68.
    EXPECT_NE(k2.data[2000], 2.0f);
    EXPECT_NEAR(k1.data[0], 2.0f, 1e-5);     // about full weight at the start
    EXPECT_NEAR(k1.data[n - 1], 0.0f, 1e-5); // and none at the end

    SpectrumRecord bad = r;
    EXPECT_EQ(HalfApod(bad, 4, 0), -1);
    // Kind 4 returns -1 and leaves every sample as it was.
    EXPECT_EQ(bad.data, r.data);
}
