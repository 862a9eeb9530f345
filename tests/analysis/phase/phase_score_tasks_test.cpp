// The threaded seeker's task search: each score kind's figure on a small spectrum, the kinds a
// SCOREMODE fills, the merge rules, both major orders finding the injected sweep rate and delay
// (also at the top of the task parameter's range), each panel's threshold rule and the kHz
// panel's search finding values between the grid's, the pooled sums against the literal
// trial, and Stop between tasks.
#include "analysis/phase/phase_arrays.h"
#include "analysis/phase/phase_score_tasks.h"
#include "support/chirp_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using testsupport::chirpSpectrum;
using testsupport::gridAround;

TEST(PhaseScoreTasks, EachKindsFigureOnAFourPointSpectrum) {
    // phi 0: at C = 0 the absorption is re and the dispersion im; t = 0.75.
    const float re[] = {3, -2, 0.5f, 1}, im[] = {1, -1, 4, -3};
    const double phi[] = {0, 0, 0, 0};
    const std::pair<std::size_t, std::size_t> all[] = {{0, 4}};
    const PhaseTrialSums s = ScorePhaseTrial(re, im, phi, 0, 0.75, all);
    EXPECT_DOUBLE_EQ(s.p1, 4);  // 3 + 1
    EXPECT_DOUBLE_EQ(s.p2, 10); // 9 + 1
    EXPECT_DOUBLE_EQ(s.n1, -2);
    EXPECT_DOUBLE_EQ(s.n2, 4);
    EXPECT_DOUBLE_EQ(s.dp, 5);  // 1 + 4
    EXPECT_DOUBLE_EQ(s.dn, -4); // -1 - 3
    struct Case {
        PhaseScoreKind kind;
        double score;
    };
    const Case cases[] = {{SCORE_P1, 4},           {SCORE_P1_PLUS_N1, 2}, {SCORE_RATIO, 2},
                          {SCORE_N1, -2},          {SCORE_P2, 10},        {SCORE_P2_MINUS_N2, 6},
                          {SCORE_P2_OVER_N2, 2.5}, {SCORE_N2, 4},         {SCORE_DISPERSION, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KindScore(c.kind, s), c.score) << c.kind;
    // A quarter turn: the absorption becomes -im and the dispersion re.
    const PhaseTrialSums q = ScorePhaseTrial(re, im, phi, std::numbers::pi / 2, 0.75, all);
    EXPECT_NEAR(q.p1, 1 + 3, 1e-12);
    EXPECT_NEAR(q.n1, -1 - 4, 1e-12);
    EXPECT_NEAR(q.dp, 3 + 1, 1e-12);
    EXPECT_NEAR(q.dn, -2, 1e-12);
    // No negative side: the ratios score 0 instead of dividing by it.
    const float pos[] = {3, 2};
    const std::pair<std::size_t, std::size_t> two[] = {{0, 2}};
    const PhaseTrialSums p = ScorePhaseTrial(pos, pos, phi, 0, 0.75, two);
    EXPECT_EQ(KindScore(SCORE_RATIO, p), 0);
    EXPECT_EQ(KindScore(SCORE_P2_OVER_N2, p), 0);
}

TEST(PhaseScoreTasks, KindsAndEntriesOfEachScoreMode) {
    EXPECT_EQ(PhaseScoreKinds(99).size(), 9u);
    EXPECT_EQ(PhaseScoreEntries(99), 9);
    EXPECT_EQ(PhaseScoreKinds(98).size(), 8u);
    EXPECT_EQ(PhaseScoreEntries(98), 8);
    for (const ScoreKindSlot& k : PhaseScoreKinds(99))
        EXPECT_EQ(k.entry, static_cast<int>(k.kind));
    ASSERT_EQ(PhaseScoreKinds(20).size(), 1u);
    EXPECT_EQ(PhaseScoreKinds(20)[0].kind, SCORE_DISPERSION);
    EXPECT_EQ(PhaseScoreKinds(20)[0].entry, 0);
    ASSERT_EQ(PhaseScoreKinds(5).size(), 1u);
    EXPECT_EQ(PhaseScoreKinds(5)[0].kind, SCORE_P2_MINUS_N2);
    EXPECT_TRUE(PhaseScoreKinds(8).empty());
    EXPECT_TRUE(PhaseScoreKinds(-1).empty());
    // 32 angles, -1 never among them.
    const std::vector<int>& a = PhaseTaskAngles();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(std::count(a.begin(), a.end(), -1), 0);
    EXPECT_EQ(a.front(), -180);
    EXPECT_EQ(a.back(), 4);
}

std::vector<PhaseScoreEntry> row(double score, bool done = true, bool written = true) {
    PhaseScoreEntry e;
    e.bestscore = score;
    e.done = done ? 1 : 0;
    e.written = written;
    return {e};
}

TEST(PhaseScoreTasks, MergeRules) {
    const std::vector<std::vector<PhaseScoreEntry>> rows = {
        row(5), row(-9), row(7), row(2), row(7), row(99, false), row(-100, true, false)};
    struct Case {
        int mode, row;
    };
    // The positive-side kinds take the greatest (the first of equals); N1, N2 and the
    // dispersion the smallest magnitude; a mode with no kind keeps row 0. Unfinished rows and
    // rows without a kept trial never win.
    const Case cases[] = {{0, 2},  {1, 2}, {2, 2}, {4, 2},  {5, 2}, {6, 2}, {98, 2},
                          {99, 2}, {3, 3}, {7, 3}, {20, 3}, {8, 0}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MergePhaseScoreRows(rows, c.mode), c.row) << c.mode;
    EXPECT_EQ(MergePhaseScoreRows({row(1, false), row(0.5)}, 0), 1);
    EXPECT_EQ(MergePhaseScoreRows({row(1, false)}, 0), 0);
}

TEST(PhaseScoreTasks, BothMajorOrdersFindTheInjectedSweepAndDelay) {
    const std::size_t count = 4096;
    // The delay at the top of its range: a task per delay must reach it.
    const testsupport::ChirpSpectrum sp = chirpSpectrum(count, 100, 1.1e-4, 3, 90000, 20000);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    // The lines' cores (0.31, 0.42, 0.55, 0.61 and 0.77 of the band), scored above 50.
    g.regions = {{1260, 1280}, {1710, 1730}, {2243, 2263}, {2489, 2509}, {3144, 3164}};
    g.fit = 50;
    for (int mode : {0, 4, 5, 98}) {
        PhaseTaskResult r[2];
        for (bool delayMajor : {false, true}) {
            PhaseTaskSettings t{delayMajor, mode};
            PhaseTaskResult& x = r[delayMajor];
            x = SeekPhaseTasks(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, t);
            ASSERT_EQ(x.rows.size(), 3u);
            EXPECT_EQ(x.tasks_done, 3);
            EXPECT_FALSE(x.stopped);
            EXPECT_EQ(x.best.sweep, 100) << mode << delayMajor;
            EXPECT_NEAR(x.best.delay, 1.1e-4, 1e-15) << mode << delayMajor;
            EXPECT_EQ(x.best.delay2, x.best.delay);
            EXPECT_EQ(x.best.degrees, 3) << mode << delayMajor;
            EXPECT_EQ(x.best.score_mode, mode);
            EXPECT_EQ(x.best.radians, x.best.degrees * 2 * std::numbers::pi / 360);
            for (const auto& rw : x.rows)
                EXPECT_EQ(rw.size(), static_cast<std::size_t>(PhaseScoreEntries(mode)));
        }
        EXPECT_EQ(r[0].best.bestscore, r[1].best.bestscore) << mode;
        EXPECT_EQ(r[0].best.degrees, r[1].best.degrees) << mode;
    }
}

// The largest magnitude over the points of ranges ([first, last) each).
double largestMagnitude(const testsupport::ChirpSpectrum& sp,
                        std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
    double m = 0;
    for (auto [b, e] : ranges)
        for (std::size_t k = b; k < e; ++k)
            m = std::max(m, std::hypot(double(sp.re[k]), double(sp.im[k])));
    return m;
}

TEST(PhaseScoreTasks, ThresholdOfEachPanelsRule) {
    const std::size_t count = 4096;
    const testsupport::ChirpSpectrum sp = chirpSpectrum(count, 100, 1e-4, 0, 90000, 20000);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    g.fit = 0.05;
    const double window = largestMagnitude(sp, {{10, count - 10}});
    const double regions = largestMagnitude(sp, {{1000, 1101}, {3000, 3101}});
    ASSERT_LT(regions, 0.9 * window) << "the regions hold no line's top";
    struct Case {
        bool regions, largest;
        double threshold; // NaN: the noise width's, checked below
    };
    // The kHz panel's tasks always take fit x the largest magnitude over what they score; the
    // Hz panel's take the fit alone with regions.
    const Case cases[] = {{false, true, 0.05 * window},
                          {true, true, 0.05 * regions},
                          {true, false, 0.05},
                          {false, false, std::nan("")}};
    for (const Case& c : cases) {
        g.regions.clear();
        if (c.regions)
            g.regions = {{1000, 1100}, {3000, 3100}};
        PhaseTaskSettings t;
        t.threshold_of_largest = c.largest;
        const PhaseTaskResult r = SeekPhaseTasks(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, t);
        EXPECT_NEAR(r.largest, c.regions ? regions : window, 1e-3) << c.regions << c.largest;
        if (std::isnan(c.threshold)) {
            EXPECT_GT(r.threshold, 0);
            EXPECT_LT(r.threshold, 0.05 * window);
        } else {
            EXPECT_NEAR(r.threshold, c.threshold, 1e-6 * c.threshold) << c.regions << c.largest;
        }
    }
}

TEST(PhaseScoreTasks, LargestThresholdFindsTheInjectedValuesWithinOneStep) {
    // Values between the grid's: the optimum lies within a step of them, in either major order
    // and with either score kind.
    const std::size_t count = 4096;
    const testsupport::ChirpSpectrum sp = chirpSpectrum(count, 100.3, 1.013e-4, 20, 90000, 20000);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    g.sweep_low = 99;
    g.sweep_high = 101;
    g.sweep_pts = 4; // 0.5 Hz/us
    g.delay_low_ms = 0.098;
    g.delay_high_ms = 0.102;
    g.delay_pts = 4; // 1 us
    g.fit = 0.05;
    PhaseScoreEntry p2;
    for (int mode : {4, 5})
        for (bool delayMajor : {false, true}) {
            PhaseTaskSettings t{delayMajor, mode};
            t.threshold_of_largest = true;
            const PhaseTaskResult r = SeekPhaseTasks(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, t);
            ASSERT_EQ(r.rows.size(), 5u);
            EXPECT_LE(std::fabs(r.best.sweep - 100.3), 0.5) << mode << delayMajor;
            EXPECT_LE(std::fabs(r.best.delay - 1.013e-4), 1e-6) << mode << delayMajor;
            EXPECT_NEAR(r.best.degrees, 20, 5) << mode << delayMajor; // trials 5 degrees apart
            // The merge keeps the row with the greatest best score.
            for (const auto& row : r.rows)
                EXPECT_LE(row[0].bestscore, r.best.bestscore);
            if (mode == SCORE_P2)
                p2 = r.best;
        }
    // All nine kinds: nine entries a row, and the rows' P2 entries hold what P2 alone finds.
    PhaseTaskSettings t{false, kScoreModeAll};
    t.threshold_of_largest = true;
    const PhaseTaskResult r = SeekPhaseTasks(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, t);
    const PhaseScoreEntry* best = nullptr;
    for (const auto& row : r.rows) {
        ASSERT_EQ(row.size(), 9u);
        if (!best || row[SCORE_P2].bestscore > best->bestscore)
            best = &row[SCORE_P2];
    }
    EXPECT_EQ(best->sweep, p2.sweep);
    EXPECT_EQ(best->delay, p2.delay);
    EXPECT_EQ(best->degrees, p2.degrees);
    EXPECT_DOUBLE_EQ(best->bestscore, p2.bestscore);
}

TEST(PhaseScoreTasks, KeptSumsAreThoseOfTheLiteralTrial) {
    // Regions and a floor: many live points over several blocks of the pool.
    const std::size_t count = 1 << 17;
    const testsupport::ChirpSpectrum sp = chirpSpectrum(count, 100, 1e-4, -75, 90000, 20000, 1, 300);
    PhaseSeekSettings g = gridAround(count, 100, 0.1);
    g.use_delay_f = 1;
    g.regions = {{40000, 90000}, {100000, 120000}};
    g.fit = 50;
    const PhaseTaskResult r =
        SeekPhaseTasks(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, PhaseTaskSettings{false, 99});
    EXPECT_EQ(r.threshold, 50) << "with regions the fit is the threshold";
    std::vector<double> phi(count);
    for (const auto& rw : r.rows)
        for (const PhaseScoreEntry& e : rw) {
            ASSERT_TRUE(e.written);
            CalculateFirstOrderDelayAlt6(sp.bandwidth, sp.bandwidth / count, 0, static_cast<int>(count),
                                         phi.data(), e.sweep, e.delay, g.final_frequency, g.initial_frequency,
                                         0, 1);
            const std::pair<std::size_t, std::size_t> ranges[] = {{40000, 90000 + 1}, {100000, 120000 + 1}};
            const PhaseTrialSums want =
                ScorePhaseTrial(sp.re.data(), sp.im.data(), phi.data(), e.radians, 50, ranges);
            for (auto [got, w] : {std::pair{e.sums.p1, want.p1},
                                  {e.sums.n1, want.n1},
                                  {e.sums.p2, want.p2},
                                  {e.sums.n2, want.n2},
                                  {e.sums.dp, want.dp},
                                  {e.sums.dn, want.dn}})
                EXPECT_NEAR(got, w, 1e-6 * std::fabs(w) + 1e-6);
        }
    EXPECT_EQ(r.best.sweep, 100);
    EXPECT_NEAR(r.best.delay, 1e-4, 1e-15);
}

TEST(PhaseScoreTasks, StopMergesTheRowsFinishedSoFar) {
    const std::size_t count = 2048;
    const testsupport::ChirpSpectrum sp = chirpSpectrum(count, 99, 1e-4, 0, 90000, 20000);
    const PhaseSeekSettings g = gridAround(count, 100, 0.1);
    int seen = 0;
    PhaseTaskHooks h;
    h.taskDone = [&](int task, const PhaseTaskResult& r) {
        EXPECT_EQ(task, seen);
        EXPECT_EQ(r.rows[static_cast<std::size_t>(task)][0].done, 1);
        ++seen;
    };
    h.stopRequested = [&] { return seen >= 1; };
    const PhaseTaskResult r =
        SeekPhaseTasks(sp.re.data(), sp.im.data(), count, sp.bandwidth, g, PhaseTaskSettings{false, 4}, h);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.tasks_done, 1);
    EXPECT_EQ(r.rows[1][0].done, 0);
    EXPECT_FALSE(r.rows[2][0].written);
    EXPECT_EQ(r.best_row, 0);
    EXPECT_EQ(r.best.sweep, 99);
}

TEST(PhaseScoreTasks, NoiseIndexedLevelAndWidth) {
    double width = -1;
    const float one[] = {5};
    EXPECT_EQ(CalculateNoiseIndexed(one, width, 1), 0);
    EXPECT_EQ(width, 0);
    // 0 .. 999: median 499.5, sigma 288.8, levels 0.578 apart; the counts rise evenly, so the
    // width spans about the whole table of 100 levels and the level stays near the median.
    std::vector<float> v(1000);
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = static_cast<float>(k);
    const double level = CalculateNoiseIndexed(v.data(), width, v.size());
    EXPECT_NEAR(level, 499.5, 30);
    EXPECT_GT(width, 20);
    EXPECT_LE(width, 0.5 * 288.82 / 500 * 100 + 1e-9);
}

} // namespace
