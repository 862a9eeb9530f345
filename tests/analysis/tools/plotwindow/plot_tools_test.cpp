#include "analysis/tools/plotwindow/charge_determination.h"
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/envelope_labels.h"
#include "analysis/tools/plotwindow/ladder_harmonics.h"
#include "analysis/tools/plotwindow/mass_domain.h"
#include "analysis/tools/plotwindow/peak_report.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "tests/analysis/tools/plotwindow/synthetic_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(PeakReport, CentroidAndAreaOfATriangle) {
    // m/z falling: 104 .. 96 in unit steps; a triangle 0,1,2,3,4,3,2,1,0 above background 1.
    std::vector<double> x = {104, 103, 102, 101, 100, 99, 98, 97, 96};
    std::vector<float> y = {1, 2, 3, 4, 5, 4, 3, 2, 1};
    auto r = CentroidAndArea(x, y, 95, 105, 1.0);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->area, 16.0); // the triangle: base 8, height 4
    EXPECT_DOUBLE_EQ(r->centroid, 100.0);
    EXPECT_DOUBLE_EQ(r->height, 5.0); // tallest point but the last
    // Only the pairs between the cursors count: (99, 98) and (98, 97); (100, 99) starts above
    // the upper cursor and (97, 96) ends below the lower one.
    r = CentroidAndArea(x, y, 96.5, 99.5, 1.0);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->area, 4.0); // (3 + 2) / 2 + (2 + 1) / 2
    // num = sum over the pairs of ((y_{i+1}-b)x_{i+1} + (y_i-b)x_i)(x_i - x_{i+1}).
    EXPECT_DOUBLE_EQ(r->centroid, ((2 * 98 + 3 * 99) + (1 * 97 + 2 * 98)) / 8.0);
    EXPECT_FALSE(CentroidAndArea(x, y, 200, 300, 1.0)) << "cursors outside the data";
    EXPECT_FALSE(CentroidAndArea({}, {}, 0, 1, 0)) << "empty display";
}

TEST(PeakReport, ABackgroundAboveTheTraceReportsNoPeak) {
    // A lone raised first point over a flat trace: with the background above the flat part the
    // signed sums give a negative area, or a small positive one whose centroid (106.7) lies
    // beyond the upper cursor.
    std::vector<double> x = {104, 103, 102, 101, 100, 99, 98, 97, 96};
    std::vector<float> y = {3, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(CentroidAndArea(x, y, 95, 105, 1.2)) << "negative area";
    EXPECT_FALSE(CentroidAndArea(x, y, 95, 105, 1.05)) << "centroid outside the cursors";
    EXPECT_TRUE(CentroidAndArea(x, y, 95, 105, 0.5));
}

TEST(PeakReport, WideRangeOverTheNoise) {
    // Six narrow peaks over 600 m/z of noise (1.0 to 1.2), with the background at the noise:
    // the report nets their areas and centres on them; with the background at the mean of the
    // same points it has nothing to show, and says why.
    Display d(60001, 1300, 0.01);
    const double at[] = {714.2, 779.1, 856.9, 952.1, 1070.9, 1223.8},
                 h[] = {9000, 25000, 18000, 14000, 22000, 16000};
    double area = 0, moment = 0;
    for (int k = 0; k < 6; ++k) {
        d.peak(at[k], h[k], 0.01);
        area += h[k] * 0.01 * std::sqrt(2 * M_PI);
        moment += h[k] * 0.01 * std::sqrt(2 * M_PI) * at[k];
    }
    const double noise = *BackgroundBetween(d.x, d.y, 1250, 1290);
    EXPECT_NEAR(noise, 1.1, 0.01);
    const auto r = CentroidAndArea(d.x, d.y, 700, 1300, noise);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->area, area, 0.01 * area);
    EXPECT_NEAR(r->centroid, moment / area, 1.0);
    const double mean = *BackgroundBetween(d.x, d.y, 700, 1300);
    EXPECT_FALSE(CentroidAndArea(d.x, d.y, 700, 1300, mean));
    const std::string why = NoCentroidAreaMessage(d.x, d.y, 700, 1300, mean);
    EXPECT_EQ(why.rfind("No peak area above the background (level ", 0), 0u) << why;
    EXPECT_NE(why.find("The level is the mean of the points between these cursors"), std::string::npos);
    // A level above the whole trace: the message has no such hint.
    const std::string above = NoCentroidAreaMessage(d.x, d.y, 1250, 1290, 100);
    EXPECT_NE(above.find("as far below that level as above it"), std::string::npos) << above;
    EXPECT_EQ(above.find("mean of the points"), std::string::npos);
    EXPECT_EQ(NoCentroidAreaMessage(d.x, d.y, 2000, 3000, 1),
              "Fewer than two neighbouring displayed points lie between the cursors.");
}

TEST(PeakReport, BackgroundAndTexts) {
    std::vector<double> x = {104, 103, 102, 101, 100};
    std::vector<float> y = {1, 2, 3, 4, 5};
    EXPECT_DOUBLE_EQ(*BackgroundBetween(x, y, 101, 104), 2.5); // strict on both sides
    EXPECT_FALSE(BackgroundBetween(x, y, 101, 102)) << "no point strictly between";
    EXPECT_EQ(AreaText(12.5), " area =   12.500");
    EXPECT_EQ(AreaText(12500), " area =1.250e+04");
    EXPECT_EQ(AreaText(0.0005), " area =5.000e-04");
    EXPECT_EQ(CentroidText(1234.56789), " centroid =  1234.5679");
}

