// The range run on a synthetic spectrum of overlapping averagine clusters: every injected
// cluster is found with its charge and its monoisotopic mass within 10 ppm, and nothing else is
// reported above the reliability threshold.
#include "analysis/tools/averagine/averagine_generator.h"
#include "analysis/tools/thrash/thrash_run.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

// Every field of two cluster lists, bit for bit.
void ExpectSameClusters(const std::vector<ThrashClusterRecord>& a, const std::vector<ThrashClusterRecord>& b,
                        const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ThrashClusterRecord &x = a[i], &y = b[i];
        EXPECT_EQ(x.charge, y.charge) << what << ", cluster " << i;
        EXPECT_EQ(x.monoisotopicMz, y.monoisotopicMz) << what << ", cluster " << i;
        EXPECT_EQ(x.abundantIndex, y.abundantIndex) << what << ", cluster " << i;
        EXPECT_EQ(x.reliability, y.reliability) << what << ", cluster " << i;
        EXPECT_EQ(x.monoMass, y.monoMass) << what << ", cluster " << i;
        EXPECT_EQ(x.abundantMass, y.abundantMass) << what << ", cluster " << i;
        EXPECT_EQ(x.abundantMz, y.abundantMz) << what << ", cluster " << i;
        EXPECT_EQ(x.pointCount, y.pointCount) << what << ", cluster " << i;
        EXPECT_EQ(x.reliabilityText, y.reliabilityText) << what << ", cluster " << i;
        EXPECT_EQ(x.peakNumber, y.peakNumber) << what << ", cluster " << i;
        for (int k = 0; k < kDistributionSize; ++k) {
            EXPECT_EQ(x.theoryPairs[k].mz, y.theoryPairs[k].mz)
                << what << ", cluster " << i << ", pair " << k;
            EXPECT_EQ(x.theoryPairs[k].abundance, y.theoryPairs[k].abundance)
                << what << ", cluster " << i << ", pair " << k;
        }
    }
}

