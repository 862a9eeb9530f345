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

namespace {

// The fast form (charge scan only where the first charge is unreliable, fits on the workers,
// rejected windows remembered) finds exactly what the literal form finds.
TEST(ThrashRun, FastAndLiteralFormsAgree) {
    const AveragineTable table = ShippedAveragineTable();
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    const SpectrumRecord record = MakeClusterSpectrum(spec, kInjected, table);
    ThrashParameters p;
    p.beginMz = 1000;
    p.endMz = 1300;
    p.maximumMass = 40000;
    std::vector<ThrashClusterRecord> fast, literal;
    RunThrash(record, table, ClusterModelSettings{}, p, fast, kThrashCapacity, {}, ThrashRunMode::Fast);
    RunThrash(record, table, ClusterModelSettings{}, p, literal, kThrashCapacity, {}, ThrashRunMode::Literal);
    ASSERT_EQ(fast.size(), literal.size());
    ASSERT_GE(fast.size(), 5u);
    for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].charge, literal[i].charge);
        EXPECT_EQ(fast[i].monoisotopicMz, literal[i].monoisotopicMz);
        EXPECT_EQ(fast[i].reliability, literal[i].reliability);
    }
}

TEST(ThrashRun, StopKeepsWhatWasFoundAndTheCapHolds) {
    const AveragineTable table = ShippedAveragineTable();
    const SpectrumRecord record = MakeClusterSpectrum({}, kInjected, table);
    ThrashParameters p;
    p.beginMz = 600;
    p.endMz = 1850;
    p.maximumMass = 40000;
    std::vector<ThrashClusterRecord> found;
    ThrashRunHooks hooks;
    int reported = 0;
    hooks.clusterFound = [&](const ThrashClusterRecord&, int, const ClusterSignal&) { ++reported; };
    hooks.stopRequested = [&] { return reported >= 3; }; // Stop pressed after the third cluster
    ThrashRunOutcome o = RunThrash(record, table, {}, p, found, kThrashCapacity, hooks);
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(found.size(), 3u);
    // An existing list of 998 rows leaves room for two more.
    std::vector<ThrashClusterRecord> full(998);
    o = RunThrash(record, table, {}, p, full, kThrashCapacity);
    EXPECT_TRUE(o.capReached);
    EXPECT_EQ(full.size(), 1000u);
    EXPECT_EQ(full[998].peakNumber, 1); // the appended clusters number from 1 again
}

} // namespace

namespace {

// A Min Fit Threshold at or below 0.5 runs as 0.5; negative ions report their neutral masses
// with the protons added.
TEST(ThrashRun, LowThresholdAndNegativeIons) {
    const AveragineTable table = ShippedAveragineTable();
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    SpectrumRecord record = MakeClusterSpectrum(spec, kInjected, table);
    ThrashParameters p;
    p.beginMz = 1000;
    p.endMz = 1120;
    p.maximumMass = 40000;
    std::vector<ThrashClusterRecord> at03, at05;
    p.minFit = 0.3;
    RunThrash(record, table, {}, p, at03);
    p.minFit = 0.5;
    RunThrash(record, table, {}, p, at05);
    ASSERT_EQ(at03.size(), at05.size());
    for (std::size_t i = 0; i < at03.size(); ++i)
        EXPECT_EQ(at03[i].monoisotopicMz, at05[i].monoisotopicMz);

    std::vector<ThrashClusterRecord> positive, negative;
    p.minFit = 0.95;
    RunThrash(record, table, {}, p, positive);
    record.trap_voltage = -1.0;
    RunThrash(record, table, {}, p, negative);
    ASSERT_FALSE(positive.empty());
    for (const ThrashClusterRecord& n : negative) {
        EXPECT_NEAR(n.monoMass, n.charge * n.monoisotopicMz + n.charge * kProtonMass, 1e-9);
        EXPECT_NEAR(n.abundantMass, n.charge * n.abundantMz + n.charge * kProtonMass, 1e-9);
    }
    for (const ThrashClusterRecord& q : positive)
        EXPECT_NEAR(q.monoMass, q.charge * q.monoisotopicMz - q.charge * kProtonMass, 1e-9);
}

} // namespace