TEST(ChargeDetermination, KnownClustersGiveTheirCharge) {
    for (int z : {1, 2, 3, 5, 8, 12}) {
        Display d(6000, 1012, 0.002); // 1012 .. 1000 m/z
        d.cluster(1004.0, z, 8, 1000, 0.004);
        const int top = static_cast<int>(std::max_element(d.y.begin(), d.y.end()) - d.y.begin());
        ChargeScan s(d.x, d.y);
        const NoiseThreshold t = auto_find_threshold(s.n(), d.y, 0, s.n() - 1);
        EXPECT_LT(t.threshold, 100) << z;
        EXPECT_EQ(determine_low_charge(s, top, t.threshold, 2), z) << z;
        const auto cm = ChargeAndMass(d.x, d.y);
        EXPECT_EQ(cm.charge, z);
        EXPECT_NEAR(cm.mass, (d.x[top] - 1.00727647) * z, 1e-9);
    }
}

// The isotope-spacing scores try charges 1 to 32: a cluster of a higher charge, its isotopes
// resolved, would win at a sub-multiple of its charge (z/2, z/3). Charge & Mass says the
// charge lies above the candidates instead; 31 and 32 are still labelled with their charge.
TEST(ChargeDetermination, ChargeAndMassSaysWhenTheChargeIsAboveItsCandidates) {
    for (const int z : {31, 32, 40, 48, 64}) {
        Display d(30000, 1012, 0.0001); // 1012 .. 1009 m/z, about 200 points per m/z unit
        d.cluster(1010.0, z, 40, 1000, 0.0004);
        const auto cm = ChargeAndMass(d.x, d.y);
        if (z <= 32) {
            EXPECT_EQ(cm.charge, z);
            EXPECT_FALSE(cm.aboveCandidates) << z;
            EXPECT_EQ(ChargeAndMassLabel(cm), ChargeLabelText(cm.mz, z));
        } else {
            EXPECT_TRUE(cm.aboveCandidates) << z << " labelled " << cm.charge;
            EXPECT_EQ(ChargeAndMassLabel(cm), "charge above 32 not determined");
        }
    }
}

TEST(ChargeDetermination, ThresholdThroughTheRangeStatisticsMatchesThePlainCuts) {
    // Peaks of many heights over noise; every range of the display, long and short, at the
    // edges and inside, gives the same threshold and the same noise statistics both ways.
    Display d(20000, 1100, 0.005);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(1000, 1100), h(1, 500);
    for (int k = 0; k < 150; ++k)
        d.peak(at(rng), h(rng), 0.006);
    const RangeStatistics stats(d.y);
    std::uniform_int_distribution<int> pos(0, 19999);
    for (int k = 0; k < 200; ++k) {
        int a = pos(rng), b = pos(rng);
        if (k == 0)
            a = 0, b = 19999;
        if (a > b)
            std::swap(a, b);
        const NoiseThreshold plain = auto_find_threshold(20000, d.y, a, b);
        const NoiseThreshold fast = auto_find_threshold(20000, d.y, a, b, &stats);
        ASSERT_EQ(plain.threshold, fast.threshold) << a << ".." << b;
        ASSERT_NEAR(plain.mean, fast.mean, 1e-9 * (1 + std::fabs(plain.mean))) << a << ".." << b;
        ASSERT_NEAR(plain.sd, fast.sd, 1e-7 * (1 + plain.sd)) << a << ".." << b;
    }
}

// `n` values drawn from 0..top, so that ties are everywhere.
std::vector<float> TiedLevels(std::mt19937& rng, int n, int top) {
    std::uniform_int_distribution<int> level(0, top);
    std::vector<float> y(n);
    for (float& v : y)
        v = static_cast<float>(level(rng));
    return y;
}

// The first index of the tallest of y[a..b], by a plain scan.
int FirstTallest(const std::vector<float>& y, int a, int b) {
    int best = a;
    for (int i = a; i <= b; ++i)
        if (y[i] > y[best])
            best = i;
    return best;
}

TEST(ChargeDetermination, RangeMaximumIsTheFirstTallestPoint) {
    // Values from a small set, so that ties are everywhere; every range against a scan.
    std::mt19937 rng(9);
    const std::vector<float> y = TiedLevels(rng, 3000, 6);
    const RangeStatistics stats(y);
    std::uniform_int_distribution<int> pos(0, 2999);
    for (int k = 0; k < 3000; ++k) {
        int a = pos(rng), b = k < 1000 ? std::min(2999, a + k % 300) : pos(rng);
        if (a > b)
            std::swap(a, b);
        ASSERT_EQ(stats.maxIndex(a, b), FirstTallest(y, a, b)) << a << ".." << b;
    }
}

TEST(ChargeDetermination, RangeMaximumOverLongRanges) {
    // Ranges longer than the sparse table's longest span (taken in steps) and ranges whose
    // middle blocks are one short of a power of two, against a scan, ties everywhere.
    std::mt19937 rng(13);
    const std::vector<float> y = TiedLevels(rng, 120000, 40);
    const RangeStatistics stats(y);
    std::uniform_int_distribution<int> pos(0, 119999), span(0, 4);
    for (int k = 0; k < 400; ++k) {
        int a = pos(rng), b = pos(rng);
        if (k % 2)
            b = std::min(119999, a + (16 << (5 + span(rng))) * 3 - 1);
        if (a > b)
            std::swap(a, b);
        ASSERT_EQ(stats.maxIndex(a, b), FirstTallest(y, a, b)) << a << ".." << b;
    }
}

