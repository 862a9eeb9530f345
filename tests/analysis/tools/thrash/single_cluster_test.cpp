// The single-cluster determination between two cursors, and the hand-placed (Newmatch) cluster.
#include "analysis/tools/thrash/cluster_fit.h"
#include "analysis/tools/thrash/single_cluster.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two clusters, 4003.12 Da at 4+ and 6104.55 Da at 6+, each alone on its own record with noise,
// must come back with their charge, a mass within 10 ppm, and fields that agree with one another.
TEST(SingleCluster, CursorsAroundOneClusterGiveItsChargeAndMass) {
    const AveragineTable table = ShippedAveragineTable();
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    spec.noiseSigma = 0.5;
    for (const auto& [mass, z] : {std::pair{4003.12, 4}, std::pair{6104.55, 6}}) {
        const SpectrumRecord r = MakeClusterSpectrum(spec, {{mass, z, 2000, {}}}, table);
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        const double mono = mass / z + kProtonMass;
        // The cursors run from 0.3 m/z below the monoisotopic m/z to 6.0/z above it, so for the 4+
        // the window ends 1.5 m/z past the monoisotopic peak.
        const SingleCluster c = DetermineCluster(mono - 0.3, mono + 6.0 / z, sig, table, {});
        EXPECT_EQ(c.charge, z);
        EXPECT_LT(std::fabs(c.monoMass - mass) / mass * 1e6, 10.0) << c.monoMass;
        // The most abundant mass must sit a whole number of kSingleIsotopeOffset steps,
        // abundantIndex of them, above the monoisotopic mass.
        EXPECT_NEAR(c.abundantMass, c.monoMass + c.abundantIndex * kSingleIsotopeOffset, 1e-9);
        // The reliability must be the one convert_FOM_to_RL derives from the fit's figure and the
        // charge.
        EXPECT_DOUBLE_EQ(c.reliability, convert_FOM_to_RL(c.fom, z));
        EXPECT_GT(c.cluster.pointCount, 3);
    }
}

TEST(SingleCluster, NewmatchPlacesTheClusterWithFigureFifteen) {
    const AveragineTable table = ShippedAveragineTable();
    ClusterSpectrumSpec spec;
    spec.points = 1 << 17;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {{3000, 3, 1000, {}}}, table);
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    // A 3000 Da cluster at 3+ lies near m/z 1001, so 995 to 1010 brackets it; charge 3 is given,
    // as a user picks it.
    const std::vector<double> scores = NewmatchScores(995, 1010, 3, sig, table, {});
    ASSERT_FALSE(scores.empty());
    // The graph's best point names the cluster's most abundant peak.
    std::size_t best = 0;
    for (std::size_t i = 1; i < scores.size(); ++i)
        best = scores[i] > scores[best] ? i : best;
    const NewmatchPick pick = NewmatchPoint(static_cast<double>(best), 995, 1010, 3, sig, table, {});
    const SingleCluster c = ClusterAtPoint(pick.point, 3, 15, sig, table, {}, pick.mostAbundant);
    // Within one data point (0.01 m/z here): the tool reports the m/z of a point.
    EXPECT_NEAR(c.monoMass, 3000.0, 0.035);
    // The reliability follows from the fixed figure 15 passed to ClusterAtPoint, not from a fit.
    EXPECT_DOUBLE_EQ(c.reliability, convert_FOM_to_RL(15, 3));
}

// With no clusters injected an empty AveragineTable is enough, and the spread reflects only the
// record's noise.
TEST(SingleCluster, SpreadOfFlatDataIsZeroAndOfNoisePositive) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 14;
    spec.noiseBase = 0;
    spec.noiseSigma = 0;
    const SpectrumRecord flat = MakeClusterSpectrum(spec, {}, AveragineTable{});
    const ClusterSignal a(flat, flat.data.data(), flat.point_count);
    EXPECT_EQ(SingleClusterSpread(1000, 1010, a), 0.0);
    spec.noiseBase = 5;
    spec.noiseSigma = 4;
    const SpectrumRecord noisy = MakeClusterSpectrum(spec, {}, AveragineTable{});
    const ClusterSignal b(noisy, noisy.data.data(), noisy.point_count);
    EXPECT_GT(SingleClusterSpread(1000, 1010, b), 0.0);
}

} // namespace
