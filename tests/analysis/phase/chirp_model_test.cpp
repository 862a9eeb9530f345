// The chirp phase model, the per-point phase builders and the zero-order search rule.
#include "analysis/phase/absorption.h"
#include "analysis/phase/baseline_roll.h"
#include "analysis/phase/chirp_model.h"
#include "analysis/phase/phase_arrays.h"
#include "analysis/phase/zero_order_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

namespace {

// The returned rate keeps the magnitude 50; its sign depends on which of the first two arguments
// is larger.
TEST(ChirpModel, VariantsAndTheSweepDirection) {
    EXPECT_EQ(DirectedSweepRate(100000, 1000000, 50), -50) << "a sweep from 1 MHz down to 100 kHz";
    EXPECT_EQ(DirectedSweepRate(1000000, 100000, 50), 50);
    // The result 1e-6 is one over the last argument; with the second flag false, the given 2e-6
    // comes back unchanged.
    EXPECT_DOUBLE_EQ(DelayFTime(-1, true, true, 1e6), 1e-6) << "an unknown relative x adds nothing";
    EXPECT_DOUBLE_EQ(DelayFTime(2e-6, true, false, 1e6), 2e-6);

    // Read from the expectations: Standard centres the quadratic on 500000, divides it by 100 ×
    // 1e6 and delays by 1e-3 less 1e-6. StoredBlock adds the 0.3 field, Analytical adds π/4, and
    // the Pelk forms centre on 100000 and add the 4e-3 field to the delay. At f = 300000 the
    // quadratic part is π × 4e10 / 1e8 = 400π.
    ChirpTerms t{500000, 100000, 100, 1e-3, 4e-3, 1e-6, 0.3};
    const double f = 300000;
    const double quad = std::numbers::pi * (f - 500000) * (f - 500000) / 1e8;
    EXPECT_NEAR(MakeChirpModel(t, ChirpVariant::Standard).at(f), quad - 2 * std::numbers::pi * f * (1e-3 - 1e-6), 1e-9);
    EXPECT_NEAR(MakeChirpModel(t, ChirpVariant::StoredBlock).at(f), quad - 2 * std::numbers::pi * f * (1e-3 - 1e-6) + 0.3,
                1e-9);
    EXPECT_NEAR(MakeChirpModel(t, ChirpVariant::Analytical).at(f),
                quad - 2 * std::numbers::pi * f * (1e-3 - 1e-6) + std::numbers::pi / 4, 1e-9);
    const double pelk = std::numbers::pi * (f - 100000) * (f - 100000) / 1e8 - 2 * std::numbers::pi * f * (1e-3 + 4e-3 - 1e-6);
    EXPECT_NEAR(MakeChirpModel(t, ChirpVariant::PelkStandard).at(f), pelk, 1e-9);
    EXPECT_NEAR(MakeChirpModel(t, ChirpVariant::PelkAnalytical).at(f), pelk + std::numbers::pi / 4, 1e-9);
    // The extra true flips the π/4 term to minus.
    EXPECT_NEAR(MakeChirpModel(t, ChirpVariant::PelkAnalytical, true).at(f), pelk - std::numbers::pi / 4, 1e-9);
    EXPECT_EQ(MakeChirpModel(t, ChirpVariant::Fixed).at(f), 0);
}

// ForEachChirpPhasor hands point j the cosine and sine of the model at (first + j) × hz plus add;
// the check bounds how far they stray from direct evaluation over 5000 points, for both sweep
// directions, at very large phases.
TEST(ChirpModel, PhasorRunsMatchTheDirectEvaluation) {
    // A fast sweep over a wide band: phases of tens of thousands of radians.
    for (const ChirpTerms& t :
         {ChirpTerms{900000, 50000, 100, 2e-4, 0, 1e-6, 0}, ChirpTerms{50000, 900000, -3, 1e-3, 0, 0, 0}}) {
        const ChirpModel m = MakeChirpModel(t, ChirpVariant::Standard);
        const double hz = 0.1192092896, add = 0.7;
        // Starting at point 123457 puts the run at frequencies near 14.7 kHz.
        const std::size_t first = 123457, count = 5000;
        double worst = 0;
        ForEachChirpPhasor(m, hz, add, first, count, [&](std::size_t j, double c, double s) {
            const double phi = m.at(static_cast<double>(first + j) * hz) + add;
            worst = std::max({worst, std::fabs(c - std::cos(phi)), std::fabs(s - std::sin(phi))});
        });
        EXPECT_LT(worst, 1e-9);
    }
    // The rotation of a spectrum by the model, against cos and sin of the phase at each point.
    const ChirpModel m = MakeChirpModel({900000, 50000, 100, 2e-4, 0, 1e-6, 0}, ChirpVariant::Standard);
    const std::size_t n = 3000, first = 777777;
    std::vector<float> re(first + n), im(first + n), a(n), d(n);
    for (std::size_t k = 0; k < first + n; ++k) {
        re[k] = static_cast<float>(std::sin(0.1 * double(k)));
        im[k] = static_cast<float>(std::cos(0.37 * double(k)));
    }
    // Input is read at first + k and output written from index 0: absorption is r cos φ − i sin φ
    // and dispersion r sin φ + i cos φ, a rotation by φ.
    ApplyChirpPhase(re.data(), im.data(), first, n, m, 0.119, 0.25, a.data(), d.data());
    for (std::size_t k = 0; k < n; k += 7) {
        const double phi = m.at(double(first + k) * 0.119) + 0.25;
        const double r = re[first + k], i = im[first + k];
        EXPECT_NEAR(a[k], r * std::cos(phi) - i * std::sin(phi), 1e-6) << k;
        EXPECT_NEAR(d[k], r * std::sin(phi) + i * std::cos(phi), 1e-6) << k;
    }
    std::vector<float> onlyA(n);
    // A null dispersion output must leave the absorption the same, bit for bit.
    ApplyChirpPhase(re.data(), im.data(), first, n, m, 0.119, 0.25, onlyA.data(), nullptr);
    EXPECT_EQ(onlyA, a);

    std::size_t calls = 0;
    // The Fixed model has zero phase, so the offset π/2 alone gives a cosine near 0 and a sine of
    // exactly 1, once per point.
    ForEachChirpPhasor(MakeChirpModel({}, ChirpVariant::Fixed), 1.0, std::numbers::pi / 2, 0, 3,
                       [&](std::size_t, double c, double s) {
                           EXPECT_NEAR(c, 0, 1e-15);
                           EXPECT_EQ(s, 1);
                           ++calls;
                       });
    EXPECT_EQ(calls, 3u);
}

TEST(PhaseArrays, AnalyticBuilderForcesTheSignAndTakesExtraPeriods) {
    const double B = 1e6;
    std::vector<double> out(4, -7);
    // Upward sweep stored with a negative rate, downward with a positive one: both use -S.
    CalculateFirstOrderDelayAlt6(B, 2.0, 10, 14, out.data(), -50, 1e-3, 400000, 100000, 2, 0);
    // Point 10 at spacing 2 gives f = 20; the rate -50 above divides the quadratic by +50, and the
    // trailing 2 adds 2 rad.
    const double f = 10 * 2.0;
    EXPECT_NEAR(out[0], std::numbers::pi * (f - 400000) * (f - 400000) / 50 / 1e6 - 2 * std::numbers::pi * f * 1e-3 + 2, 1e-9);
    std::vector<double> down(1);
    // Here rate +50 divides by -50, so both directions use -S; the last argument 1 takes 1/B off
    // the 1e-3 delay.
    CalculateFirstOrderDelayAlt6(B, 2.0, 10, 11, down.data(), 50, 1e-3, 100000, 400000, 0, 1);
    const double x = f - 100000;
    EXPECT_NEAR(down[0], std::numbers::pi * x * x / -50 / 1e6 - 2 * std::numbers::pi * f * (1e-3 - 1 / B), 1e-9);
    // With equal frequencies neither direction is forced.
    EXPECT_EQ(ForcedSweepRate(50, 1e5, 1e5), 50) << "equal frequencies keep the sign";
    EXPECT_EQ(ForcedSweepRate(-50, 1e5, 1e5), -50);

    std::vector<double> none(1, -7);
    CalculateFirstOrderDelayAlt5(B, 1000, 5, 5, none.data(), 50, 1e-3, 4e5, 1e5, 0, 0);
    EXPECT_EQ(none[0], -7) << "an empty window writes nothing";
    std::string line;
    // The optional string receives a line naming the window and the added periods.
    CalculateFirstOrderDelayAlt6(B, 2.0, 0, 1, none.data(), 50, 1e-3, 4e5, 1e5, 3, 0, &line);
    EXPECT_NE(line.find("startpoint = 0, endpoint = 1,initC + 3.000000"), std::string::npos) << line;
}

TEST(PhaseArrays, IntegratedDelayIsLinearWithoutAdaptiveAndRefusesOutsideSplits) {
    DelayIntegral c;
    c.spacing = 2;
    c.sweep_rate = 100;
    c.total_delay = 1e-3;
    c.final_frequency = 500000;
    c.initial_frequency = 100000;
    c.shift = 1e-6;
    c.adaptive = false;
    // Window [100, 120) split at 110, so r = 10 points lie before the split.
    const int s = 100, e = 120, p = 110, r = p - s;
    std::vector<double> v(e - s, 0);
    const auto split = IntegratedFirstOrderPhase(c, s, e, p, p * c.spacing, v.data());
    ASSERT_TRUE(split);
    const double tp = ExcitationDelay(c, p * c.spacing);
    // (500000 − 220) / 100 × 1e-6 gives 4.9978e-3 s; adding 1e-3 and removing the 1e-6 shift gives
    // tp = 5.9968e-3 s.
    EXPECT_NEAR(tp, (500000 - 220.0) / 100 * 1e-6 + 1e-3 - 1e-6, 1e-15);
    const double step = 2 * std::numbers::pi * c.spacing * tp;
    // Before the split, point k holds (r − k)·step; after it, −(k − r)·step. The split point
    // itself holds −step, the same as the point after it, and that value is returned.
    for (int k = 0; k < r; ++k)
        EXPECT_NEAR(v[k], (r - k) * step, 1e-9) << k;
    for (int k = r + 1; k < e - s; ++k)
        EXPECT_NEAR(v[k], -(k - r) * step, 1e-9) << k;
    EXPECT_DOUBLE_EQ(*split, v[r]);
    EXPECT_NEAR(v[r], -step, 1e-12);

    std::vector<double> untouched(5, 4.0);
    // A split at 5 lies at the exclusive end of [0, 5), and a split at 1 lies below the start 2:
    // no value is returned and nothing is written.
    EXPECT_FALSE(IntegratedFirstOrderPhase(c, 0, 5, 5, 10, untouched.data()));
    EXPECT_FALSE(IntegratedFirstOrderPhase(c, 2, 5, 1, 10, untouched.data()));
    // Alt3 returns false on these arguments too, and the buffer stays all 4.0.
    EXPECT_FALSE(CalculateFirstOrderDelayAlt3(1e6, 1000, 0, 2, 5, untouched.data(), 100, 1e-3, 5e5, 1e5, 9));
    EXPECT_EQ(untouched, std::vector<double>(5, 4.0));
}

// A search run on a table of scores, recording the angles tried.
ZeroOrderResult searchOn(const std::map<int, double>& positive, bool full = false) {
    // Scores come from the table, 0 for angles not in it, with a negative score of 1 each;
    // SearchZeroOrder passes whole batches of angles.
    const AngleBatchScorer scorer = [&](const std::vector<int>& angles, std::vector<PhaseScores>& out) {
        out.clear();
        for (int a : angles) {
            auto it = positive.find(a);
            out.push_back({it == positive.end() ? 0.0 : it->second, 1.0});
        }
    };
    return SearchZeroOrder(scorer, full);
}

TEST(ZeroOrderSearch, PassesCarryTheBestAndTiesKeepTheEarlierAngle) {
    // Equal scores at -36 and 0 in the coarse pass: -36 stays.
    ZeroOrderResult r = searchOn({{-36, 5}, {0, 5}});
    EXPECT_EQ(r.best_degrees, -36);
    EXPECT_EQ(r.tried.size(), 10u + 13u + 11u);

    // Coarse best 36, a better angle at 66 in the fine pass: the pass goes on up to 96.
    r = searchOn({{36, 5}, {66, 6}, {96, 7}});
    EXPECT_EQ(r.best_degrees, 96);
    std::vector<int> fine(r.tried.begin() + 10, r.tried.end());
    EXPECT_EQ(fine.front(), 6);
    EXPECT_NE(std::find(fine.begin(), fine.end(), 126), fine.end())
        << "96 + 30 is tried after 96 became best";

    // Nothing positive: the best stays at 0 with a score of 0.
    r = searchOn({});
    EXPECT_EQ(r.best_degrees, 0);
    EXPECT_EQ(r.best.positive, 0);

    // The full scan records every degree from -180 to 179; 179 wins with 2 over -180 with 1.
    r = searchOn({{-180, 1}, {179, 2}}, true);
    ASSERT_EQ(r.scan.size(), 360u);
    EXPECT_EQ(r.scan.front().degrees, -180);
    EXPECT_EQ(r.scan.back().degrees, 179);
    EXPECT_EQ(r.best_degrees, 179);
    EXPECT_DOUBLE_EQ(r.scan.back().drop, 50.0);
    EXPECT_EQ(r.scan[1].drop, 0.0) << "no positive score: a drop of 0, never a division by zero";
}

// ScoreAngles scores each angle from a window built once. The reference rotates the whole spectrum
// by the model plus the angle in radians and scores it directly, and the two must agree within a
// relative 1e-5.
TEST(ZeroOrderSearch, RotationIdentityMatchesRephasingEveryTrial) {
    const std::size_t n = 5000;
    std::mt19937 gen(3);
    std::normal_distribution<float> d(0.0f, 100.0f);
    std::vector<float> re(n), im(n);
    for (std::size_t k = 0; k < n; ++k) {
        re[k] = d(gen);
        im[k] = d(gen);
    }
    ChirpTerms t{40000, 10000, 50, 2e-4, 0, 1e-5, 0};
    const ChirpModel model = MakeChirpModel(t, ChirpVariant::Standard);
    // The threshold is taken over the same window and passed to both paths, so the same points
    // drop out.
    const double hz = 10.0, thr = ScoreThreshold(re.data(), im.data(), 1000, 4000);
    const RotationWindow w = BuildRotationWindow(re.data(), im.data(), model, hz, 1000, 4000, thr);
    EXPECT_EQ(w.first, 1001u);
    EXPECT_EQ(w.count, 2999u) << "the window scores d + 1 .. e - 1, the last point included";
    EXPECT_LT(w.liveA.size(), w.count) << "points below the threshold take no part";
    std::vector<int> angles{-180, -37, 0, 1, 90, 144};
    std::vector<PhaseScores> got;
    ScoreAngles(w, angles, got);
    for (std::size_t j = 0; j < angles.size(); ++j) {
        std::vector<float> a(n);
        ApplyChirpPhase(re.data(), im.data(), 0, n, model, hz, angles[j] * std::numbers::pi / 180, a.data(), nullptr);
        const PhaseScores want = ScoreValues(a.data(), 1001, 4000, thr);
        EXPECT_NEAR(got[j].positive, want.positive, 1e-5 * want.positive) << angles[j];
        EXPECT_NEAR(got[j].negative, want.negative, 1e-5 * want.negative) << angles[j];
    }
    // [10, 11) leaves no point to score.
    const RotationWindow tiny = BuildRotationWindow(re.data(), im.data(), model, hz, 10, 11, thr);
    ScoreAngles(tiny, angles, got);
    EXPECT_EQ(got[0].positive, 0) << "a window of fewer than two points scores 0";
    // Two points [d, e) score the one point d + 1.
    const std::size_t big = std::max_element(re.begin(), re.end()) - re.begin();
    const RotationWindow two = BuildRotationWindow(re.data(), im.data(), model, hz, big - 1, big + 1, 0.0);
    EXPECT_EQ(two.count, 1u);
    ScoreAngles(two, {0}, got);
    std::vector<float> one(n);
    ApplyChirpPhase(re.data(), im.data(), 0, n, model, hz, 0.0, one.data(), nullptr);
    // Positive and negative together equal the square of the rotated value at big.
    EXPECT_NEAR(got[0].positive + got[0].negative, double(one[big]) * one[big], 1e-3 * one[big] * one[big]);
}

// The correction must equal its steps done one after another: anchors from the spectrum, joined
// when roll is set, then the 21-point running mean, then the baseline subtracted from each inner
// point with a floor of -150000.
TEST(BaselineRoll, ALongSpectrumLosesTheSmoothedJoinedAnchorsAtEveryInnerPoint) {
    // Long enough for the means to be subtracted block by block as they come: the same values as
    // the steps one after the other, the end points included.
    for (bool roll : {false, true}) {
        // 2^17 + 5000 points, so the spectrum spans more than one block.
        std::vector<float> a((std::size_t(1) << 17) + 5000);
        std::mt19937 gen(11);
        std::uniform_real_distribution<float> d(-3, 6);
        for (float& v : a)
            v = d(gen);
        a[7] = -4e5f;
        BaselineArray b = BaselineAnchors(a.data(), a.size(), 1.0);
        if (roll)
            InterpolateAnchors(b);
        RunningMean21(b);
        std::vector<float> want = a;
        // Points 0 and n − 1 keep their values.
        for (std::size_t k = 1; k + 1 < a.size(); ++k)
            want[k] = static_cast<float>(std::max(-150000.0, static_cast<double>(a[k]) - b[k]));
        CorrectAbsorptionBaseline(a.data(), a.size(), roll);
        EXPECT_EQ(a, want) << roll;
    }
}

TEST(BaselineRoll, PointsTurnedInTheAnchorPassGiveTheSpectrumOfPointsTurnedBefore) {
    // The rotation of a search window's points, left to the correction: its window starting and
    // ending inside blocks, on spectra of one block and of several (each block's end points read
    // neighbours the block beside it turns).
    for (const std::size_t n : {std::size_t(1000), std::size_t(3) * 32768 + 5})
        for (bool roll : {false, true}) {
            std::mt19937 gen(static_cast<unsigned>(n));
            std::uniform_real_distribution<float> u(-3, 6);
            std::vector<float> a(n), d(n);
            for (std::size_t k = 0; k < n; ++k) {
                a[k] = u(gen);
                d[k] = u(gen);
            }
            // The rotation covers [7, n − 3); its dispersion pointer starts at d[7], the value for
            // its first point.
            const PendingRotation r{d.data() + 7, 7, n - 3, std::cos(0.7), std::sin(0.7)};
            std::vector<float> want = a;
            for (std::size_t k = r.first; k < r.last; ++k)
                want[k] = static_cast<float>(r.cos * static_cast<double>(a[k]) - r.sin * static_cast<double>(d[k]));
            CorrectAbsorptionBaseline(want.data(), n, roll);
            // Passing the rotation to the correction must give exactly what rotating first and
            // correcting afterwards gives.
            CorrectAbsorptionBaseline(a.data(), n, roll, &r);
            EXPECT_EQ(a, want) << n << (roll ? ", joined" : "");
        }
}

TEST(BaselineRoll, AnchorsInterpolationAndTheRunningMean) {
    // Anchors are local minima whose neighbours' quotient, next over previous, truncates to at
    // most 1 in size: 0.5 (3 / 5), 0.2 (6 / 4) and -2 (8 / 7).
    const std::vector<float> a = {5, 0.5f, 3, 4, 0.2f, 6, 7, -2, 8, 0, 1, 0.1f, 5};
    BaselineArray b = BaselineAnchors(a.data(), a.size(), 1.0);
    // 0.1 lies between 1 and 5: trunc(5 / 1) = 5 makes it no anchor.
    EXPECT_EQ(std::vector<double>(b.begin(), b.end()),
              (std::vector<double>{0, 0.5f, 0, 0, 0.2f, 0, 0, -2, 0, 0, 0, 0, 0}));
    InterpolateAnchors(b);
    // Between anchors the baseline is a straight line: b[2] = 0.5 + (0.2 − 0.5) / 3 = 0.4.
    EXPECT_NEAR(b[2], 0.5 - 0.1, 1e-7);
    EXPECT_NEAR(b[6], 0.2f + 2 * (-2 - 0.2f) / 3, 1e-7);
    // Before the first anchor the baseline also stays 0.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[8], 0) << "after the last anchor the baseline stays 0";
    const std::vector<float> zeros = {0, -1, 0, 2};
    // Index 1 has 0 before it, so no quotient is formed.
    EXPECT_EQ(BaselineAnchors(zeros.data(), zeros.size(), 1.0)[1], 0) << "a zero neighbour forms no quotient";
    // The quotient of the neighbours at the edges of |trunc(q)| <= 1, each minimum in a run long
    // enough to take the vector path and at the end of one.
    for (const auto& [next, prev, anchor] : std::vector<std::tuple<float, float, bool>>{
             {1.9999999f, 1, true}, {2, 1, false}, {-1.9f, -1, true}, {-2, -1, false}, {3, 2, true}}) {
        // Each case places a dip 4 below both neighbours, at index 2 and at index 7 next to the
        // end of the nine values; 1.9999999, -1.9 and 1.5 truncate to 1, while 2 does not.
        std::vector<float> v = {9, 9, 9, 9, 9, 9, 9, 9, 9};
        for (std::size_t at : {std::size_t(2), std::size_t(7)}) {
            std::vector<float> w = v;
            w[at - 1] = prev;
            w[at] = std::min(prev, next) - 4;
            w[at + 1] = next;
            EXPECT_EQ(BaselineAnchors(w.data(), w.size(), 1.0)[at] != 0, anchor)
                << next << " / " << prev << " at " << at;
        }
    }

    // Anchors across many blocks, joined as one pass in order would join them.
    const std::size_t big = (std::size_t(1) << 18) + 77;
    // Anchors lie about 40000 apart across 2^18 + 77 points; the join must be the straight line
    // between each pair, checked every 997 points.
    BaselineArray sparse(big, 0.0);
    for (std::size_t k = 3; k < big; k += 40000 + k % 7)
        sparse[k] = 1.0 + static_cast<double>(k % 13);
    BaselineArray joined = sparse;
    InterpolateAnchors(joined);
    std::size_t at = 0;
    while (sparse[at] == 0)
        ++at;
    for (std::size_t m = at + 1; m < big; ++m) {
        if (sparse[m] == 0)
            continue;
        for (std::size_t j = at + 1; j < m; j += 997)
            ASSERT_EQ(joined[j],
                      sparse[at] + static_cast<double>(j - at) * ((sparse[m] - sparse[at]) / double(m - at)));
        at = m;
    }
    EXPECT_EQ(joined[big - 1], 0);

    // The running mean against the literal in-place sums.
    BaselineArray v(6000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::sin(0.3 * i) * 10 + i;
    BaselineArray want = v;
    // The reference writes each mean at i + 10 before the next window reads it, so later windows
    // take in earlier means; RunningMean21 must reproduce that feedback, not a plain moving
    // average.
    for (std::size_t i = 0; i + 21 <= want.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i; j < i + 21; ++j)
            sum += want[j];
        want[i + 10] = sum / 21;
    }
    RunningMean21(v);
    for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_NEAR(v[i], want[i], 1e-9) << i;
    // Long enough to be solved block by block, eight of them side by side: the same values as
    // the sums in order.
    BaselineArray longer((std::size_t(1) << 19) + 1234);
    // 2^19 + 1234 values, nonzero at every fifth, long enough for the block-by-block solution.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> dist(-1, 1);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = (i % 5 == 0) ? dist(gen) : 0.0;
    BaselineArray literal = longer;
    for (std::size_t i = 0; i + 21 <= literal.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i; j < i + 21; ++j)
            sum += literal[j];
        literal[i + 10] = sum / 21;
    }
    RunningMean21(longer);
    double worst = 0;
    for (std::size_t i = 0; i < longer.size(); ++i)
        worst = std::max(worst, std::fabs(longer[i] - literal[i]));
    EXPECT_LT(worst, 1e-9);

    // Fewer than 21 values leave nothing to average, so the array stays as it was.
    BaselineArray few(20, 1.0);
    RunningMean21(few);
    EXPECT_EQ(few, BaselineArray(20, 1.0));

    std::vector<float> spectrum(40, 1000.0f);
    spectrum[0] = -5e5f;
    spectrum[20] = -4e5f;
    CorrectAbsorptionBaseline(spectrum.data(), spectrum.size(), false);
    EXPECT_EQ(spectrum[0], -5e5f) << "the end points are left";
    EXPECT_GE(spectrum[20], -150000.0f) << "clipped at -150000";
}

} // namespace
