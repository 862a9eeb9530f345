// The run's noise estimate and the subtraction of an accepted cluster.
#include "analysis/tools/thrash/theoretical_cluster.h"
#include "analysis/tools/thrash/thrash_noise.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A spectrum of noise only is built (no clusters are injected), so the estimate reflects the noise
// alone. The first call at m/z 600 computes it and sets nextMz to 620. A call at 605 lies below
// that mark and returns the same value unchanged. A call at 620 computes a new estimate and moves
// the mark on to 640.
TEST(ThrashNoise, EstimatedEveryTwentyMz) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 16;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {}, AveragineTable{});
    const float* s = r.data.data();
    ThrashNoiseState state;
    bool recomputed = false;
    const double at600 = CalculateThrashNoise(600, state, r, s, nullptr, r.point_count, recomputed);
    EXPECT_TRUE(recomputed);
    EXPECT_DOUBLE_EQ(state.nextMz, 620);
    // Half-normal noise of sigma 2 over 10: the level lies inside the noise band with a
    // positive spread.
    EXPECT_GT(at600, 10.0);
    EXPECT_LT(at600, 16.0);
    EXPECT_GT(state.noiseWidth, 0.0);
    // Equality is exact because no new estimate is made: 605 is below nextMz (620), so the stored
    // level comes back and recomputed is false.
    EXPECT_EQ(CalculateThrashNoise(605, state, r, s, nullptr, r.point_count, recomputed), at600);
    EXPECT_FALSE(recomputed);
    CalculateThrashNoise(620, state, r, s, nullptr, r.point_count, recomputed);
    EXPECT_TRUE(recomputed);
    EXPECT_DOUBLE_EQ(state.nextMz, 640);
}

TEST(ThrashNoise, RangesAtTheEndsOfTheDataAndFlatRanges) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 14;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {}, AveragineTable{});
    ThrashNoiseState state;
    bool recomputed = false;
    // A position 5 below the data's low end still computes an estimate and sets the state, which
    // the later calls are compared against.
    CalculateThrashNoise(spec.lowMz - 5, state, r, r.data.data(), nullptr, r.point_count, recomputed);
    EXPECT_TRUE(recomputed);
    const ThrashNoiseState before = state;
    // Beyond the data: no points, the estimate is kept.
    EXPECT_EQ(CalculateThrashNoise(5000, state, r, r.data.data(), nullptr, r.point_count, recomputed),
              before.noise);
    EXPECT_FALSE(recomputed);
    // A working copy zeroed everywhere has no spread: the estimate is kept too.
    const std::vector<float> zeros(static_cast<std::size_t>(r.point_count), 0.0f);
    // Resetting the mark puts m/z 900 past it, so a new estimate is attempted, here on the zeroed
    // working copy passed as the fifth argument.
    state.nextMz = 0;
    EXPECT_EQ(CalculateThrashNoise(900, state, r, r.data.data(), zeros.data(), r.point_count, recomputed),
              before.noise);
    // The width is also left unchanged when the working copy has no spread.
    EXPECT_EQ(state.noiseWidth, before.noiseWidth);
}

// The cut falls between 4.99 and 5.0, which matches the product of the first two arguments (2.5 x
// 2.0). A value exactly at the cut is kept.
TEST(ThrashNoise, ProfilePassZeroesBelowTheLevel) {
    float v[] = {1.0f, 5.0f, 4.99f, 10.0f};
    ProfileThrashData(2.5, 2.0, v, 4);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 5.0f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(v[3], 10.0f);
}

TEST(ClusterSubtraction, RemovesTheClusterDownToTheNoise) {
    const AveragineTable table = ShippedAveragineTable();
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    spec.noiseSigma = 0;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {{6000, 6, 2000}}, table);
    std::vector<float> work(r.data.begin(), r.data.end());
    const ClusterSignal sig(r, work.data(), r.point_count);
    const double noise = 10, width = 1;
    // The 6+ ion of neutral mass 6000 has its monoisotopic peak at 6000 / 6 + proton, i.e. 1000 +
    // kProtonMass.
    const double mono = 6000.0 / 6 + kProtonMass;
    const TheoreticalCluster c = calc_distrib(mono, 6, noise, sig, table, {}, kIsotopeSpacing);
    double q[kDistributionSize];
    // n, the number of theoretical points, is passed to the subtraction as the count of pairs to
    // use.
    const int n = static_cast<int>(distrib_calculation(mono, 6, q, DISTRIB_COUNT, table, {}, 1));
    SubtractMatchedPeaks(work, sig, mono, 6, c.pairs, n, noise, 10, width);
    // A higher m/z maps to a lower point index here, so mono + 3 gives the first point and mono -
    // 0.5 the last.
    const long long first = static_cast<long long>(sig.axis.toPoint(mono + 3));
    const long long last = static_cast<long long>(sig.axis.toPoint(mono - 0.5));
    float left = 0, lowest = 1e9f;
    for (long long p = first; p <= last; ++p) {
        left = std::max(left, work[static_cast<std::size_t>(p)]);
        lowest = std::min(lowest, work[static_cast<std::size_t>(p)]);
    }
    // The bound works out to 10 + 40 = 50, against a cluster 2000 high.
    EXPECT_LT(left, 10 + 0.02 * 2000); // what is left is small against the cluster
    EXPECT_GE(lowest, 10.0f);          // nothing below the noise level
}

TEST(ClusterSubtraction, PairsAtOrBelowTheSignalToNoiseLimitLeaveTheDataAlone) {
    const AveragineTable table = ShippedAveragineTable();
    ClusterSpectrumSpec spec;
    spec.points = 1 << 16;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {{3000, 3, 500}}, table);
    std::vector<float> work(r.data.begin(), r.data.end());
    const ClusterSignal sig(r, work.data(), r.point_count);
    ThrashTheoryPairs pairs{};
    // Built as noise + 2 x width x 1.5 = 13, so (13 - 10) / (2 x 1.0) is exactly 1.5.
    pairs[0] = {3000.0 / 3 + kProtonMass, 10 + 2 * 1.0 * 1.5}; // S/N exactly 1.5
    SubtractMatchedPeaks(work, sig, pairs[0].mz, 3, pairs, 1, 10, 10, 1.0);
    // Every sample must still equal the original record's, bit for bit.
    EXPECT_TRUE(std::equal(work.begin(), work.end(), r.data.begin()));
}

} // namespace
