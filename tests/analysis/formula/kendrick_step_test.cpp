#include "analysis/formula/kendrick_mass.h"
#include "analysis/formula/kendrick_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kCh2 = 14.015650064;

std::vector<KendrickPeakInput> Peaks(std::initializer_list<std::pair<double, double>> mzHeight) {
    std::vector<KendrickPeakInput> out;
    for (auto [mz, h] : mzHeight) {
        out.push_back({mz, 1000.0, h, 50.0, mz / 400000.0});
    }
    return out;
}

KendrickArrays Step(const std::vector<KendrickPeakInput>& peaks, double ppm = 1.0) {
    KendrickArrays arrays;
    KendrickParameters params;
    params.ppmTolerance = ppm;
    params.spectrumMax = 1000;
    const KendrickOutcome out = KendrickCalculate(peaks, params, arrays);
    EXPECT_EQ(out.status, 0) << out.message;
    return arrays;
}

std::vector<int> SeriesOf(const std::vector<KendrickPeak>& a) {
    std::vector<int> s;
    for (const KendrickPeak& p : a) {
        s.push_back(p.series);
    }
    return s;
}

} // namespace

TEST(KendrickMass, PeakAt300_2) {
    EXPECT_NEAR(KendrickMass(300.2), 299.8649, 1e-4);
    EXPECT_EQ(NominalKendrickMass(300.2), 300);
    EXPECT_EQ(KendrickDefect(300.2), 135);
    EXPECT_EQ(KendrickZStar(300.2), -8);
    EXPECT_TRUE(KendrickIsOdd(300.2)); // floor(KM) = 299
}

TEST(KendrickMass, HalvesRoundToTheEvenNeighbour) {
    EXPECT_EQ(NearestInteger(0.5), 0);
    EXPECT_EQ(NearestInteger(1.5), 2);
    EXPECT_EQ(NearestInteger(2.5), 2);
    EXPECT_EQ(NearestInteger(-2.5), -2);
    EXPECT_EQ(NearestInteger(2.4999), 2);
    EXPECT_EQ(NearestInteger(-0.7), -1);
}

TEST(KendrickStep, EmptyListGivesEmptyArraysAndClosedTables) {
    const KendrickArrays a = Step({});
    EXPECT_TRUE(a.odd.empty());
    EXPECT_TRUE(a.even.empty());
    EXPECT_EQ(a.oddSeriesCount, 1);
    EXPECT_EQ(a.evenSeriesCount, 1);
    EXPECT_EQ(a.oddStarts, (std::vector<int>{0, -1}));
    EXPECT_EQ(a.evenStarts, (std::vector<int>{0, -1}));
}

TEST(KendrickStep, EntryFieldsAndSplit) {
    auto peaks = Peaks({{300.2, 500}, {301.2, 250}});
    peaks[0].fwhm = 0.001;
    KendrickArrays a = Step(peaks);
    ASSERT_EQ(a.odd.size(), 1u);
    ASSERT_EQ(a.even.size(), 1u);
    const KendrickPeak& p = a.odd[0];
    EXPECT_EQ(p.peak_index, 0);
    EXPECT_EQ(p.kmd, 135);
    EXPECT_EQ(p.z_star, -8);
    EXPECT_DOUBLE_EQ(p.rel_abundance, 50.0);
    EXPECT_DOUBLE_EQ(p.rp, 300200.0);
    EXPECT_EQ(p.hits, 0);
    EXPECT_DOUBLE_EQ(p.theor_mz, -1);
    EXPECT_DOUBLE_EQ(p.ppm_error, 1000);
    EXPECT_EQ(a.even[0].peak_index, 1);
    EXPECT_EQ(a.generation, 1u);
}

TEST(KendrickStep, ThreeEqualHomologuesFormOneSeriesWhicheverIsTheSeed) {
    for (int seed = 0; seed < 3; ++seed) {
        std::vector<KendrickPeakInput> peaks = Peaks({{300.000, 100}, {314.0157, 100}, {328.0313, 100}});
        peaks[static_cast<std::size_t>(seed)].height = 101; // the seed
        const KendrickArrays a = Step(peaks, 2.0);
        const auto& arr = a.even.empty() ? a.odd : a.even;
        ASSERT_EQ(arr.size(), 3u) << seed;
        EXPECT_EQ(SeriesOf(arr), (std::vector<int>{0, 0, 0})) << seed;
    }
}