TEST(ChargeDetermination, RangeMaximumWhereTheMiddleBlocksFillTwoLongestSpans) {
    // A display of odd length (a processed spectrum after zero fills is rarely a power of two)
    // and ranges whose middle blocks number exactly two, three or four of the sparse table's
    // longest spans, among them the range a deconvolution of a 2,212,381-point display asked.
    std::mt19937 rng(17);
    const int n = 2212381;
    const std::vector<float> y = TiedLevels(rng, n, 1000);
    const RangeStatistics stats(y);
    const int block = 16, longest = 1024;
    const std::pair<int, int> ranges[] = {
        {1110319, 1143096},
        {5, 5 + (2 * longest + 1) * block},
        {block * 7 + 3, block * (7 + 3 * longest + 1) + 2},
        {block, block * (4 * longest + 2) - 1},
        {n - 1 - (2 * longest + 2) * block, n - 1},
    };
    for (const auto& [a, b] : ranges)
        EXPECT_EQ(stats.maxIndex(a, b), FirstTallest(y, a, b)) << a << ".." << b;
}

// A cluster whose isotope peaks are wider than their spacing is one smooth envelope: the
// neighbour found past the peak's 16-point extent is the envelope's own flank, and the isotope
// scores, every target landing on the envelope, grow with the charge (12+ read as 32+). Charge
// & Mass gives no charge there; the same cluster with narrow peaks keeps its charge and mass.
TEST(ChargeDetermination, ChargeAndMassGivesNoChargeToAnUnresolvedEnvelope) {
    struct Case {
        int z;
        double sigmaOverSpacing; // a peak's full width at half height is 2.35 sigma
        bool resolved;
    };
    const Case cases[] = {{3, 0.15, true}, {12, 0.15, true}, {10, 0.3, true}, {12, 0.36, true}, {12, 3.0, false}};
    for (const Case& c : cases) {
        Display d(6000, 1012, 0.002); // 1012 .. 1000 m/z
        d.cluster(1004.0, c.z, 8, 1000, c.sigmaOverSpacing * 1.00335 / c.z);
        const auto cm = ChargeAndMass(d.x, d.y);
        const std::string label = ChargeAndMassLabel(cm);
        if (c.resolved) {
            EXPECT_EQ(cm.charge, c.z) << c.z;
            EXPECT_EQ(label, ChargeLabelText(cm.mz, c.z));
        } else {
            EXPECT_EQ(label, "charge not determined") << c.z << " " << c.sigmaOverSpacing;
        }
    }
}

TEST(ChargeDetermination, FlatAndLonePeaks) {
    Display flat(200, 1010, 0.01, 0.0f);
    std::fill(flat.y.begin(), flat.y.end(), 0.0f);
    const auto r = ChargeAndMass(flat.x, flat.y);
    EXPECT_EQ(r.peak, 0);
    EXPECT_EQ(r.charge, -1);
    // The label's mass is the neutral mass (less a proton per charge), written unchanged for
    // a peak without a charge.
    EXPECT_EQ(ChargeLabelText(500.50727647, 2), "  999.0000 (2+)");
    EXPECT_EQ(ChargeLabelText(1010, -1), "-1008.9927 (-1+)");
    // A lone peak: no neighbour within 1.1 m/z.
    Display lone(2000, 1010, 0.005);
    lone.peak(1005, 500, 0.004);
    EXPECT_EQ(ChargeAndMass(lone.x, lone.y).charge, -1);
}

TEST(ChargeDetermination, ChargeLadderScoresTheTrueCharge) {
    // Charge states 8..14 of a 10 kDa ion, one peak each, on a 700..1300 m/z display.
    const double M = 10000;
    Display d(60000, 1300, 0.01);
    for (int z = 8; z <= 14; ++z)
        d.peak((M + z * kChargeProtonMass) / z, 1000, 0.02);
    const double mz10 = (M + 10 * kChargeProtonMass) / 10;
    int i = 0;
    while (d.x[i] > mz10)
        ++i;
    const int top = PeakTopFrom(d.y, i).top;
    ChargeScan s(d.x, d.y);
    EXPECT_EQ(determine_high_charge(s, top, 50, 20.0), 10);
}

TEST(Deconvolution, ChargeStatesOfOneProteinMeetAtItsMass) {
    // Isotope clusters of one 2000 Da ion at charges 2 and 3, well resolved.
    const double M = 2000.0;
    Display d(80000, 1010, 0.005); // 1010 .. 610 m/z
    for (int z : {2, 3})
        d.cluster((M + z * kChargeProtonMass) / z, z, 6, 1000, 0.004);
    DeconvolutionSettings st;
    const auto r = DeconvolveDisplayed(d.x, d.y, st);
    ASSERT_GE(r.masses.size(), 2u);
    EXPECT_TRUE(std::is_sorted(r.masses.begin(), r.masses.end()));
    const auto best = std::max_element(r.intensities.begin(), r.intensities.end()) - r.intensities.begin();
    // The tallest mass point lies on an isotope of the neutral mass.
    const double off = r.masses[best] - M;
    EXPECT_NEAR(off - std::round(off / 1.00335) * 1.00335, 0, 0.02) << r.masses[best];
    ASSERT_FALSE(r.labels.empty());
    for (const auto& l : r.labels)
        EXPECT_TRUE(l.charge == 2 || l.charge == 3) << l.charge;
}