// The fast form (charge scan only where the first charge is unreliable, all charges' fits
// scored in one pass on the workers, rejected windows remembered, known outcomes left out)
// finds exactly what the literal form finds: on quiet and noisy spectra of 65 536, a quarter
// million and a million points (a few to hundreds of points per isotope spacing).
TEST(ThrashRun, FastAndLiteralFormsAgree) {
    const AveragineTable table = ShippedAveragineTable();
    struct Case {
        int points;
        double noiseSigma, beginMz, endMz;
        std::size_t atLeast;
    };
    for (const Case& c : {Case{1 << 16, 2, 600, 1850, 5}, Case{1 << 18, 2, 1000, 1300, 5},
                          Case{1 << 18, 12, 1000, 1300, 3}, Case{1 << 20, 12, 1150, 1250, 2}}) {
        ClusterSpectrumSpec spec;
        spec.points = c.points;
        spec.noiseSigma = c.noiseSigma;
        const SpectrumRecord record = MakeClusterSpectrum(spec, kInjected, table);
        ThrashParameters p;
        p.beginMz = c.beginMz;
        p.endMz = c.endMz;
        p.maximumMass = 40000;
        std::vector<ThrashClusterRecord> fast, literal;
        RunThrash(record, table, ClusterModelSettings{}, p, fast, kThrashCapacity, {}, ThrashRunMode::Fast);
        RunThrash(record, table, ClusterModelSettings{}, p, literal, kThrashCapacity, {},
                  ThrashRunMode::Literal);
        const std::string what = std::to_string(c.points) + " points, noise " + std::to_string(c.noiseSigma);
        ExpectSameClusters(fast, literal, what);
        EXPECT_GE(fast.size(), c.atLeast) << what;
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

namespace {

// A ubiquitin-like protein (C378 H629 N105 O118 S1, monoisotopic 8559.6167 Da) at several
// charges with the isotope pattern of its own composition, which the averagine model only
// approximates: each charge state is reported once, with its monoisotopic mass. Narrow peaks of
// a spectrum without zero fill, of a few points each, lie closer together than the fit's trial
// positions step, so a position an isotope off can land nearer the tops than the right one;
// peaks spanning many points (as after zero fills) are placed a few points off the tops.
// Reported an isotope off, a charge state's subtraction leaves its other end standing, which
// was reported again on the far side of the truth.
TEST(ThrashRun, EachChargeStateOfAProteinIsReportedOnce) {
    const AveragineTable table = ShippedAveragineTable();
    const double mono = kUbiquitinLikeMonoMass;
    struct Case {
        int points;
        double widthPoints;
        double lowMz, highMz; // of the spectrum
        int firstCharge, lastCharge;
        double ppm; // the fit places wide peaks a few points off their tops
    };
    for (const Case& w : {Case{1 << 19, 1.5, 600, 1400, 7, 12, 5}, Case{1 << 19, 6, 600, 1400, 7, 12, 10},
                          Case{1 << 20, 1, 550, 1900, 6, 12, 5}, Case{1 << 21, 1.5, 550, 1900, 6, 12, 5},
                          Case{1 << 21, 8, 550, 1900, 6, 12, 10}}) {
        ClusterSpectrumSpec spec;
        spec.points = w.points;
        spec.lowMz = w.lowMz;
        spec.highMz = w.highMz;
        spec.widthPoints = w.widthPoints;
        const SpectrumRecord record =
            MakeClusterSpectrum(spec, UbiquitinLikeIons(w.firstCharge, w.lastCharge), table);
        ThrashParameters p;
        p.beginMz = w.lowMz + 50;
        p.endMz = w.highMz - 50;
        std::vector<ThrashClusterRecord> found;
        RunThrash(record, table, ClusterModelSettings{}, p, found);
        const std::string at =
            "points " + std::to_string(w.points) + " width " + std::to_string(w.widthPoints);
        for (int z = w.firstCharge; z <= w.lastCharge; ++z) {
            int times = 0;
            for (const ThrashClusterRecord& c : found)
                if (c.charge == z) {
                    ++times;
                    EXPECT_LT(Ppm(c.monoMass, mono), w.ppm)
                        << at << " charge " << z << " mass " << c.monoMass;
                }
            EXPECT_EQ(times, 1) << at << " charge " << z;
        }
        EXPECT_EQ(found.size(), static_cast<std::size_t>(w.lastCharge - w.firstCharge + 1)) << at;
    }
}

// Two clusters side by side: 16067.18 Da at 17+ (most abundant peak at m/z 946.73) just above
// 25488.34 Da at 27+. The window that first holds the 17+ cluster ends at m/z 946.5, so its apex
// is the 17+ cluster's sixth isotope, four below the most abundant one. Every trial position
// must be credited at its own most abundant peak: the 17+ ion is reported once, at its mass,
// and the 27+ ion beside it is found too.
TEST(ThrashRun, AClusterWhoseMostAbundantPeakLiesAboveTheWindowsApex) {
    const AveragineTable table = ShippedAveragineTable();
    const std::vector<InjectedCluster> ions = {{16067.179, 17, 1249, {}}, {25488.343, 27, 567, {}}};
    ClusterSpectrumSpec spec;
    spec.points = 1 << 20;
    spec.lowMz = 550;
    spec.highMz = 1900;
    const SpectrumRecord record = MakeClusterSpectrum(spec, ions, table);
    ThrashParameters p;
    p.beginMz = 900;
    p.endMz = 1000;
    p.maximumMass = 40000;
    std::vector<ThrashClusterRecord> found;
    RunThrash(record, table, ClusterModelSettings{}, p, found);
    ASSERT_EQ(found.size(), 2u);
    for (const InjectedCluster& in : ions) {
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](const ThrashClusterRecord& c) { return c.charge == in.charge; });
        ASSERT_NE(it, found.end()) << "charge " << in.charge;
        EXPECT_LT(Ppm(it->monoMass, in.monoMass), 5) << "charge " << in.charge << " mass " << it->monoMass;
    }
}

} // namespace

namespace {

// The subtraction of an accepted charge state of the protein, at the place the run found it and
// with the heights fitted there, leaves only a small part of its tallest peak: nothing from
// which a second cluster could be fitted on the same peaks. Wide peaks (many points each, as
// after zero fills) on which the fit places the cluster a few points off the peaks' tops too.
TEST(ClusterSubtraction, AFoundChargeStateOfAProteinIsRemovedToTheNoise) {
    const AveragineTable table = ShippedAveragineTable();
    for (const double width : {1.5, 6.0}) {
        ClusterSpectrumSpec spec;
        spec.lowMz = 600;
        spec.highMz = 1400;
        spec.widthPoints = width;
        const SpectrumRecord record = MakeClusterSpectrum(spec, UbiquitinLikeIons(7, 12), table);
        ThrashParameters p;
        p.beginMz = 650;
        p.endMz = 1350;
        std::vector<ThrashClusterRecord> found;
        RunThrash(record, table, ClusterModelSettings{}, p, found);
        ASSERT_FALSE(found.empty());
        for (const ThrashClusterRecord& c : found) {
            if (&c != &*std::find_if(found.begin(), found.end(),
                                     [&](const ThrashClusterRecord& o) { return o.charge == c.charge; }))
                continue; // the first cluster of each charge
            std::vector<float> work(record.data.begin(), record.data.end());
            const ClusterSignal sig(record, work.data(), record.point_count);
            ThrashNoiseState state;
            bool recomputed = false;
            const double noise = CalculateThrashNoise(c.monoisotopicMz - 1, state, record, record.data.data(),
                                                      work.data(), record.point_count, recomputed);
            const TheoreticalCluster fitted =
                calc_distrib(c.monoisotopicMz, c.charge, noise, sig, table, {}, kIsotopeSpacing);
            SubtractMatchedPeaks(work, sig, c.monoisotopicMz, c.charge, fitted.pairs, fitted.pointCount,
                                 noise, p.peakLevel, state.noiseWidth);
            const long long first = PointTrunc(sig.axis.toPoint(c.monoisotopicMz + 16.0 / c.charge));
            const long long last = PointTrunc(sig.axis.toPoint(c.monoisotopicMz - 0.5 / c.charge));
            float tallest = 0, left = 0;
            for (long long i = first; i <= last; ++i) {
                tallest = std::max(tallest, record.data[static_cast<std::size_t>(i)]);
                left = std::max(left, work[static_cast<std::size_t>(i)]);
            }
            EXPECT_LT(left - noise, 0.1 * (tallest - noise))
                << "width " << width << " charge " << c.charge << " left " << left << " of " << tallest;
        }
    }
}

} // namespace

