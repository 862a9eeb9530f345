// One file of the batch seeker's queue: a chirp-excited transient whose sweep rate and delay lie
// between the grid's points is searched to within one grid step and its phase file written
// beside it; files that cannot be read or searched are skipped with the reason and get no file.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/phase_seek_queue.h"
#include "analysis/workbench/calibration/conversions.h"
#include "platform/runtime/popups.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

class SeekQueue : public ::testing::Test {
protected:
    ScratchDir dir;
    ui::ScopedScriptedResponder popups;
    ChirpExperiment x;
    SeekQueueSettings s;

    void SetUp() override {
        x.points = 1 << 14;
        x.bandwidth = 100000;
        x.sweep_rate = 100.3; // between grid points 100 and 101
        x.delay = 1.013e-4;   // between 0.1 and 0.12 ms
        x.lines = {12000, 16100, 20700, 24200, 28900, 32300, 36800, 40100, 44600, 47900};
        x.constant_deg = 20;
        x.decay = x.points / (2 * x.bandwidth) / 4;
        PhaseSeekSettings& g = s.grid;
        g.sweep_low = 98;
        g.sweep_high = 102;
        g.sweep_pts = 4;
        g.delay_low_ms = 0.06;
        g.delay_high_ms = 0.14;
        g.delay_pts = 4;
        g.final_frequency = x.final_();
        g.initial_frequency = x.initial();
        g.use_delay_f = 1;
    }
};

TEST_F(SeekQueue, FindsTheInjectedConditionsWithinAGridStepAndWritesThePhaseFile) {
    const std::string path = writeChirpFile(dir / "a.dat", x).string();
    const SeekFileOutcome o = SeekQueueFile(path, s, SeekForm::RotationPool);
    ASSERT_FALSE(o.skipped) << o.reason;
    EXPECT_EQ(o.result.points_done, 25);
    EXPECT_NEAR(o.result.opt_sweep, x.sweep_rate, 1.0);
    EXPECT_NEAR(o.result.opt_delay_ms, x.delay * 1000, 0.02);
    EXPECT_EQ(o.window.centre - o.window.lower, static_cast<long long>(10000 / (1e5 / (1 << 13))));
    EXPECT_EQ(o.absorption.size(), static_cast<std::size_t>(o.window.lower + o.window.upper));
    ASSERT_EQ(o.phase_file, path + ".phd");
    ASSERT_TRUE(fs::exists(o.phase_file));

    SpectrumRecord back;
    ASSERT_EQ(ReadQuarnFile(o.phase_file, back, false).status, 0);
    EXPECT_NE(back.has_phase_block, 0);
    EXPECT_NEAR(back.sweep_rate, o.result.opt_sweep, 1e-9);
    EXPECT_NEAR(back.total_delay, o.result.opt_delay_ms * 1e-3, 1e-12);
    EXPECT_NEAR(back.optimized_constant, o.result.opt_cterm, 1e-9);
}

TEST_F(SeekQueue, MzRegionsBecomePointRangesOfEachSpectrum) {
    SpectrumRecord r;
    Set_Default_Parameters(r);
    r.bandwidth = 1e6;
    r.point_count = 1 << 20;
    SeekQueueSettings q = s;
    q.region_centres = {622.029};
    q.region_width = 0.1;
    q.region_pairs = {{900, 1000}};
    const auto ranges = RegionPointRanges(r, q);
    ASSERT_EQ(ranges.size(), 2u);
    const double centre = One_mass_topt(622.029, r);
    EXPECT_LT(ranges[0].first, centre);
    EXPECT_GT(ranges[0].second, centre);
    EXPECT_EQ(ranges[1].first, static_cast<long long>(std::floor(One_mass_topt(1000, r))));
    EXPECT_EQ(ranges[1].second, static_cast<long long>(std::ceil(One_mass_topt(900, r))));

    // A file searched over regions around its lines finds the same conditions.
    const std::string path = writeChirpFile(dir / "r.dat", x).string();
    SpectrumRecord probe;
    ASSERT_EQ(ReadQuarnFile(path, probe, false).status, 0);
    probe.point_count /= 2; // the spectrum's points
    q.region_pairs.clear();
    q.region_centres.clear();
    for (double f : {20700.0, 28900.0, 36800.0, 44600.0}) {
        const double mz = SPt_tomass(f / (probe.bandwidth / probe.point_count), probe);
        q.region_centres.push_back(mz);
    }
    q.region_width = 0.5;
    const SeekFileOutcome o = SeekQueueFile(path, q, SeekForm::RotationPool);
    ASSERT_FALSE(o.skipped) << o.reason;
    EXPECT_GT(o.result.live_points, 0u);
    EXPECT_NEAR(o.result.opt_sweep, x.sweep_rate, 1.0);
    EXPECT_NEAR(o.result.opt_delay_ms, x.delay * 1000, 0.02);
}

