// The cluster fit on a hand-computed two-peak cluster, the reliability table, and the scaled
// theoretical cluster.
#include "analysis/tools/thrash/cluster_fit.h"
#include "analysis/tools/thrash/theoretical_cluster.h"
#include "analysis/workbench/calibration/conversions.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A fine mass-domain axis over 950-1060 m/z holding flat-topped peaks: 100 over 1000 +- 0.2
// and 40 over 1001.00235 +- 0.2, zero elsewhere. Flat tops make every trial position near
// m/z 1000 read the same values, so the figure of merit can be worked out by hand.
SpectrumRecord PlateauRecord() {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = 1 << 16;
    r.detect_mode = DETECT_POSITIVE_HETERODYNE;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 1e8;
    r.cal_b = 0;
    r.reference_frequency = 1e8 / 1060;
    r.bandwidth = 1e8 / 950 - 1e8 / 1060;
    std::vector<float> v(static_cast<std::size_t>(r.point_count), 0.0f);
    for (int p = 0; p < r.point_count; ++p) {
        const double mz = One_pt_tomass(p, r);
        if (std::fabs(mz - 1000.0) <= 0.2)
            v[static_cast<std::size_t>(p)] = 100;
        else if (std::fabs(mz - (1000.0 + kIsotopeSpacing)) <= 0.2)
            v[static_cast<std::size_t>(p)] = 40;
    }
    r.data.assign(v.begin(), v.end());
    return r;
}

// theory {1, 0.5}: B = 1, h = 1, J = 100; at 1000 Da the harmonic threshold is 0.1. With
// noise 0 the residuals are (1 - 1/s)^2 + (0.5 - 0.4/s)^2, valleys and the pre-peak are 0.
// The best of the eleven scales is s = 0.95: 0.0090028 (0.00277008 + 0.00623269).
//   full:   nEff = 5, FOM = 5/0.00900277 - 5/1.25 = 551.385
//   simple: nEff = 2, FOM = 2/0.00900277 - 2/1.25 = 220.554
TEST(ClusterFit, HandComputedTwoPeakCluster) {
    const SpectrumRecord r = PlateauRecord();
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const double theory[kDistributionSize] = {1.0, 0.5, -1.0};
    const int count = 200;
    for (const auto& [simple, expected] : {std::pair{0, 551.385}, std::pair{1, 220.554}}) {
        for (bool fast : {false, true}) {
            std::vector<double> results(2 * count, -7.0);
            match(0, 1, 0, 1, 999.95, 1000.05, count, simple, theory, sig, results.data(), fast);
            double best = 0;
            int at = 0;
            for (int i = 0; i < count; ++i) {
                if (results[i] > best) {
                    best = results[i];
                    at = i;
                }
            }
            EXPECT_NEAR(best, expected, 0.01) << "simple " << simple << " fast " << fast;
            EXPECT_NEAR(results[at + count], 0.95 * 100, 1e-9); // the carried scale s x J
            // Credited at the most abundant (here the monoisotopic) peak's point from the range end.
            const double X = One_pt_tomass(static_cast<int>(One_mass_topt(1000.05, r)) + at, r);
            EXPECT_GT(X, 999.94);
            EXPECT_LT(X, 1000.06);
        }
    }
}

TEST(ClusterFit, NoSignalOrAnEmptyRangeScoresZero) {
    const SpectrumRecord r = PlateauRecord();
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const double theory[kDistributionSize] = {1.0, 0.5, -1.0};
    std::vector<double> results(40, -1.0);
    match(0, 1, 0, 1, 1030, 1030.1, 20, 0, theory, sig, results.data()); // flat zero data
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(results[i], 0.0);
    match(0, 1, 0, 1, 1000.1, 1000.0, 20, 0, theory, sig, results.data()); // end below start
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(results[i], 0.0);
}

// Below 1500 Da a weak first isotope (S/N under 1.5) scores 0 however well the rest fits.
TEST(ClusterFit, LowMassGuard) {
    SpectrumRecord r = PlateauRecord();
    std::vector<float> v(r.data.begin(), r.data.end());
    for (float& x : v)
        x = x == 100 ? 2.0f : x; // first isotope at S/N 1 with noise width 1
    r.data.assign(v.begin(), v.end());
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const double theory[kDistributionSize] = {1.0, 0.5, -1.0};
    std::vector<double> results(400);
    match(0, 1, 0, 1, 999.95, 1000.05, 200, 0, theory, sig, results.data());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(results[i], 0.0);
}