TEST(Deconvolution, KnownSpectrumOnTheGrid) {
    // One cluster of charge 1 whose 8 isotope peaks lie on the grid: every output point is a
    // grid point m0·q^k and the intensities at the peak tops are the heights above the mean.
    Display d(4000, 1010, 0.0025, 0.0f);
    std::fill(d.y.begin(), d.y.end(), 0.0f);
    d.cluster(1000.5, 1, 8, 100, 0.004);
    const auto r = DeconvolveDisplayed(d.x, d.y, {});
    ASSERT_FALSE(r.masses.empty());
    const double m0 = d.x.back(), R = d.x.back() / (d.x[d.x.size() - 2] - d.x.back());
    for (double m : r.masses) {
        const double k = std::log(m / m0) / std::log(1 + 1 / R);
        EXPECT_NEAR(k, std::round(k), 1e-6) << m;
    }
    EXPECT_EQ(r.labels.size(), 1u);
    EXPECT_EQ(r.labels[0].charge, 1);
    // The tallest output point sits on an isotope peak's neutral mass.
    const auto best = std::max_element(r.intensities.begin(), r.intensities.end()) - r.intensities.begin();
    const double peakMz = d.x[std::max_element(d.y.begin(), d.y.end()) - d.y.begin()];
    EXPECT_NEAR(r.masses[best], peakMz - kChargeProtonMass, 0.01);
    EXPECT_NEAR(r.intensities[best], 100, 5);
}

TEST(Deconvolution, HeavyIonWithFewIsotopesIsRejected) {
    // Two isotope peaks of a 3+ ion at 1000 m/z: 3000 Da needs more than 1 isotope peak.
    Display d(8000, 1005, 0.001);
    d.cluster(1000, 3, 2, 1000, 0.002);
    EXPECT_TRUE(DeconvolveDisplayed(d.x, d.y, {}).labels.empty());
    EXPECT_TRUE(DeconvolveDisplayed({}, {}, {}).masses.empty()) << "empty display";
}

TEST(Deconvolution, ScheduledRunMatchesTheRunInTurn) {
    // Many clusters of charges 1..6 over noise, overlapping in places: the thresholds worked
    // out ahead on the worker pool give the labels, masses and intensities of the run that
    // works out each point's threshold when its turn comes, in every mode.
    Display d(20000, 1100, 0.005, 1.0f, 17);
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> at(1005, 1095), h(5, 800);
    std::uniform_int_distribution<int> charge(1, 6);
    for (int k = 0; k < 60; ++k)
        d.cluster(at(rng), charge(rng), 7, h(rng), 0.0035);
    for (DeconvolutionMode mode :
         {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed, DeconvolutionMode::PoorlyResolved}) {
        DeconvolutionSettings st;
        st.mode = mode;
        st.snFactor = 3;
        st.maxMassKDa = 10;
        const auto fast = DeconvolveDisplayed(d.x, d.y, st);
        const auto plain = DeconvolveDisplayedInTurn(d.x, d.y, st);
        if (mode == DeconvolutionMode::WellResolved) {
            ASSERT_GT(plain.labels.size(), 20u);
        }
        ASSERT_EQ(fast.labels.size(), plain.labels.size()) << static_cast<int>(mode);
        for (std::size_t k = 0; k < plain.labels.size(); ++k) {
            EXPECT_EQ(fast.labels[k].mz, plain.labels[k].mz) << k;
            EXPECT_EQ(fast.labels[k].intensity, plain.labels[k].intensity) << k;
            EXPECT_EQ(fast.labels[k].charge, plain.labels[k].charge) << k;
        }
        EXPECT_EQ(fast.masses, plain.masses) << static_cast<int>(mode);
        EXPECT_EQ(fast.intensities, plain.intensities) << static_cast<int>(mode);
    }
}

TEST(Deconvolution, IsotopeWalkStopsAtTheLastDisplayedPoint) {
    // A 2+ cluster at the low-m/z end of the display whose next isotope down lies on the rising
    // flank of a peak below the display: the peak top found there is the last displayed point
    // (504 .. 499.25 m/z), while the isotope after it still lies above that point's m/z.
    Display d(96, 504.0, 0.05);
    d.cluster(500.3017, 2, 5, 1000, 0.012);
    d.peak(499.0, 850, 0.3);
    ASSERT_GT(d.y.back(), d.y[d.y.size() - 2]) << "the display ends on a rising flank";
    const auto r = DeconvolveDisplayed(d.x, d.y, {});
    ASSERT_FALSE(r.labels.empty());
    EXPECT_EQ(r.labels[0].charge, 2);
}

TEST(ChargeDetermination, IsotopeWalksStayWithinTheDisplay) {
    // An axis whose last point lies far below its neighbour, and the tallest peak next to it:
    // the walk toward lower m/z takes the last point and must stop there, though the next
    // isotope's m/z still lies above it.
    Display d(400, 1010, 0.005);
    const int n = static_cast<int>(d.x.size());
    d.x[n - 1] = d.x[n - 2] - 900; // ~108 m/z
    d.y[n - 3] = 1000;
    d.y[n - 2] = d.y[n - 1] = 900;
    d.peak(d.x[n - 3] + 0.5, 800, 0.004); // a neighbour for the candidate charges
    const auto cm = ChargeAndMass(d.x, d.y);
    EXPECT_EQ(cm.peak, n - 3);
    // From the last point toward higher m/z, across the gap: the walk takes at most one step
    // per point above it, not one per isotope spacing across 900 m/z.
    ChargeScan s(d.x, d.y);
    const double T = 10;
    for (int z : {1, 4}) {
        const double score = score_low_charge(s, n - 1, z, T, 2);
        EXPECT_LE(score, (n - 1) * std::log(1000 / T)) << z;
    }
    // The charge ladder toward lower m/z ends at the last point too: from n - 3 it has two
    // points to step onto, not one per charge state down to the last point's m/z.
    EXPECT_LE(score_high_charge(s, n - 3, 4, T), 2 * std::log(1000 / T));
}

