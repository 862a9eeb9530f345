// The batch seeker's grid search: the literal per-trial form and the rotation identity find the
// same optimum on a chirp-phased spectrum, the single-threaded and pooled forms give the same
// table bit for bit, ties keep the trial met first, and the settings are checked.
#include "analysis/phase/phase_seek_grid.h"
#include "support/chirp_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Spectrum = testsupport::ChirpSpectrum;
using testsupport::chirpSpectrum;
using testsupport::gridAround;

// The spectrum carries sweep rate 100, a delay of 1e-4 s (0.1 ms) and a constant of 40 degrees,
// which the asserts below expect back from both forms.
TEST(PhaseSeekGrid, LiteralAndRotationFormsFindTheInjectedOptimum) {
    const std::size_t count = 4096;
    const Spectrum sp = chirpSpectrum(count, 100, 1e-4, 40, 90000, 20000);
    // The grid is centred on sweep rate 100 and delay 0.1 ms. The tie test below shows its first
    // point at 99 and 0.09 ms, so it spans 99, 100, 101 by 0.09, 0.10, 0.11 ms.
    const PhaseSeekSettings g = gridAround(count, 100, 0.1);
    const PhaseSeekResult lit =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::Literal);
    const PhaseSeekResult rot =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationSingle);
    // Nine points means a 3 x 3 grid: two steps on each axis give three values, both ends
    // included.
    ASSERT_EQ(lit.points_done, 9);
    EXPECT_DOUBLE_EQ(lit.opt_sweep, 100);
    EXPECT_NEAR(lit.opt_delay_ms, 0.1, 1e-12);
    EXPECT_EQ(lit.opt_cterm_deg, 40);
    // The constant is kept twice, in whole degrees and in radians: 40 x 2 pi / 360 is about 0.698
    // rad.
    EXPECT_DOUBLE_EQ(lit.opt_cterm, 40 * 2 * std::numbers::pi / 360);
    // The same optimum and the same search path from the rotation identity.
    EXPECT_EQ(rot.opt_sweep, lit.opt_sweep);
    EXPECT_EQ(rot.opt_delay_ms, lit.opt_delay_ms);
    EXPECT_EQ(rot.opt_cterm_deg, lit.opt_cterm_deg);
    EXPECT_EQ(rot.opt_cterm, lit.opt_cterm);
    // The optimum is compared exactly but the score only to a relative 1e-5, because the two forms
    // round their sums differently.
    EXPECT_NEAR(rot.best_score, lit.best_score, 1e-5 * lit.best_score);
    ASSERT_EQ(rot.table.size(), lit.table.size());
    // Matching improvement flags and per-point best degrees at every grid point show that both
    // forms walked the same search path, not just that they ended in the same place.
    for (std::size_t i = 0; i < lit.table.size(); ++i) {
        EXPECT_EQ(rot.table[i].improved, lit.table[i].improved) << i;
        EXPECT_EQ(rot.table[i].point_best_deg, lit.table[i].point_best_deg) << i;
    }
}

TEST(PhaseSeekGrid, PooledAndSingleThreadedSeeksGiveTheSameTable) {
    // A window wide enough, and a floor dense enough, that the scoring points are split over
    // the pool.
    const std::size_t count = 1 << 18;
    const Spectrum sp = chirpSpectrum(count, 100, 1e-4, -75, 90000, 20000, 1, 300);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    // This setting is changed here but not in the literal-versus-rotation test; the assertions
    // below rest on both forms sharing it.
    g.use_delay_f = 1;
    const PhaseSeekResult one =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationSingle);
    const PhaseSeekResult pool =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationPool);
    ASSERT_EQ(one.table.size(), 9u);
    // 4 x 32768 = 131072 live points is the size the test takes as enough for the pooled form to
    // split the scoring. A smaller window could pass without the pool doing any split work.
    EXPECT_GT(one.live_points, 4 * 32768u);
    EXPECT_EQ(pool.live_points, one.live_points);
    ASSERT_EQ(pool.table.size(), one.table.size());
    for (std::size_t i = 0; i < one.table.size(); ++i) {
        // Scores are compared with EXPECT_EQ, not NEAR. The pooled reduction must therefore give
        // the same bits whatever order its threads finish in.
        EXPECT_EQ(pool.table[i].score, one.table[i].score) << i;
        EXPECT_EQ(pool.table[i].point_best, one.table[i].point_best) << i;
        EXPECT_EQ(pool.table[i].point_best_deg, one.table[i].point_best_deg) << i;
    }
    EXPECT_EQ(pool.best_score, one.best_score);
    EXPECT_EQ(one.opt_sweep, 100);
    EXPECT_NEAR(one.opt_delay_ms, 0.1, 1e-12);
    // The constant is checked only to within 1 degree of -75.
    EXPECT_NEAR(one.opt_cterm_deg, -75, 1);
}