TEST(Reliability, FormsPerCharge) {
    // FOM 0: the power forms give 0, the exponential forms their constant.
    EXPECT_EQ(convert_FOM_to_RL(0, 1), 0.0);
    EXPECT_EQ(convert_FOM_to_RL(0, 3), 0.0);
    EXPECT_EQ(convert_FOM_to_RL(0, 4), 0.0);
    EXPECT_EQ(convert_FOM_to_RL(0, 6), 0.0);
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 2), std::exp(-19.504));
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 5), std::exp(-27.37));
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 7), std::exp(-30.0));
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 8), std::exp(-17.028));
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 12), std::exp(-18.901));
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 16), std::exp(-6.0));
    EXPECT_DOUBLE_EQ(convert_FOM_to_RL(0, 0), std::exp(-6.0));
    // The hand-computed cluster's FOM as a singly charged ion.
    EXPECT_NEAR(convert_FOM_to_RL(551.385, 1), std::exp(-17.26 * std::pow(551.385, -1.6591)), 1e-12);
    EXPECT_GT(convert_FOM_to_RL(551.385, 1), 0.99);
    EXPECT_NEAR(convert_FOM_to_RL(10, 4), std::exp(-500 * std::pow(10.0, -3.4658)), 1e-15);
}

// The plateau cluster against a table whose rows 0 and 1 are {1, 0.4}: the level is the single window
// at the monoisotopic peak (100), every candidate scale reads 100 and 40, and the pairs are
// laid out 1.0029 apart with heights q x s + noise.
TEST(TheoreticalCluster, ScalesToTheMeasuredLevel) {
    const SpectrumRecord r = PlateauRecord();
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    AveragineTable table;
    for (int row : {0, 1}) {
        table.at(row, 0) = 1.0;
        table.at(row, 1) = 0.4;
    }
    const TheoreticalCluster c = calc_distrib(1000.0, 1, 0, sig, table, {}, kLayoutSpacing);
    EXPECT_EQ(c.pointCount, 2);
    EXPECT_EQ(c.mostAbundant, 0);
    EXPECT_NEAR(c.scale, 100.0, 1e-9); // s = 1 fits exactly: residual 0
    EXPECT_DOUBLE_EQ(c.pairs[0].mz, 1000.0);
    EXPECT_DOUBLE_EQ(c.pairs[1].mz, 1000.0 + kLayoutSpacing);
    EXPECT_NEAR(c.pairs[1].abundance, 40.0, 1e-9);
    EXPECT_EQ(c.pairs[2].mz, 0.0);
}

} // namespace

namespace {

// The fast layout (positions whose peak test is known to fail left out, window maxima from the
// range-maximum table, the harmonic sums once) scored in pieces in any order gives every figure
// of the plain layout scored in one walk: FOM and carried scale alike. Noisy spectra of three
// record lengths, charges whose windows span a few points to hundreds, two peak levels.
TEST(ClusterFit, PiecesOfTheFastLayoutGiveThePlainFigures) {
    const AveragineTable table = ShippedAveragineTable();
    const std::vector<InjectedCluster> clusters = {{1198.61, 1, 900},
                                                   {4402.2016, 4, 1600},
                                                   {8405.3312, 7, 700},
                                                   {16250.870, 11, 1000},
                                                   {24873.551, 15, 800}};
    for (const int points : {1 << 16, 1 << 18, 1 << 20}) {
        for (const double noiseSigma : {2.0, 25.0}) {
            ClusterSpectrumSpec spec;
            spec.points = points;
            spec.noiseBase = 60;
            spec.noiseSigma = noiseSigma;
            const SpectrumRecord r = MakeClusterSpectrum(spec, clusters, table);
            const ClusterSignal sig(r, r.data.data(), r.point_count);
            for (const InjectedCluster& c : clusters) {
                const double sp = kIsotopeSpacing / c.charge;
                const double mono = c.monoMass / c.charge + kProtonMass;
                double theory[kDistributionSize];
                distrib_calculation(mono, c.charge, theory, DISTRIB_COUNT, table, {}, 1);
                const double startMz = mono - 2 * sp, endMz = mono + 3 * sp;
                const int count = 4000;
                for (const double peakLevel : {3.0, 10.0}) {
                    const auto what = ::testing::Message()
                                      << points << " points, noise " << noiseSigma << ", charge " << c.charge
                                      << ", peak level " << peakLevel;
                    const double creditTop = endMz + 6 * sp;
                    std::vector<double> plain(2 * count, -1.0), pieces(2 * count, -1.0);
                    match(60, noiseSigma, peakLevel, c.charge, startMz, endMz, count, 0, theory, sig,
                          plain.data(), false, MatchLayout{creditTop, std::nullopt, true, false, false});
                    ClusterFitPass pass(60, noiseSigma, peakLevel, c.charge, startMz, endMz, count, 0, theory,
                                        sig, false, MatchLayout{creditTop, std::nullopt, true, true, true});
                    const long long piece = 37;
                    for (long long first = (pass.positions() / piece) * piece; first >= 0; first -= piece)
                        pass.score(first, first + piece);
                    pass.credit(pieces.data());
                    int scored = 0;
                    for (int i = 0; i < 2 * count; ++i) {
                        scored += i < count && plain[static_cast<std::size_t>(i)] > 0;
                        ASSERT_EQ(pieces[static_cast<std::size_t>(i)], plain[static_cast<std::size_t>(i)])
                            << what << ", result " << i;
                    }
                    EXPECT_GT(scored, 0) << what;
                }
            }
        }
    }
}

} // namespace