TEST(ChargeDetermination, IndexSearchesStopWhereTheWalksStop) {
    // Falling axes with runs of equal m/z, and axes that turn: from every start and for targets
    // on, between and beyond the points, the searches stop where a point-by-point walk stops.
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> step(0, 3);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<double> x(1 + trial % 13);
        double v = 100;
        for (double& e : x) {
            e = v;
            v -= trial % 4 == 3 ? step(rng) - 1.5 : step(rng); // every fourth axis turns
        }
        const std::vector<float> y(x.size(), 1.0f);
        const ChargeScan s(x, y);
        EXPECT_EQ(s.falling, trial % 4 != 3 || ChargeScan::NeverRising(x));
        const int n = s.n();
        for (int from = 0; from < n; ++from)
            for (double target = v - 2; target <= 102; target += 0.5) {
                int up = from, down = from;
                while (up < n - 1 && x[up] > target)
                    ++up;
                while (down > 0 && x[down] < target)
                    --down;
                ASSERT_EQ(FirstNotAbove(s, from, target), up) << trial << " " << from << " " << target;
                ASSERT_EQ(LastNotBelow(s, from, target), down) << trial << " " << from << " " << target;
            }
    }
}

TEST(ChargeDetermination, HeightWithinTheAccuracyOnAnAxisThatTurnsUp) {
    // Points past a turn of the axis lie far outside the 100 ppm around 999.98 m/z.
    const std::vector<double> x = {1000.0, 999.99, 999.98, 1500, 1600};
    const std::vector<float> y = {1, 5, 1, 100, 200};
    ChargeScan s(x, y);
    EXPECT_EQ(get_max_height(s, 2, 0), 5);
}

TEST(ChargeDetermination, HeightSearchesMatchThePointByPointScans) {
    // Random falling axes (with runs of equal m/z, coarse and fine stretches) and intensities
    // with NaN and infinities, points taken one after another: the height within the accuracy
    // and the ladder searches give what the scans over every point give.
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 6; ++trial) {
        const int n = 300 + 1000 * trial;
        std::vector<double> x(n);
        std::vector<float> y(n);
        double v = 1000;
        for (int i = 0; i < n; ++i) {
            x[i] = v;
            const double u = unit(rng);
            v -= u < 0.1 ? 0 : u < 0.2 ? 0.2 : 0.002 * u;
            const double w = unit(rng);
            y[i] = w < 0.01   ? std::numeric_limits<float>::quiet_NaN()
                   : w < 0.02 ? std::numeric_limits<float>::infinity()
                              : static_cast<float>(1000 * unit(rng));
        }
        ChargeScan s(x, y);
        s.accuracyPpm = trial % 2 ? 100 : 900;
        auto scanHeight = [&](int i, double fallback) {
            const double tol = s.accuracyPpm / 1000000 * x[i];
            double h = s.marked(i) ? fallback : y[i];
            auto within = [&](int j) { return x[j] > x[i] - tol && x[j] < x[i] + tol; };
            for (int j = i + 1; j < n && within(j); ++j)
                if (!s.marked(j) && y[j] > h)
                    h = y[j];
            for (int j = i - 1; j >= 0 && within(j); --j)
                if (!s.marked(j) && y[j] > h)
                    h = y[j];
            return h;
        };
        std::uniform_int_distribution<int> point(0, n - 1);
        for (int round = 0; round < 2000; ++round) {
            const int i = point(rng);
            const double fallback = 500 * unit(rng);
            const double expected = scanHeight(i, fallback), got = get_max_height(s, i, fallback);
            if (std::isnan(expected))
                ASSERT_TRUE(std::isnan(got)) << trial << " " << i;
            else
                ASSERT_EQ(got, expected) << trial << " " << i;
            const double target = x[point(rng)] + (unit(rng) - 0.5) * 0.01;
            int up = i, down = i;
            while (up < n - 1 && x[up] > target)
                ++up;
            while (down > 0 && x[down] < target)
                --down;
            ASSERT_EQ(FirstNotAbove(s, i, target), up);
            ASSERT_EQ(LastNotBelow(s, i, target), down);
            // A stretch of points given to a cluster.
            if (round % 3 == 0)
                for (int t = point(rng), e = std::min(n, t + 1 + round % 40); t < e; ++t)
                    s.mark(t, 1);
        }
    }
}

TEST(Deconvolution, ExtremeFiniteSamplesGiveFiniteIntensities) {
    // Samples near the largest float of either sign: their differences, the interpolation
    // between them and the sums on one grid point overflow a float, never a double.
    const std::vector<double> x = {1000.02, 1000.01, 1000.0};
    const std::vector<float> y = {-3.38e38f, 1.70e38f, 4.4e-8f};
    ChargeScan scan(x, y);
    MassGridOutput out;
    out.m0 = 1000.0;
    out.R = 1000.0 / 0.01;
    out.capacity = 100;
    ASSERT_GT(incorporate(scan, 0, 2, 1, 0, out), 0);
    ChargeScan again(x, y);
    incorporate(again, 0, 2, 1, -3.3e38, out); // a second cluster onto the same grid points
    for (double v : out.intensities)
        EXPECT_TRUE(std::isfinite(v)) << v;
    // The three samples as a display, in every mode: what reaches a label or the mass domain
    // is finite.
    for (DeconvolutionMode mode :
         {DeconvolutionMode::WellResolved, DeconvolutionMode::PoorlyResolved, DeconvolutionMode::Mixed}) {
        DeconvolutionSettings st;
        st.mode = mode;
        st.snFactor = 0;
        const auto r = DeconvolveDisplayed(x, y, st);
        for (double v : r.intensities)
            EXPECT_TRUE(std::isfinite(v)) << v;
        for (const auto& l : r.labels)
            EXPECT_TRUE(std::isfinite(l.intensity));
    }
}