TEST(PhaseSeekGrid, EqualScoresKeepTheTrialMetFirst) {
    // A flat window: every trial scores 0, so the first trial of the first grid point (the
    // coarse -180) beats the start value -1 and nothing after it does.
    const std::size_t count = 1000;
    // Every bin is zero, so every trial scores exactly 0 and only a strict better-than comparison
    // decides which trial is kept.
    std::vector<float> zero(count, 0.0f);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    for (SeekForm form : {SeekForm::Literal, SeekForm::RotationSingle}) {
        const PhaseSeekResult r = SeekPhaseGrid(zero.data(), zero.data(), count, 1e5, g, form);
        EXPECT_EQ(r.best_score, 0);
        // The first grid point is the lowest sweep rate and delay (99, 0.09 ms). It wins only
        // because it is met first.
        EXPECT_EQ(r.opt_sweep, 99);
        EXPECT_NEAR(r.opt_delay_ms, 0.09, 1e-12);
        EXPECT_EQ(r.opt_cterm_deg, -180);
        // Only table[0] improved: it lifted the best score from -1 to 0, and no later tie replaced
        // it.
        EXPECT_TRUE(r.table[0].improved);
        for (std::size_t i = 1; i < r.table.size(); ++i)
            EXPECT_FALSE(r.table[i].improved) << i;
    }
    // Equal sweep rates: the columns of a row tie and the first sweep rate stays.
    const Spectrum sp = chirpSpectrum(4096, 100, 1e-4, 0, 90000, 20000);
    g = gridAround(4096, 100, 0.1);
    // All three sweep values are 100, so the three points in each delay row score the same.
    g.sweep_low = g.sweep_high = 100;
    // With no constant search, each point has one fixed trial, so opt_cterm stays 0.
    g.iterate_c = false;
    const PhaseSeekResult r =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), 4096, sp.bandwidth, g, SeekForm::Literal);
    // Table index 3 is the first point of the middle row, the one at the injected 0.1 ms. It
    // improves on row 0, and index 4 ties with it without replacing it.
    EXPECT_EQ(r.table[3].score, r.table[4].score);
    EXPECT_TRUE(r.table[3].improved);
    EXPECT_FALSE(r.table[4].improved);
    EXPECT_EQ(r.opt_cterm, 0);
    EXPECT_EQ(r.opt_cterm_deg, 0) << "the fixed trial writes no degrees";
}

TEST(PhaseSeekGrid, StopEndsTheSearchAfterAWholeRow) {
    const std::size_t count = 2048;
    const Spectrum sp = chirpSpectrum(count, 100, 1e-4, 0, 90000, 20000);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    g.iterate_c = false;
    int points = 0;
    PhaseSeekHooks hooks;
    // The hook counts grid points, and the stop request turns true after the first one.
    hooks.gridPoint = [&](const PhaseSeekPoint&, const PhaseSeekResult&) { ++points; };
    hooks.stopRequested = [&] { return points >= 1; };
    const PhaseSeekResult r =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationPool, hooks);
    EXPECT_TRUE(r.stopped);
    // Stop is honoured only between rows, so the first row of three points completes even though
    // stop was asked for after one.
    EXPECT_EQ(r.points_done, 3) << "the row under way is finished";
    // Anything at or above 0 shows that at least one trial replaced the start value of -1.
    EXPECT_GE(r.best_score, 0);
}