TEST(KendrickStep, AbundanceWindowOnlyChoosesBetweenCandidates) {
    // A neighbour three times as abundant still joins when it is the only candidate.
    const KendrickArrays a = Step(Peaks({{300.0, 100}, {300.0 + kCh2, 300}, {300.0 + 2 * kCh2, 310}}));
    const auto& arr = a.even.empty() ? a.odd : a.even;
    EXPECT_EQ(SeriesOf(arr), (std::vector<int>{0, 0, 0}));
}

TEST(KendrickStep, TwoCandidatesInOneStep) {
    const double t = 300.0 + kCh2;
    // The one whose abundance fits wins even when it lies farther from the target; both stay
    // in the series when the first one had been taken before it was replaced.
    {
        KendrickArrays a = Step(Peaks({{300.0, 2000}, {t - 0.0002, 900}, {t + 0.0003, 1500}}));
        auto& arr = a.even.empty() ? a.odd : a.even;
        ASSERT_EQ(arr.size(), 3u);
        EXPECT_EQ(SeriesOf(arr), (std::vector<int>{0, 0, 0}));
    }
    // Both fit: the closer one wins, the farther one stays out when examined after it.
    {
        KendrickArrays a = Step(Peaks({{300.0, 100}, {t - 0.00001, 90}, {t + 0.0003, 95}}), 25.0);
        auto& arr = a.even.empty() ? a.odd : a.even;
        ASSERT_EQ(arr.size(), 3u);
        // Upward walk from the seed at 300: t - 0.00001 is taken first and is closer.
        EXPECT_EQ(arr[0].series, 0);
        EXPECT_NEAR(arr[0].mz, 300.0, 1e-9);
        EXPECT_EQ(arr[1].series, 0);
        EXPECT_NEAR(arr[1].mz, t - 0.00001, 1e-9);
        EXPECT_EQ(arr[2].series, 1);
    }
}