TEST(Deconvolution, ChargeStatesOfOneEnvelopeAreLabelledAtOneIsotope) {
    // A 4000 Da ion at 4+, 5+ and 6+ whose second and third isotope peaks are nearly equal:
    // at 4+ the second is the taller, at 5+ and 6+ the third. Summed over the charge states
    // the third is the taller, and every label names it.
    const double M = 4000.0;
    Display d(90000, 1010, 0.004, 1.0f, 5); // 1010 .. 650 m/z
    for (int z : {4, 5, 6}) {
        const double heights[] = {500, z == 4 ? 1000.0 : 980.0, z == 4 ? 980.0 : 1000.0, 600};
        for (int k = 0; k < 4; ++k)
            d.peak((M + k * kIsotopePeakSpacing) / z + kChargeProtonMass, heights[k], 0.008);
    }
    const auto r = DeconvolveDisplayed(d.x, d.y, {});
    ASSERT_EQ(r.labels.size(), 3u);
    for (const auto& l : r.labels) {
        const double mass = (l.mz - kChargeProtonMass) * l.charge;
        EXPECT_NEAR(mass, M + 2 * kIsotopePeakSpacing, 0.03) << l.charge << "+";
        EXPECT_GT(l.intensity, 900) << l.charge << "+";
    }
    // Labels of other species, or of one charge twice, are left where the run put them.
    std::vector<ClusterLabel> apart = {{1001.0, 10, 4}, {1201.5, 10, 4}, {5000.0, 10, 1}};
    const auto before = apart;
    SameIsotopeAcrossChargeStates(d.x, d.y, apart);
    for (std::size_t k = 0; k < apart.size(); ++k)
        EXPECT_EQ(apart[k].mz, before[k].mz) << k;
}

TEST(Deconvolution, GridStepComesFromTheSpacingOfTheLowEnd) {
    // A 2+ cluster at 700.2 m/z, points 0.005 apart, the last point 1e-6 below its neighbour:
    // the grid takes its step from the spacing of the points at the low end, not from that
    // one pair (which would ask for grid points 1e-9 apart and fill the output with them).
    Display d(2000, 704.0, 0.005); // 704 .. 694.005 m/z
    d.cluster(700.2, 2, 6, 1000, 0.004);
    const int n = static_cast<int>(d.x.size());
    d.x[n - 1] = d.x[n - 2] - 1e-6;
    const auto r = DeconvolveDisplayed(d.x, d.y, {});
    ASSERT_FALSE(r.labels.empty());
    EXPECT_EQ(r.labels[0].charge, 2);
    ASSERT_GE(r.masses.size(), 2u);
    EXPECT_LT(r.masses.size(), static_cast<std::size_t>(n));
    const double step = 694.0 / 0.005; // m/dm of the point spacing
    for (std::size_t k = 1; k < r.masses.size(); ++k)
        ASSERT_GT(r.masses[k] - r.masses[k - 1], 0.5 * r.masses[k] / step) << k;
    // The same display with its usual last point: the same grid, the same result.
    Display plain(2000, 704.0, 0.005);
    plain.cluster(700.2, 2, 6, 1000, 0.004);
    plain.x[n - 1] = plain.x[n - 2] - 0.005;
    const auto p = DeconvolveDisplayed(plain.x, plain.y, {});
    EXPECT_EQ(p.masses.size(), r.masses.size());
}

TEST(Deconvolution, PointsBelowTheProtonMassAreLeftOut) {
    // A cluster straddling one proton mass (1.00727647 m/z): the points above it go onto the
    // grid and are marked; the ones below, which have no neutral mass, are left out.
    const std::vector<double> x = {1.10, 1.08, 1.06, 1.04, 1.02, 1.00, 0.98};
    const std::vector<float> y(x.size(), 100.0f);
    ChargeScan scan(x, y);
    MassGridOutput out;
    out.m0 = 0.98;
    out.R = 50;
    out.capacity = 100;
    EXPECT_GT(incorporate(scan, 0, 6, 1, 0, out), 0);
    for (double m : out.masses)
        EXPECT_TRUE(m > 0 && std::isfinite(m)) << m;
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(scan.marks[t], x[t] > kChargeProtonMass ? 1 : 0) << t;
    // Wholly below: nothing.
    EXPECT_EQ(incorporate(scan, 5, 6, 1, 0, out), 0);
}

