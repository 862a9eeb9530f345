// The constant a phasing run applies on lines that decay within the record, on lines at the ends
// of the sweep and on crowded lines, judged against what the data allow: in noise the error over
// the Cramér-Rao bound of each draw (every line's frequency, amplitude and decay unknown) over
// many draws, without noise against the injected constant within a tenth of the bound or 0.1
// degree.
#include "platform/runtime/popups.h"
#include "support/case_file_samples.h"
#include "support/noisy_chirp_draws.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace testsupport;

namespace {

// Errors over draws against their bounds: rms error over rms bound, mean over rms bound, and the
// draws beyond three times their bound or 2 degrees.
struct DecayedDrawTally {
    double squares = 0, sum = 0, bounds = 0;
    int draws = 0, beyond = 0;

    void add(const PhasedDraw& p, double bound) {
        squares += p.error_deg * p.error_deg;
        sum += p.error_deg;
        bounds += bound * bound;
        beyond += std::abs(p.error_deg) > std::max(3 * bound, 2.0);
        ++draws;
    }
    double rmsOverBound() const { return std::sqrt(squares / bounds); }
    double meanOverBound() const { return sum / draws / std::sqrt(bounds / draws); }
};

} // namespace

// Single lines on points that die away within a thirtieth to a hundredth of the record, at S/N
// 100, with and without Hanning and zero fills: the constant the lines give, not the search's
// whole degree (which was 1-3 degrees off where the bound is a tenth of one).
TEST(PhasingDecayedLines, StrongDecaysReadTheFittedConstantInNoise) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    DrawClass c;
    c.pairs = false;
    c.on_points = true;
    c.signal_to_noise = 100;
    c.decay = 3;
    DecayedDrawTally t;
    for (int i = 0; i < 12; ++i) {
        c.log2_points = 13 + i % 2;
        c.hanning = (i / 2) % 2 != 0;
        const NoisyDraw d = MakeNoisyDraw(c, i, 4100 + i);
        const PhasedDraw p = PhaseDraw(d, dir / "decayed.dat");
        ASSERT_TRUE(p.ran);
        SCOPED_TRACE(::testing::Message()
                     << "draw " << i << ": error " << p.error_deg << ", bound " << d.bound_deg);
        EXPECT_LE(std::abs(p.error_deg), std::max(3 * d.bound_deg, 0.3));
        t.add(p, d.bound_deg);
    }
    EXPECT_LE(t.rmsOverBound(), 1.5);
    EXPECT_LE(std::abs(t.meanOverBound()), 0.5);
}

// Lines decayed to nothing 1-10 points inside either end of the sweep (ordinary sweeps, sweeps
// that end 200 Hz under the Nyquist frequency, sweeps from 1 kHz), at S/N 100 and without noise:
// within three times the bound (or 2 degrees) in noise, within 0.1 degree without; they read up
// to 11 degrees off.
TEST(PhasingDecayedLines, DecayedLinesAtTheSweepEndsWithinTheirBound) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    DecayedDrawTally t;
    struct EndDraw {
        int index;
        std::uint64_t seed;
    };
    std::vector<EndDraw> draws;
    for (int i : {0, 1, 5, 6, 10, 11, 15, 16, 20, 21, 25, 26}) // 2^13 and 2^14 samples
        draws.push_back({i, 5200 + static_cast<std::uint64_t>(i)});
    // 2^13, Hanning, a sweep ending near the Nyquist frequency: the line beside its mirror image
    // reads some 80 degrees from the others when fitted alone, and started there the joint fit
    // leaves them (the run then read 38 degrees off).
    draws.push_back({10, 11010});
    for (const auto& [i, seed] : draws) {
        for (double sn : {100.0, 0.0}) {
            const NoisyDraw d = MakeSweepEndDraw(i, seed, sn);
            SCOPED_TRACE(::testing::Message()
                         << "draw " << i << ", S/N " << sn << ", sweep " << d.experiment.low_freq << "-"
                         << d.experiment.high_freq << " Hz, 2^" << std::log2(d.experiment.points)
                         << ", fills " << d.fills << ", apod " << d.apod << ", bound " << d.bound_deg);
            const PhasedDraw p = PhaseDraw(d, dir / "ends.dat");
            ASSERT_TRUE(p.ran);
            if (sn > 0) {
                EXPECT_LE(std::abs(p.error_deg), std::max(3 * d.bound_deg, 2.0));
                t.add(p, d.bound_deg);
            } else {
                EXPECT_LE(std::abs(p.error_deg), 0.1);
            }
        }
    }
    EXPECT_LE(t.rmsOverBound(), 1.5);
}

// The shared transients of decayed lines at the sweep's ends and of strong decays (2^17, Hanning,
// two zero fills), on their own noise, two more draws and without noise: they read +3.7 and -3
// degrees where the bounds are 0.12 and 0.05.
TEST(PhasingDecayedLines, SharedDecayAndEdgeCasesWithinTheirBound) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    for (const CaseLayout& c : DecayAndEdgeCaseLayouts()) {
        if (c.log2Points != 17)
            continue;
        const double bound = ConstantBoundDegrees(CaseBoundInput(c));
        EXPECT_NEAR(bound, c.bound, 0.01) << c.name << ": the bound the case states";
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t seed = c.seed + 1009 * static_cast<std::uint64_t>(i);
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            double checksum = 0;
            const PhasedDraw p = PhaseCaseDraw(c, seed, dir / "case.dat", &checksum);
            if (i == 0)
                EXPECT_EQ(std::llround(checksum), c.checksum) << "the samples of the case file";
            ASSERT_TRUE(p.ran);
            EXPECT_LE(std::abs(p.error_deg), std::max(3 * bound, 2.0 * bound + 0.1)) << "bound " << bound;
        }
        CaseLayout noiseless = c;
        noiseless.noiseAmp = 0;
        const PhasedDraw p = PhaseCaseDraw(noiseless, c.seed, dir / "case.dat");
        ASSERT_TRUE(p.ran);
        EXPECT_LE(std::abs(p.error_deg), std::max(0.1, bound / 10)) << c.name << " without noise";
    }
}