TEST_F(SeekQueue, UnreadableAndUnsearchableFilesAreSkippedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        std::function<void(SeekQueueSettings&)> change;
    };
    const Case cases[] = {
        {"missing file", [&] { return (dir / "missing.dat").string(); }, [](SeekQueueSettings&) {}},
        {"not a data file",
         [&] {
             std::ofstream(dir / "text.dat") << "hello\n";
             return (dir / "text.dat").string();
         },
         [](SeekQueueSettings&) {}},
        {"no complex spectrum", [&] { return writeChirpFile(dir / "m.dat", x).string(); },
         [](SeekQueueSettings& q) { q.process = 1; }},
        {"no grid steps", [&] { return writeChirpFile(dir / "g.dat", x).string(); },
         [](SeekQueueSettings& q) { q.grid.delay_pts = 0; }},
    };
    for (const Case& c : cases) {
        SeekQueueSettings q = s;
        c.change(q);
        const std::string path = c.make();
        const SeekFileOutcome o = SeekQueueFile(path, q, SeekForm::RotationSingle);
        EXPECT_TRUE(o.skipped) << c.name;
        EXPECT_FALSE(o.reason.empty()) << c.name;
        EXPECT_TRUE(o.phase_file.empty()) << c.name;
        EXPECT_FALSE(fs::exists(path + ".phd")) << c.name;
    }
}