TEST(Deconvolution, PollSeesTheProgressAndStopsTheRunWithTheClustersSoFar) {
    // A factor of 0 takes every point above the noise mean: a long run.
    Display d(20000, 1100, 0.005, 1.0f, 17);
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> at(1005, 1095), h(5, 800);
    for (int k = 0; k < 60; ++k)
        d.cluster(at(rng), 1 + k % 4, 7, h(rng), 0.0035);
    DeconvolutionSettings st;
    st.snFactor = 0;
    const auto whole = DeconvolveDisplayed(d.x, d.y, st);
    ASSERT_GT(whole.labels.size(), 20u);
    // The poll runs on this thread while the run goes on (here as often as it can); what it is
    // shown only grows.
    constexpr std::chrono::microseconds kOften{0};
    std::vector<DeconvolutionProgress> seen;
    const auto polled = DeconvolveDisplayed(
        d.x, d.y, st,
        [&](const DeconvolutionProgress& p) {
            if (seen.empty() || seen.back().examined != p.examined || seen.back().clusters != p.clusters)
                seen.push_back(p);
            return true;
        },
        kOften);
    EXPECT_GE(seen.size(), 2u);
    EXPECT_EQ(polled.labels.size(), whole.labels.size());
    EXPECT_EQ(polled.masses, whole.masses);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].points, 20000);
        // Clusters assigned so far; the run's labels are those less the ones on a peak labelled
        // already, dropped at its end.
        EXPECT_LE(seen[k].clusters, seen[k].examined);
        if (k > 0) {
            EXPECT_GE(seen[k].examined, seen[k - 1].examined);
            EXPECT_GE(seen[k].clusters, seen[k - 1].clusters);
        }
    }
    // Stopped once a few clusters are in: the run ends at the next point and keeps the clusters
    // assigned until then, the first ones of the whole run.
    int atStop = -1;
    const auto stopped = DeconvolveDisplayed(
        d.x, d.y, st,
        [&](const DeconvolutionProgress& p) {
            if (p.clusters < 3)
                return true;
            if (atStop < 0)
                atStop = p.clusters;
            return false;
        },
        kOften);
    // Its labels are those clusters less any on a peak labelled already, so they may number
    // fewer than the clusters the poll saw; on a slow machine the stop may come late in the run.
    ASSERT_GE(atStop, 3);
    ASSERT_FALSE(stopped.labels.empty());
    ASSERT_LE(stopped.labels.size(), whole.labels.size());
    for (std::size_t k = 0; k < stopped.labels.size(); ++k)
        EXPECT_EQ(stopped.labels[k].charge, whole.labels[k].charge) << k;
    EXPECT_FALSE(stopped.masses.empty());
    // A poll that throws stops the run; the exception reaches the caller.
    EXPECT_THROW(DeconvolveDisplayed(
                     d.x, d.y, st, [](const DeconvolutionProgress&) -> bool { throw 7; }, kOften),
                 int);
}

TEST(Deconvolution, StopWhilePreparingEndsTheRunBeforeItsFirstPoint) {
    // Half a million points take a while to prepare (noise statistics, axis searches, intensity
    // order): the poll hears which step is under way, and a stop then ends the run after that
    // step, with no point taken.
    Display d(1 << 19, 1500, 0.0016, 1.0f, 43);
    for (int k = 0; k < 40; ++k)
        d.cluster(700 + 17.3 * k, 1 + k % 3, 6, 500, 0.002);
    std::vector<DeconvolutionProgress> seen;
    const auto stopped = DeconvolveDisplayed(
        d.x, d.y, {},
        [&](const DeconvolutionProgress& p) {
            seen.push_back(p);
            return false;
        },
        std::chrono::microseconds{0});
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen[0].preparing, 2);
    EXPECT_LE(seen[0].preparing, kDeconvolutionPreparationSteps);
    EXPECT_EQ(seen[0].examined, 0);
    EXPECT_TRUE(stopped.labels.empty());
    EXPECT_TRUE(stopped.masses.empty());
    // Let through, the same display is prepared step by step and then examined.
    std::vector<int> steps;
    const auto whole = DeconvolveDisplayed(
        d.x, d.y, {},
        [&](const DeconvolutionProgress& p) {
            if (steps.empty() || steps.back() != p.preparing)
                steps.push_back(p.preparing);
            return true;
        },
        std::chrono::microseconds{0});
    EXPECT_FALSE(whole.labels.empty());
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end() - 1)) << "the steps come in order";
    EXPECT_EQ(steps.back(), 0);
}

TEST(DisplayedPoints, BuildingOnTheWorkersGivesThePlainPointsOrStops) {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = 300000;
    r.detect_mode = DETECT_POSITIVE_HETERODYNE;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 1e8;
    r.reference_frequency = 50000;
    r.bandwidth = 200000;
    std::vector<float> data(300000);
    for (int i = 0; i < 300000; ++i)
        data[i] = static_cast<float>(i % 977);
    r.data.assign(data.begin(), data.end());
    std::atomic<bool> stop{false};
    const auto plain = BuildDisplayedPoints(r, 12.0, 299990.5);
    const auto shared = BuildDisplayedPoints(r, 12.0, 299990.5, stop);
    EXPECT_EQ(shared.x, plain.x);
    EXPECT_EQ(shared.y, plain.y);
    stop = true;
    EXPECT_EQ(BuildDisplayedPoints(r, 12.0, 299990.5, stop).count(), 0);
}