TEST(PhaseSeekGrid, ThreadStepRows) {
    struct Row {
        int threads;
        PhaseStepRow want;
    };
    // Each row gives coarse_step, medium_step, medium_half and fine_half. Counts 1 to 5 share the
    // defaults, and the steps shrink as the count rises, down to a coarse step of 23 at 16.
    const Row rows[] = {
        {1, {36, 12, 30, 10}},
        {5, {36, 12, 30, 10}},
        {6, {36, 10, 30, 9}},
        {10, {36, 6, 30, 5}},
        {11, {33, 5, 28, 4}},
        {13, {28, 4, 24, 3}},
        {16, {23, 3, 19, 3}},
        // Outside 1 .. 16: the defaults.
        {0, {36, 12, 30, 10}},
        {17, {36, 12, 30, 10}},
        {-3, {36, 12, 30, 10}},
    };
    for (const Row& r : rows) {
        // Counts outside 1..16, including 0 and negatives, must fall back to the defaults, not
        // index past the table.
        const PhaseStepRow got = ProcessorCountSteps(r.threads);
        EXPECT_EQ(got.coarse_step, r.want.coarse_step) << r.threads;
        EXPECT_EQ(got.medium_step, r.want.medium_step) << r.threads;
        EXPECT_EQ(got.medium_half, r.want.medium_half) << r.threads;
        EXPECT_EQ(got.fine_half, r.want.fine_half) << r.threads;
    }
}

TEST(PhaseSeekGrid, ThreadedPassesFollowTheThreadCountNotTheMachine) {
    // 4 degrees: on the coarse pass of 16 threads (-180 + 8 x 23), reached by the medium and fine
    // passes of 1 and 8 threads.
    const std::size_t count = 4096;
    // The constant of 4 degrees lies on the 16-thread coarse grid, -180 + 8 x 23 = 4, but not on
    // the default 36-degree coarse grid (..., 0, 36, ...).
    const Spectrum sp = chirpSpectrum(count, 100, 1e-4, 4, 90000, 20000);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    g.thread_steps = true;
    for (int threads : {1, 8, 16}) {
        // Only g.threads changes between loop passes, so results may differ by thread count but
        // not by the machine running the test.
        g.threads = threads;
        const PhaseSeekResult one =
            SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationSingle);
        const PhaseSeekResult pool =
            SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationPool);
        EXPECT_EQ(one.opt_sweep, 100) << threads;
        EXPECT_NEAR(one.opt_delay_ms, 0.1, 1e-12) << threads;
        EXPECT_EQ(one.opt_cterm_deg, 4) << threads;
        // The pooled form must agree exactly with the single-threaded form for every thread count.
        EXPECT_EQ(pool.best_score, one.best_score) << threads;
        EXPECT_EQ(pool.opt_cterm_deg, one.opt_cterm_deg) << threads;
    }
}

TEST(PhaseSeekGrid, SettingsAreChecked) {
    PhaseSeekSettings g = gridAround(1000, 100, 0.1);
    // The unchanged grid is valid, so each case below fails on its one change alone.
    EXPECT_TRUE(PhaseSeekSettingsError(g, 1000).empty());
    struct Case {
        const char* name;
        void (*change)(PhaseSeekSettings&);
    };
    // lower and upper count points below and above the window's centre, as ExcitationWindow's
    // results show. So 600 above or 501 below runs off a 1000-point spectrum.
    const Case cases[] = {
        {"no sweep steps", [](PhaseSeekSettings& s) { s.sweep_pts = 0; }},
        {"negative delay steps", [](PhaseSeekSettings& s) { s.delay_pts = -1; }},
        {"window past the end", [](PhaseSeekSettings& s) { s.upper = 600; }},
        {"window before the start", [](PhaseSeekSettings& s) { s.lower = 501; }},
        {"empty window", [](PhaseSeekSettings& s) { s.lower = s.upper = 0; }},
        {"sweep rate 0", [](PhaseSeekSettings& s) { s.sweep_low = 0; }},
        {"range through 0",
         [](PhaseSeekSettings& s) { s.sweep_low = -1, s.sweep_high = 1, s.sweep_pts = 3; }},
    };
    std::vector<float> v(1000, 1.0f);
    for (const Case& c : cases) {
        PhaseSeekSettings s = g;
        c.change(s);
        EXPECT_FALSE(PhaseSeekSettingsError(s, 1000).empty()) << c.name;
        // Invalid settings must stop the search before any scoring: no points done, and best_score
        // still at its start value of -1.
        const PhaseSeekResult r = SeekPhaseGrid(v.data(), v.data(), 1000, 1e5, s, SeekForm::Literal);
        EXPECT_EQ(r.points_done, 0) << c.name;
        EXPECT_EQ(r.best_score, -1) << c.name;
    }
}

