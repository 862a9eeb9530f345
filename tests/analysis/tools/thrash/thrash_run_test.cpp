// The range run on a synthetic spectrum of overlapping averagine clusters: every injected
// cluster is found with its charge and its monoisotopic mass within 10 ppm, and nothing else is
// reported above the reliability threshold.
#include "analysis/tools/thrash/thrash_run.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Charges 1-15, masses 2-30 kDa, clusters 2, 3 and 4 overlapping in m/z.
const std::vector<InjectedCluster> kInjected = {
    {2011.9871, 2, 1500}, {8405.3312, 7, 900},   {8421.4050, 7, 700},   {12811.004, 10, 1200},
    {5511.7713, 5, 1000}, {1499.7301, 1, 1800},  {24873.551, 15, 2000}, {21544.118, 13, 1100},
    {3099.4421, 3, 1300}, {16250.870, 11, 1000}, {4402.2016, 4, 1600},  {25601.437, 14, 1400},
};

double Ppm(double a, double b) {
    return std::fabs(a - b) / b * 1e6;
}

TEST(ThrashRun, RecoversEveryInjectedClusterAndNothingElse) {
    const AveragineTable table = ShippedAveragineTable();
    const SpectrumRecord record = MakeClusterSpectrum({}, kInjected, table);
    ThrashParameters p;
    p.beginMz = 600;
    p.endMz = 1850;
    p.maximumMass = 40000;
    std::vector<ThrashClusterRecord> found;
    const ThrashRunOutcome outcome = RunThrash(record, table, ClusterModelSettings{}, p, found);
    EXPECT_FALSE(outcome.capReached);
    for (const InjectedCluster& in : kInjected) {
        bool hit = false;
        for (const auto& c : found)
            hit = hit || (c.charge == in.charge && Ppm(c.monoMass, in.monoMass) < 10);
        EXPECT_TRUE(hit) << "mass " << in.monoMass << " charge " << in.charge;
    }
    for (const auto& c : found) {
        bool injected = false;
        for (const InjectedCluster& in : kInjected)
            injected = injected || (c.charge == in.charge && Ppm(c.monoMass, in.monoMass) < 10);
        EXPECT_TRUE(injected) << "false cluster: mass " << c.monoMass << " charge " << c.charge << " RL "
                              << c.reliability;
    }
}

} // namespace