namespace {

// A 3+ cluster whose monoisotopic peak (m/z 714.65) lies between the third and fourth isotopes of
// a 1+ cluster (m/z 712.4), among clusters of charges 1 to 4, on spectra of a million points and
// more whose peaks are a point or two wide. The fit read the data along a straight line from a
// cluster's monoisotopic point, some points off the peaks across a 1+ cluster there: the 1+
// clusters failed the threshold or fitted best an isotope off, and the 3+ was lost where its
// monoisotopic peak was the first trial position of a window's range, which was not credited.
TEST(ThrashRun, AThreeChargeClusterAmongTheIsotopesOfAChargeOneCluster) {
    const AveragineTable table = ShippedAveragineTable();
    const auto ion = [](double monoMz, int z, double height, std::vector<double> pattern = {}) {
        return InjectedCluster{(monoMz - kProtonMass) * z, z, height, std::move(pattern)};
    };
    const std::vector<InjectedCluster> ions = {ion(712.4, 1, 18000, {1, 0.38, 0.08, 0.01}),
                                               ion(714.65, 3, 12000), ion(709.9, 2, 9000),
                                               ion(718.3371, 4, 7000), ion(721.6, 1, 6000)};
    struct Case {
        int points;
        double widthPoints;
    };
    for (const Case& w : {Case{1 << 20, 1.7}, Case{1 << 21, 1.7}}) {
        ClusterSpectrumSpec spec;
        spec.points = w.points;
        spec.lowMz = 550;
        spec.highMz = 1900;
        spec.widthPoints = w.widthPoints;
        const SpectrumRecord record = MakeClusterSpectrum(spec, ions, table);
        ThrashParameters p;
        p.beginMz = 700;
        p.endMz = 730;
        std::vector<ThrashClusterRecord> found;
        RunThrash(record, table, ClusterModelSettings{}, p, found);
        const std::string at =
            "points " + std::to_string(w.points) + " width " + std::to_string(w.widthPoints);
        for (const InjectedCluster& in : ions) {
            int times = 0;
            for (const ThrashClusterRecord& c : found)
                times += c.charge == in.charge && Ppm(c.monoMass, in.monoMass) < 5;
            EXPECT_EQ(times, 1) << at << " charge " << in.charge << " mass " << in.monoMass;
        }
        EXPECT_EQ(found.size(), ions.size()) << at;
    }
}

} // namespace

namespace {

// A 2+ cluster alone on a spectrum of two million points whose peaks are narrower than the
// window fit's trial positions step: the one position that fits is the first of a window's
// range (its monoisotopic peak, two isotopes below the window's apex), which must be credited.
TEST(ThrashRun, TheFirstTrialPositionOfAWindowsRangeIsCredited) {
    const AveragineTable table = ShippedAveragineTable();
    const std::vector<InjectedCluster> ions = {{(708.6566 - kProtonMass) * 2, 2, 12000, {}}};
    ClusterSpectrumSpec spec;
    spec.points = 1 << 21;
    spec.lowMz = 550;
    spec.highMz = 1900;
    spec.widthPoints = 1.7;
    const SpectrumRecord record = MakeClusterSpectrum(spec, ions, table);
    ThrashParameters p;
    p.beginMz = 700;
    p.endMz = 720;
    std::vector<ThrashClusterRecord> found;
    RunThrash(record, table, ClusterModelSettings{}, p, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].charge, 2);
    EXPECT_LT(Ppm(found[0].monoMass, ions[0].monoMass), 5) << found[0].monoMass;
}

} // namespace