TEST(MassDomain, ViewZoomAndSavedTable) {
    MassDomainView v;
    EXPECT_FALSE(v.Replace({5000}, {1})) << "one point is not drawn";
    ASSERT_TRUE(v.Replace({5000, 5001, 5002, 5003}, {10, 40, 20, 5}));
    EXPECT_DOUBLE_EQ(v.low, 4999);
    EXPECT_DOUBLE_EQ(v.high, 5004);
    const auto rel = v.Relative();
    EXPECT_FLOAT_EQ(rel[1], 100);
    EXPECT_FLOAT_EQ(rel[0], 25);
    // Right click before any cursor move: the whole range with 0.5 margin.
    EXPECT_TRUE(v.RightClick(5001.2));
    EXPECT_DOUBLE_EQ(v.low, 4999.5);
    EXPECT_DOUBLE_EQ(v.high, 5003.5);
    // A zoom of 0.1 or less is refused and only clears the anchor.
    v.CursorMoved(5001.0);
    EXPECT_FALSE(v.RightClick(5001.05));
    EXPECT_DOUBLE_EQ(v.low, 4999.5);
    v.CursorMoved(5000.5);
    v.CursorMoved(5003.0); // only the first move sets the anchor
    EXPECT_TRUE(v.RightClick(5002.5));
    EXPECT_DOUBLE_EQ(v.low, 5000.5);
    EXPECT_DOUBLE_EQ(v.high, 5002.5);
    v.Relative();
    EXPECT_DOUBLE_EQ(v.max, 40); // the 100 % level of the range in view
    EXPECT_EQ(MassDomainFileText(v, "/tmp/x.txt"), "From  5000.50 to  5002.50.\n/tmp/x.txt\nSave File\n"
                                                   " Peak Location    Peak Height\n\n"
                                                   " 5001.00000         40.0000\n"
                                                   " 5002.00000         20.0000\n");
    EXPECT_EQ(MassDomainCoordinateText(5001.23456, 49.6), "Mass  5001.235,  50%");
    // A wide mass range gets a margin of 3 % of its span either side, so that a tallest peak
    // at either end stands clear of the axis frame; also when zoomed out again.
    ASSERT_TRUE(v.Replace({505.65, 2000, 8564.629}, {10, 20, 100}));
    const double pad = 0.03 * (8564.629 - 505.65);
    EXPECT_DOUBLE_EQ(v.low, 505.65 - pad);
    EXPECT_DOUBLE_EQ(v.high, 8564.629 + pad);
    v.CursorMoved(1000);
    EXPECT_TRUE(v.RightClick(3000));
    EXPECT_TRUE(v.RightClick(0));
    EXPECT_DOUBLE_EQ(v.high, 8564.629 + pad);
    // The mass domain starts at 0: a margin of 3 % of a span reaching down to a few hundred Da
    // stops there, also when zoomed out again.
    ASSERT_TRUE(v.Replace({300, 8564.6, 24000}, {5, 100, 5}));
    EXPECT_DOUBLE_EQ(v.low, 0);
    EXPECT_DOUBLE_EQ(v.high, 24000 + 0.03 * 23700);
    v.CursorMoved(1000);
    EXPECT_TRUE(v.RightClick(3000));
    EXPECT_TRUE(v.RightClick(0));
    EXPECT_DOUBLE_EQ(v.low, 0);
    // Intensities beyond the range of a float times 100: the percentages still come out.
    ASSERT_TRUE(v.Replace({5000, 5001}, {3e38f, 1.5e38f}));
    const auto big = v.Relative();
    EXPECT_FLOAT_EQ(big[0], 100);
    EXPECT_FLOAT_EQ(big[1], 50);
}

TEST(DisplayedPoints, ShownRangeAndCursorUnits) {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = 100;
    r.detect_mode = DETECT_POSITIVE_HETERODYNE;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 1e8;
    r.cal_b = 0;
    r.reference_frequency = 100000;
    r.bandwidth = 10000;
    std::vector<float> data(100);
    for (int i = 0; i < 100; ++i)
        data[i] = static_cast<float>(i);
    r.data.assign(data.begin(), data.end());
    const auto d = BuildDisplayedPoints(r, 10.0, 19.9);
    ASSERT_EQ(d.count(), 10);
    EXPECT_FLOAT_EQ(d.y[0], 10);
    EXPECT_GT(d.x[0], d.x[9]) << "m/z falls with the point index";
    EXPECT_EQ(BuildDisplayedPoints(r, 120, 130).count(), 0) << "a range outside the data";
    // A cursor in data points, time or frequency lands on the m/z of that point, and back.
    for (int unit : {XUNIT_POINT, XUNIT_TIME_MS, XUNIT_FREQUENCY_KHZ, XUNIT_MZ}) {
        const double px = MzToPlotX(d.x[3], unit, r);
        EXPECT_NEAR(*CursorToMz(px, unit, r), d.x[3], 1e-6) << unit;
    }
    EXPECT_FALSE(CursorToMz(1, XUNIT_PEAK_LIST, r));
}

} // namespace

// A state whose ladder runs over a long noisy stretch: each empty rung reads the tallest noise
// point within the mass accuracy, a little above the threshold, so the ladder of twice the
// charge, with twice the empty rungs, outscores the state's own by more than ln 2. Where the
// multiple's ladder steps only on states already labelled at the half's charges, the state
// takes its own charge; where the neighbours are labelled at the multiple's own charges, the
// multiple stays.
TEST(ChargeDetermination, LadderOfADoubleOverLabelledStatesGivesTheHalf) {
    struct Case {
        double mass;
        int first, last, chosen, expected;
    };
    const Case cases[] = {{9432, 7, 13, 14, 7}, {18864, 14, 26, 14, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "+ of " + std::to_string(static_cast<int>(c.mass)) + " Da");
        Display d(120000, 1600, 0.01);
        auto mz = [&](int z) { return (c.mass + z * kChargeProtonMass) / z; };
        for (int z = c.first; z <= c.last; ++z)
            d.peak(mz(z), 20, 0.02);
        ChargeScan s(d.x, d.y);
        const int n = static_cast<int>(d.x.size());
        auto at = [&](double m) { return static_cast<int>(std::lower_bound(d.x.begin(), d.x.end(), m, std::greater<>()) - d.x.begin()); };
        // The states above the first one, labelled at their own charge.
        for (int z = c.first + 1; z <= c.first + 4; ++z)
            for (int k = at(mz(z) + 0.05); k < std::min(n, at(mz(z) - 0.05)); ++k)
                s.mark(k, static_cast<int16_t>(z));
        s.prepareHeights();
        const int top = PeakTopFrom(d.y, at(mz(c.first))).top;
        const double T = 1.0;
        EXPECT_EQ(LadderChargeAmongHarmonics(s, top, c.chosen, HighChargeCount(s, top, T, 80), T), c.expected)
            << score_high_charge(s, top, 7, T) << " for 7+, " << score_high_charge(s, top, 14, T) << " for 14+";
    }
}