TEST(PhaseSeekGrid, RegionsScoreOnlyTheirPointsOnce) {
    const std::size_t count = 4096;
    const Spectrum sp = chirpSpectrum(count, 100, 1e-4, 40, 90000, 20000);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    // Around the lines at 0.31, 0.42, 0.55 and 0.77 of the band.
    g.regions = {{1250, 1290}, {1700, 1740}, {2233, 2273}, {3134, 3174}};
    const PhaseSeekResult lit =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::Literal);
    const PhaseSeekResult one =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationSingle);
    const PhaseSeekResult pool =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, SeekForm::RotationPool);
    EXPECT_EQ(lit.opt_sweep, 100);
    EXPECT_NEAR(lit.opt_delay_ms, 0.1, 1e-12);
    EXPECT_EQ(one.opt_sweep, lit.opt_sweep);
    EXPECT_EQ(one.opt_delay_ms, lit.opt_delay_ms);
    EXPECT_EQ(one.opt_cterm_deg, lit.opt_cterm_deg);
    EXPECT_EQ(pool.best_score, one.best_score);
    // At most 4 x 41 = 164 scored points shows that only region points are scored.
    EXPECT_LE(one.live_points, 4 * 41u);
    // An overlapping copy of a region adds nothing; a region outside the window is refused.
    PhaseSeekSettings twice = g;
    // 1710..1730 lies inside 1700..1740. An unchanged score shows that overlapping points are
    // merged, not scored twice.
    twice.regions.push_back({1710, 1730});
    const PhaseSeekResult t =
        SeekPhaseGrid(sp.re.data(), sp.im.data(), count, sp.bandwidth, twice, SeekForm::RotationSingle);
    EXPECT_EQ(t.best_score, one.best_score);
    PhaseSeekSettings outside = g;
    // One region lies past the 4096-point end and one starts below point 0, so settings validation
    // must refuse them.
    outside.regions = {{5000, 6000}, {-20, 5}};
    EXPECT_FALSE(PhaseSeekSettingsError(outside, count).empty());
}

TEST(PhaseSeekGrid, WindowsAndSweepRanges) {
    // Point of 50 kHz and 250 kHz at 1 Hz a point, centre halfway.
    SeekWindow w = ExcitationWindow(250000, 50000, 1e6, 1000000);
    EXPECT_EQ(w.centre, 150000);
    EXPECT_EQ(w.lower, 100000);
    EXPECT_EQ(w.upper, 100000);
    // The two edge frequencies may be given in either order.
    const SeekWindow swapped = ExcitationWindow(50000, 250000, 1e6, 1000000);
    EXPECT_EQ(swapped.centre, w.centre);
    EXPECT_EQ(swapped.lower, w.lower);
    // Beyond the spectrum: clamped to the last point and to point 0.
    w = ExcitationWindow(5e6, -10, 1e6, 1000);
    EXPECT_EQ(w.centre - w.lower, 0);
    EXPECT_EQ(w.centre + w.upper, 999);
    // The kHz panel's stored values.
    const SweepRange r = SweepRangeFromTimes(627151.0113910, 96161.3001380, 3.55, 3.53);
    // Six steps give seven values including both ends. 150.4220 - 149.5746 = 0.8474 = 6 x 0.1412.
    const std::vector<double> rates = GridValues(r.low, r.high, 6);
    EXPECT_NEAR(rates.front(), 149.5746, 1e-4);
    EXPECT_NEAR(rates.back(), 150.4220, 1e-4);
    EXPECT_NEAR(rates[1] - rates[0], 0.1412, 1e-4);
}

TEST(PhaseSeekGrid, RollCorrection) {
    std::vector<double> small = {5, 1, 5, 1, 5, 1, 5, 1, 5, 1};
    const std::vector<double> before = small;
    CorrectRoll(small.data(), small.size(), 1.0);
    // The input is returned unchanged, element for element.
    EXPECT_EQ(small, before) << "10 points or fewer stay";
    // A slow positive baseline under two lines is taken down to about 0.
    std::vector<double> y(400);
    for (std::size_t k = 0; k < y.size(); ++k)
        y[k] = 0.5 + 0.3 * std::sin(k * 0.01) + ((k % 2) ? 0.01 : 0) + (k == 100 || k == 300 ? 500 : 0);
    CorrectRoll(y.data(), y.size(), 1.0);
    double worst = 0;
    // The check skips 30 points at each end and 5 points on either side of each line. What remains
    // must lie within 0.1 of zero, while the lines must keep their height.
    for (std::size_t k = 30; k < 370; ++k)
        if (k < 95 || k > 105)
            if (k < 295 || k > 305)
                worst = std::max(worst, std::fabs(y[k]));
    EXPECT_LT(worst, 0.1);
    EXPECT_GT(y[100], 499);
}

} // namespace