TEST(KendrickStep, GapsAreBridgedAndArraysNumberTheirOwnSeries) {
    // A ladder with missing homologues in each array (300 is odd, 301 even); the even array is
    // grown first, and each array numbers its series from 0.
    std::vector<KendrickPeakInput> peaks;
    for (int k : {0, 1, 3, 6}) {
        peaks.push_back({300.0 + k * kCh2, 0, 500.0 - k, 40, 0.001});
        peaks.push_back({301.0 + k * kCh2, 0, 400.0 - k, 40, 0.001});
    }
    const KendrickArrays a = Step(peaks);
    ASSERT_EQ(a.odd.size(), 4u);
    ASSERT_EQ(a.even.size(), 4u);
    EXPECT_EQ(SeriesOf(a.odd), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(SeriesOf(a.even), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(a.oddSeriesCount, 1);
    EXPECT_EQ(a.evenSeriesCount, 1);
    EXPECT_EQ(a.oddStarts, (std::vector<int>{0, 3}));
}

TEST(KendrickStep, SortedBySeriesThenMzWithStartTables) {
    // Two even ladders with interleaved masses.
    std::vector<KendrickPeakInput> peaks;
    for (int k = 0; k < 3; ++k) {
        peaks.push_back({300.0 + k * kCh2, 0, 900.0 - k, 40, 0.001});
        peaks.push_back({300.05 + k * kCh2, 0, 100.0 - k, 40, 0.001});
    }
    KendrickArrays a = Step(peaks);
    const auto& arr = a.even.empty() ? a.odd : a.even;
    const auto& starts = a.even.empty() ? a.oddStarts : a.evenStarts;
    ASSERT_EQ(arr.size(), 6u);
    EXPECT_EQ(SeriesOf(arr), (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(starts, (std::vector<int>{0, 3, 5}));
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_LT(arr[i - 1].mz, arr[i].mz);
    }
}

TEST(KendrickStep, PeaksWithoutPositiveAbundanceStayOutOfEverySeries) {
    // Absorption-mode lists hold zero and negative heights; they must neither seed nor join a
    // series, nor be merged into series 0 by the renumbering.
    const KendrickArrays a =
        Step(Peaks({{300.0, 0}, {300.05, 50}, {300.0 + kCh2, 100}, {300.0 + 2 * kCh2, -40}, {300.0 + 3 * kCh2, 90}}));
    const auto& arr = a.even.empty() ? a.odd : a.even;
    const auto& starts = a.even.empty() ? a.oddStarts : a.evenStarts;
    ASSERT_EQ(arr.size(), 5u);
    EXPECT_EQ(SeriesOf(arr), (std::vector<int>{-1, -1, 0, 0, 1}));
    EXPECT_EQ(starts, (std::vector<int>{2, 4, 4}));
    EXPECT_EQ(a.even.empty() ? a.oddSeriesCount : a.evenSeriesCount, 2);
}

TEST(KendrickStep, PeakListsRunningDownwardGrowTheSameSeries) {
    std::vector<KendrickPeakInput> up = Peaks({{300.0, 100}, {300.0 + kCh2, 90}, {300.0 + 2 * kCh2, 80}});
    std::vector<KendrickPeakInput> down(up.rbegin(), up.rend());
    const KendrickArrays a = Step(down);
    const auto& arr = a.even.empty() ? a.odd : a.even;
    EXPECT_EQ(SeriesOf(arr), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(arr[0].peak_index, 2);
}

TEST(KendrickStep, BadInputIsRefusedAndLeavesTheArrays) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<KendrickPeakInput> peaks;
        double ppm;
    };
    const Case cases[] = {
        {"nan m/z", Peaks({{300.0, 10}, {nan, 10}}), 1.0},
        {"zero m/z", Peaks({{0.0, 10}}), 1.0},
        {"nan height", Peaks({{300.0, nan}}), 1.0},
        {"negative ppm", Peaks({{300.0, 10}}), -1.0},
        {"nan ppm", Peaks({{300.0, 10}}), nan},
    };
    for (const Case& c : cases) {
        KendrickArrays arrays = Step(Peaks({{500.0, 5}}));
        KendrickParameters params;
        params.ppmTolerance = c.ppm;
        const KendrickOutcome out = KendrickCalculate(c.peaks, params, arrays);
        EXPECT_EQ(out.status, -1) << c.name;
        EXPECT_EQ(out.title, "Kendrick Error") << c.name;
        EXPECT_FALSE(out.message.empty()) << c.name;
        EXPECT_EQ(arrays.odd.size() + arrays.even.size(), 1u) << c.name;
    }
}

TEST(KendrickStep, SpectrumMaximumOfZeroDoesNotStopTheStep) {
    KendrickArrays arrays;
    KendrickParameters params; // spectrumMax 0
    auto peaks = Peaks({{300.0, 10}});
    peaks[0].fwhm = 0;
    ASSERT_EQ(KendrickCalculate(peaks, params, arrays).status, 0);
    const KendrickPeak& p = arrays.even.empty() ? arrays.odd[0] : arrays.even[0];
    EXPECT_TRUE(std::isinf(p.rel_abundance));
    EXPECT_TRUE(std::isinf(p.rp));
}

namespace {

// A gap of thousands of CH2 is bridged as one of a few (the series still joins across it,
// walking up from the lowest member and down from the highest), and a walk ends among masses
// so large that adding a CH2 is lost to rounding.
TEST(KendrickStep, WideGapsAreBridgedAndEveryWalkEnds) {
    std::vector<KendrickPeakInput> peaks;
    for (int k : {0, 1, 4999, 5000}) {
        peaks.push_back({300.0 + k * kCh2, 0, 500.0 - k * 0.01, 40, 0.001}); // seeded at its bottom
        peaks.push_back({301.0 + k * kCh2, 0, 400.0 + k * 0.01, 40, 0.001}); // seeded at its top
    }
    const KendrickArrays a = Step(peaks);
    EXPECT_EQ(SeriesOf(a.odd), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(SeriesOf(a.even), (std::vector<int>{0, 0, 0, 0}));

    for (double far : {2e6, 2e17, 1e18, 3e300}) {
        std::vector<KendrickPeakInput> withFar = peaks;
        withFar.push_back({far, 0, 100.0, 40, 0.001});
        withFar.push_back({far * 1.5, 0, 90.0, 40, 0.001});
        const KendrickArrays b = Step(withFar);
        EXPECT_EQ(b.odd.size() + b.even.size(), withFar.size()) << far;
        EXPECT_GE(b.oddSeriesCount + b.evenSeriesCount, 3) << far; // the two ladders and the far peaks
    }
}

} // namespace
