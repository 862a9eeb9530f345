/*
 * Tests the series repair helpers. ClearSeriesToNoHit empties one whole Kendrick series,
 * FindNoHitSeries finds runs of rows that lack a value, and CalibrantLadder builds the mass
 * ladder. Assigned and kNoValue supply the inputs.
 */
#include "analysis/formula/series_repair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each field gets a non-default value, so any field that a clear resets shows as changed.
KendrickPeak Assigned(int series) {
    KendrickPeak p;
    p.series = series;
    p.hits = 1;
    p.dbe = 4;
    p.theor_mz = 300;
    p.ppm_error = 0.2;
    p.class_text = ",N1";
    p.formula = ",C,20,";
    p.counts = ElementCounts{20, 30, 1};
    return p;
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(SeriesRepair, NoHitClearsTheWholeSeriesOnly) {
    KendrickArrays a;
    a.even = {Assigned(0), Assigned(1), Assigned(1), Assigned(1), Assigned(2)};
    // Entries 1 to 3 form series 1, so only they are cleared; entries 0 and 4 keep their single
    // hit.
    ClearSeriesToNoHit(a, false, 2); // the middle member of series 1
    for (int i : {1, 2, 3}) {
        const KendrickPeak& p = a.even[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.hits, 0);
        EXPECT_TRUE(std::isnan(p.dbe));
        EXPECT_TRUE(std::isnan(p.ppm_error));
        EXPECT_EQ(p.theor_mz, 0);
        EXPECT_EQ(p.class_text, ",");
        EXPECT_EQ(p.formula, "No Hit");
        EXPECT_EQ(p.counts, ElementCounts{});
    }
    EXPECT_EQ(a.even[0].hits, 1);
    EXPECT_EQ(a.even[4].hits, 1);
    ClearSeriesToNoHit(a, true, 0); // an empty array: nothing happens
    // Index 9 is past the five even members, and entry 4 keeps its formula unchanged.
    ClearSeriesToNoHit(a, false, 9);
    EXPECT_EQ(a.even[4].formula, ",C,20,");
}

TEST(SeriesRepair, FindsRunsOfMissingFormulasOfTheMinimumLength) {
    // rows 1-3 odd series 0 (NaN), divider, rows 5-6 even series 0 (NaN), row 7-8 even series 1 (assigned)
    const std::vector<NoHitScanRow> rows = {{false, 0, kNoValue}, {false, 0, kNoValue}, {false, 0, kNoValue},
                                            {true, 0, 0},     {false, 0, kNoValue}, {false, 0, kNoValue},
                                            {false, 1, 3},    {false, 1, 3}};
    int row = 1, end = 0;
    // Rows 1 to 3 are a NaN run in series 0; with a minimum of two the run is reported with its
    // end at row 3.
    ASSERT_EQ(FindNoHitSeries(rows, row, 2, &end), 0);
    EXPECT_EQ(row, 2); // seen on the run's second row
    EXPECT_EQ(end, 3);
    row = 1;
    // With a minimum of three, the run is reported at row 3, where its third member is reached.
    ASSERT_EQ(FindNoHitSeries(rows, row, 3, &end), 0);
    EXPECT_EQ(row, 3);
    // The run after the divider starts afresh: with three members needed it is too short.
    row = 4;
    // A return of 1 means no run was found, and row is reset to 0.
    EXPECT_EQ(FindNoHitSeries(rows, row, 3, &end), 1);
    EXPECT_EQ(row, 0);
    row = 4;
    // Rows 5 and 6 make a run of two; row 7 belongs to series 1 and has values, so the run ends at
    // 6.
    ASSERT_EQ(FindNoHitSeries(rows, row, 2, &end), 0);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(end, 6);
    row = 99;
    // A start past the last row finds nothing; the end pointer may be left out.
    EXPECT_EQ(FindNoHitSeries(rows, row, 2), 1);
}

TEST(SeriesRepair, CalibrantLadderRunsUpToTheUpperMass) {
    // Steps of 14 from 300 give 314 and 328; the next step, 342, passes 330, so the ladder stops.
    // The second case shows that the upper mass itself is included.
    EXPECT_EQ(CalibrantLadder(300, 330, 14), (std::vector<double>{300, 314, 328}));
    EXPECT_EQ(CalibrantLadder(300, 328, 14), (std::vector<double>{300, 314, 328}));
    EXPECT_TRUE(CalibrantLadder(300, 299, 14).empty());
    // Any comparison with NaN is false, so no rung is added.
    EXPECT_TRUE(CalibrantLadder(300, kNoValue, 14).empty());
}
