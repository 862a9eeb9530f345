// Where the manual panels start: the run's chirp solution as the manual terms of mode 3 gives the
// same phase at every point, for upward and downward sweeps and the Pelk reference; and the
// conditions in the panels' units.
#include "analysis/phase/manual_phase.h"
#include "analysis/phase/manual_phase_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Maps an angle into [-pi, pi] so that phases differing by whole turns compare equal.
double wrapped(double a) {
    return std::remainder(a, 2 * std::numbers::pi);
}

TEST(ManualPhaseStart, TheManualTermsRepeatTheSolutionsPhase) {
    struct Case {
        const char* what;
        double initial, final_, sweep;
        ChirpVariant variant;
        double constant;
    };
    const Case cases[] = {
        {"upward, searched constant", 150e3, 420e3, 100, ChirpVariant::Standard, 37 * std::numbers::pi / 180},
        {"downward sweep", 420e3, 150e3, 100, ChirpVariant::Standard, -2.0},
        {"Pelk reference (initial frequency)", 150e3, 420e3, 100, ChirpVariant::PelkStandard, 1.0},
        {"stored block", 150e3, 420e3, 62.495, ChirpVariant::StoredBlock, 5.5},
    };
    // hz is the frequency step per point when the 1 MHz band is split into 2^16 points, about
    // 15.26 Hz.
    const double bandwidth = 1e6, hz = bandwidth / (1 << 16);
    for (const Case& c : cases) {
        ChirpTerms t;
        t.initial_frequency = c.initial;
        t.final_frequency = c.final_;
        // The terms carry the rate that DirectedSweepRate derives from both ends and the typed
        // rate, not the typed rate itself.
        t.sweep_rate = DirectedSweepRate(c.final_, c.initial, c.sweep);
        t.total_delay = 1e-4;
        t.excite_length = 2.7e-3;
        t.delta = 1 / bandwidth;
        t.constant = c.constant;
        ChirpSolution s{
            c.initial, c.final_, t.sweep_rate, 1e-4, true, bandwidth, MakeChirpModel(t, c.variant)};
        // The stored-block model is left as built; the other variants get the searched constant
        // added to their c.
        if (c.variant != ChirpVariant::StoredBlock)
            s.model.c += c.constant; // the searched angle
        const ManualPhaseStart m = ManualStartFrom(s);
        // The start's constant must lie within half a turn either side of zero.
        EXPECT_LE(std::fabs(m.c), std::numbers::pi) << c.what;
        ManualPhaseTerms mt;
        mt.a = m.a;
        mt.b = m.b;
        mt.c = m.c;
        mt.reference = 0;
        mt.mode = kManualStartMode;
        mt.hzppt = hz;
        // The start gives the final frequency in kHz, while the terms take Hz.
        mt.final_frequency = m.final_khz * 1000;
        // Points from the first to the last of 2^16, each compared with the model at that point's
        // frequency, modulo whole turns.
        for (std::size_t i : {0u, 12000u, 27000u, 40000u, 65535u})
            EXPECT_NEAR(wrapped(ManualPhaseAngle(mt, i) - s.model.at(i * hz)), 0.0, 1e-6)
                << c.what << " point " << i;
    }
}

TEST(ManualPhaseStart, ConditionsInThePanelsUnits) {
    // A fixed, empty model with a negative rate, so only the conditions are converted and the
    // terms stay zero.
    ChirpSolution s{150e3, 420e3, -100, 1e-4, true, 1e6, {}};
    s.model.fixed = true;
    const ManualPhaseStart m = ManualStartFrom(s);
    EXPECT_DOUBLE_EQ(m.init_khz, 150);
    EXPECT_DOUBLE_EQ(m.final_khz, 420);
    // The 1e-4 s delay is 0.1 ms.
    EXPECT_DOUBLE_EQ(m.delay_ms, 0.1);
    EXPECT_DOUBLE_EQ(m.sweep_hz_per_us, 100) << "the rate as typed, without the direction";
    EXPECT_NEAR(m.extime_ms, 2.7, 1e-12) << "270 kHz at 100 Hz/us";
    EXPECT_DOUBLE_EQ(m.bandwidth_hz, 1e6);
    EXPECT_TRUE(m.delay_f);
    EXPECT_EQ(m.a, 0) << "no model: no terms";
}

} // namespace
