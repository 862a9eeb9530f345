// The constant a phasing run finds at the PHASE panel's defaults, judged against what the data
// allow: in noise against the Cramér-Rao bound of the constant (every line's frequency,
// amplitude and decay unknown), without noise against the injected constant itself, on the
// layouts that lean: lines one point apart, a weak line beside a strong one, with and without
// the Hanning window and zero fills.
#include "platform/runtime/popups.h"
#include "support/case_file_samples.h"
#include "support/noisy_chirp_draws.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace testsupport;

// The two short layouts of the shared phasing-in-noise cases (two pairs one point apart at
// 2^13 samples, S/N 10, with Hanning and without), over the case's own noise and five more
// draws: each draw within three times the bound (or 2 degrees), and no lean beyond the bound
// over the six (the mean of six unbiased draws scatters by 0.4 of it). With Hanning the
// constant leaned by -12 degrees on average, where the bound is 5.
TEST(PhasingInNoise, PairsOnePointApartAtTwoToTheThirteenWithinTheirBound) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    for (const CaseLayout& c : NoiseCaseLayouts()) {
        if (c.log2Points != 13)
            continue;
        const double bound = ConstantBoundDegrees(CaseBoundInput(c));
        EXPECT_NEAR(bound, c.bound, 0.01) << c.name << ": the bound the case states";
        double sum = 0;
        for (int i = 0; i < 6; ++i) {
            const std::uint64_t seed = c.seed + 1009 * static_cast<std::uint64_t>(i);
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            double checksum = 0;
            const PhasedDraw p = PhaseCaseDraw(c, seed, dir / "case.dat", &checksum);
            if (seed == c.seed)
                EXPECT_EQ(std::llround(checksum), c.checksum) << "the samples of the case file";
            ASSERT_TRUE(p.ran);
            EXPECT_LE(std::abs(p.error_deg), std::max(3 * bound, 2.0)) << "bound " << bound;
            sum += p.error_deg;
        }
        EXPECT_LE(std::abs(sum / 6), bound) << c.name << ": the mean error over six draws";
    }
}

namespace {

// A noise-free transient of the draws' experiment with these lines (points of the record's own
// transform) and amplitudes.
NoisyDraw noiseFree(int log2Points, const std::vector<double>& places, const std::vector<double>& amplitudes,
                    double degrees, int fills, bool hanning, double decayLeft = 1) {
    DrawClass c;
    c.log2_points = log2Points;
    NoisyDraw d = MakeNoisyDraw(c, 0, 1);
    ChirpExperiment& x = d.experiment;
    const double hzppt = x.bandwidth / (x.points / 2);
    x.lines.clear();
    for (double p : places)
        x.lines.push_back(p * hzppt);
    x.amplitudes = amplitudes;
    x.noise = 0;
    x.constant_deg = degrees;
    x.decay = decayLeft < 1 ? x.points / (2 * x.bandwidth) / std::log(1 / decayLeft) : 0;
    d.fills = fills;
    d.apod = hanning ? 1 : 0;
    return d;
}

} // namespace

// Without noise the constant is the injected one within half a degree where lines crowd: a weak
// line one point from a strong one (1 : 3 to 1 : 6), with Hanning at every zero fill (it read
// -4 degrees at every angle), a weak neighbour half a point to two points away and a merged
// pair half a point apart, on and between points, undecayed and decaying.
TEST(PhasingInNoise, CrowdedLinesWithoutNoiseWithinHalfADegree) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    struct Case {
        int log2Points;
        std::vector<double> places, amplitudes;
        double degrees;
        int fills;
        bool hanning;
        double decayLeft = 1;
    };
    const Case cases[] = {
        {13, {900, 901, 1300}, {6, 1, 4}, -120, 0, true},
        {13, {900, 901, 1300}, {6, 1, 4}, 35, 1, true},
        {13, {900.4, 901.4, 1300.2}, {3, 1, 4}, 170, 2, true},
        {14, {1800, 1801, 2600.5}, {5, 1, 4}, -60, 0, true},
        {14, {1800.3, 1801.3, 2600.5}, {4, 1, 4}, 80, 1, true},
        {13, {900.25, 900.75, 1300}, {6, 4, 4}, 10, 0, false},
        {13, {900.3, 901.8, 1300.6}, {6, 1.5, 4}, -150, 0, false},
        {14, {1800.2, 1802.2, 2600.5}, {6, 1, 4}, 100, 1, false},
        {14, {1800.5, 1801.2, 2600}, {6, 1.2, 4}, -30, 0, false, 0.3},
        {16, {7000.1, 7000.7, 9000.4, 10000}, {6, 2, 4, 3}, 45, 0, true, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "2^" << c.log2Points << ", lines at " << c.places[0] << ", " << c.places[1] << " ("
                     << c.amplitudes[0] << " : " << c.amplitudes[1] << "), " << c.degrees << " degrees, "
                     << c.fills << " zero fills, " << (c.hanning ? "Hanning" : "no window"));
        const NoisyDraw d =
            noiseFree(c.log2Points, c.places, c.amplitudes, c.degrees, c.fills, c.hanning, c.decayLeft);
        const PhasedDraw p = PhaseDraw(d, dir / "crowded.dat");
        ASSERT_TRUE(p.ran);
        EXPECT_LE(std::abs(p.error_deg), 0.5);
    }
}

// Without noise, a weak line beside one 100 or 50 times stronger (one point apart; 2.5 points apart
// and decayed; they read 0.6 and 1.4 degrees off) and two lines of unequal heights two points apart
// that decay read the injected constant within 0.1 degree, a tenth of their bound at S/N 30-100.
TEST(PhasingInNoise, WeakLinesBesideStrongOnesWithoutNoiseWithinATenthOfADegree) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    struct Case {
        const char* what;
        int log2Points;
        std::vector<double> places, amplitudes;
        double degrees;
        int fills;
        bool hanning;
        double decayLeft = 1;
    };
    const Case cases[] = {
        {"a weak line beside one 100 times stronger", 14, {1800, 1801, 2600}, {100, 1, 4}, 60, 0, true},
        {"2.5 points beside one 50 times stronger, decayed",
         14,
         {1800.3, 1802.8, 2600},
         {50, 1, 4},
         -100,
         1,
         false,
         1e-4},
        {"two points apart at 0.5, decaying", 14, {1800.4, 1802.4, 2600.5}, {6, 3, 4}, -40, 0, true, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NoisyDraw d =
            noiseFree(c.log2Points, c.places, c.amplitudes, c.degrees, c.fills, c.hanning, c.decayLeft);
        const PhasedDraw p = PhaseDraw(d, dir / "crowded.dat");
        ASSERT_TRUE(p.ran);
        EXPECT_LE(std::abs(p.error_deg), 0.1);
    }
}