// The best grid point is called the optimum only where the scores show one, and the outcome says
// where the file's own excitation (its script's sweep rate and delay) lies outside the grid: the
// panel's stored grid (149-151 Hz/us, 0.4-0.8 ms) misses a file made at 100.3 Hz/us and
// 0.1013 ms, a grid beside the file's values peaks on its edge, and a grid centred on the
// script's values finds them. With noise in the transient, as a measured file has it.
TEST_F(SeekQueue, TheOptimumIsClaimedOnlyWhereTheScoresShowOne) {
    x.noise = 0.5;
    struct Case {
        const char* name;
        double sweepLow, sweepHigh, delayLow, delayHigh;
        int steps;
        bool optimum;
        const char* why;     // part of the reason, when no optimum
        const char* outside; // part of the note on the script's values, "" when inside
    };
    const SeekGridRange c = GridAroundExcitation(x.sweep_rate, x.delay * 1000, x.initial(), x.final_());
    const Case cases[] = {
        {"around the file's values", 98, 102, 0.06, 0.14, 4, true, "", ""},
        {"centred on the script", c.sweep_low, c.sweep_high, c.delay_low_ms, c.delay_high_ms, 20, true, "", ""},
        {"the stored grid at its 20 steps", 149, 151, 0.4, 0.8, 20, false, "", "outside the 149-151 Hz/us"},
        {"the stored grid", 149, 151, 0.4, 0.8, 4, false, "",
         "sweep rate 100.3 Hz/us lies outside the 149-151 Hz/us searched, its delay 0.1013 ms outside the "
         "0.4-0.8 ms searched"},
        {"beside the file's values", 100.7, 102.7, 0.06, 0.14, 4, false, "edge of the grid, at the grid's lowest "
                                                                         "sweep rate (100.7 Hz/us)",
         "sweep rate 100.3 Hz/us lies outside"},
    };
    int k = 0;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        SeekQueueSettings q = s;
        q.grid.sweep_low = t.sweepLow;
        q.grid.sweep_high = t.sweepHigh;
        q.grid.delay_low_ms = t.delayLow;
        q.grid.delay_high_ms = t.delayHigh;
        q.grid.sweep_pts = q.grid.delay_pts = t.steps;
        const std::string path = writeChirpFile(dir / ("v" + std::to_string(k++) + ".dat"), x).string();
        const SeekFileOutcome o = SeekQueueFile(path, q, SeekForm::RotationPool);
        ASSERT_FALSE(o.skipped) << o.reason;
        EXPECT_TRUE(o.judged);
        EXPECT_EQ(o.verdict.optimum, t.optimum) << o.verdict.why << " contrast " << o.verdict.contrast;
        EXPECT_NE(o.verdict.why.find(t.why), std::string::npos) << o.verdict.why;
        EXPECT_EQ(o.verdict.why.empty(), t.optimum);
        if (*t.outside)
            EXPECT_NE(o.excitation_outside.find(t.outside), std::string::npos) << o.excitation_outside;
        else
            EXPECT_EQ(o.excitation_outside, "");
        if (t.optimum) {
            const double sweepStep = (t.sweepHigh - t.sweepLow) / t.steps;
            const double delayStep = (t.delayHigh - t.delayLow) / t.steps;
            EXPECT_NEAR(o.result.opt_sweep, x.sweep_rate, sweepStep);
            EXPECT_NEAR(o.result.opt_delay_ms, x.delay * 1000, delayStep);
            EXPECT_GE(o.verdict.contrast, kSeekOptimumContrast);
        }
    }
}

// The grid centred on a file's own values spans the errors that move the phase at the band's
// end by 6 pi: 6 S^2 / B^2 for the sweep rate and 3 / B for the delay; its delay never below 0
// and its rates at least half the file's; without a band the stored widths. An even step count
// puts a grid point on the file's values.
TEST(SeekGridAroundExcitation, SpansWhatTheChirpsPhaseCanTell) {
    struct Case {
        double sweep, delay, initial, final_;
        double sweepLow, sweepHigh, delayLow, delayHigh;
    };
    const Case cases[] = {
        {150, 0.6, 50000, 250000, 146.625, 153.375, 0.585, 0.615},
        {-80, 0.05, 50000, 10000, 56, 104, 0.0, 0.1},      // the delay's half-width cut to itself
        {100, 0.1, 10000, 20000, 50, 150, 0, 0.2},          // narrow band: at least half the rate
        {100, 0.1, 0, 0, 100 - 100.0 / 150, 100 + 100.0 / 150, 0, 0.2}, // no band: stored widths
        {100, 0, 0, 0, 100 - 100.0 / 150, 100 + 100.0 / 150, 0, 0.2},
    };
    for (const Case& c : cases) {
        const SeekGridRange g = GridAroundExcitation(c.sweep, c.delay, c.initial, c.final_);
        EXPECT_NEAR(g.sweep_low, c.sweepLow, 1e-9) << c.sweep << " " << c.initial;
        EXPECT_NEAR(g.sweep_high, c.sweepHigh, 1e-9) << c.sweep << " " << c.initial;
        EXPECT_NEAR(g.delay_low_ms, c.delayLow, 1e-12) << c.sweep << " " << c.initial;
        EXPECT_NEAR(g.delay_high_ms, c.delayHigh, 1e-12) << c.sweep << " " << c.initial;
    }
    const SeekGridRange b = GridAroundExcitation(100, 0.1, 50000, 250000);
    EXPECT_NEAR(GridValues(b.sweep_low, b.sweep_high, 20)[10], 100, 1e-12);
    EXPECT_NEAR(GridValues(b.delay_low_ms, b.delay_high_ms, 20)[10], 0.1, 1e-12);
}

} // namespace
