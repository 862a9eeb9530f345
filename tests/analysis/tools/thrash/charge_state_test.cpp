// Charge state from the periodicity of isotope peaks: both scores and their product on
// clusters of known charge.
#include "analysis/tools/thrash/charge_state.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ChargeState : public ::testing::Test {
protected:
    static void SetUpTestSuite() { table_ = new AveragineTable(ShippedAveragineTable()); }
    static void TearDownTestSuite() { delete table_; }
    static AveragineTable* table_;
};
AveragineTable* ChargeState::table_ = nullptr;

TEST_F(ChargeState, KnownClustersGiveTheirCharge) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    for (int z : {2, 3, 5, 8, 11, 13}) {
        const double mass = 1050.0 * z; // m/z near 1051
        const SpectrumRecord r = MakeClusterSpectrum(spec, {{mass, z, 1000}}, *table_);
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        double q[kDistributionSize];
        const double mono = mass / z + kProtonMass;
        const int a =
            static_cast<int>(distrib_calculation(mono, z, q, DISTRIB_MOST_ABUNDANT, *table_, {}, 1));
        const double apex = mono + a * kIsotopeSpacing / z;
        const ChargeScores s =
            combo_cd(static_cast<float>(apex - 0.6), static_cast<float>(apex + 0.6), sig, false, 30);
        EXPECT_EQ(s.charge, z);
        ASSERT_EQ(s.fourier.size(), 180u);
        // Each score on its own stands higher at the charge than half a charge below it (the
        // Fourier score of sharp peaks is as strong at the harmonics 2z, 3z, ...).
        const std::size_t at = static_cast<std::size_t>(6 * z - 1), below = at - 3;
        EXPECT_GT(s.fourier[at], s.fourier[below]) << z;
        EXPECT_GT(s.autocorrelation[at], s.autocorrelation[below]) << z;
    }
}

TEST_F(ChargeState, ChargesUpToOneAreOutsideTheFourierScore) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {{3000, 3, 1000}}, *table_);
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    std::vector<double> scores;
    fcharge(1000.0, 1002.0, scores, sig, false, 30); // 2 m/z wide: kept frequencies above 1
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scores[static_cast<std::size_t>(i)], 0.0) << i;
}

TEST_F(ChargeState, AWindowWithoutPointsScoresZero) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 12;
    const SpectrumRecord r = MakeClusterSpectrum(spec, {}, *table_);
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const ChargeScores s = combo_cd(1000.0f, 1000.0001f, sig, false, 20);
    EXPECT_EQ(s.charge, 0);
    EXPECT_EQ(*std::max_element(s.product.begin(), s.product.end()), 0.0);
}

// From the working copy a negative value enters the Fourier score as 0, the autocorrelation
// unchanged.
TEST_F(ChargeState, NegativeWorkingValues) {
    ClusterSpectrumSpec spec;
    spec.points = 1 << 18;
    SpectrumRecord r = MakeClusterSpectrum(spec, {{5000, 5, 1000}}, *table_);
    std::vector<float> negative(r.data.begin(), r.data.end()), zeroed = negative;
    for (std::size_t i = 0; i < negative.size(); i += 3) {
        negative[i] = -50;
        zeroed[i] = 0;
    }
    const ClusterSignal neg(r, negative.data(), r.point_count), zero(r, zeroed.data(), r.point_count);
    std::vector<double> a, b;
    fcharge(1000.5, 1001.7, a, neg, true, 20);
    fcharge(1000.5, 1001.7, b, zero, false, 20);
    EXPECT_EQ(a, b);
    acharge(1000.5, 1001.7, a, neg, 20);
    acharge(1000.5, 1001.7, b, zero, 20);
    EXPECT_NE(a, b);
}

} // namespace
