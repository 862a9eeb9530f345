/*
 * Tests the uneven-sampling analysis, which treats zero samples as gaps and replaces the transient
 * with a square-rooted periodogram. Checks cover the size, the domain and the popups, and that
 * transients without gaps or without samples are refused unchanged.
 */
#include "analysis/workbench/processing/uneven_analysis.h"
#include "platform/runtime/popups.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(UnevenAnalysis, ReplacesTheTransientByTheSquareRootedPeriodogram) {
    ui::ScopedScriptedResponder popups;
    SpectrumRecord r;
    r.point_count = 200;
    r.data.assign(200, 0.0f);
    // Only odd indices get measurements, and the zero even samples are the gaps.
    for (int i = 1; i < 200; i += 2)
        r.data[i] = static_cast<float>(std::sin(0.3 * i) + 2);
    ASSERT_EQ(Uneven_Analysis(r), 0);
    // 100 measurements, last index 199: mean step 1, 4 * 1 * 100 = 400 frequencies.
    EXPECT_EQ(r.point_count, 400);
    EXPECT_EQ(r.data.size(), 400u);
    EXPECT_EQ(r.x_data.size(), 400u);
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY_MZ);
    const auto graphs = popups->ofKind("xygraph");
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[0].title, "Total points:  100.000000");
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "USD Complete");
    // Square-rooted powers cannot be negative.
    for (float v : r.data)
        EXPECT_GE(v, 0.0f);
}

TEST(UnevenAnalysis, TransientsWithoutGapsOrSamplesAreRefusedUnchanged) {
    // A constant nonzero fill has no gaps, and an all-zero fill has no measurements; both are
    // refused.
    for (float fill : {1.5f, 0.0f}) {
        ui::ScopedScriptedResponder popups;
        SpectrumRecord r;
        r.point_count = 64;
        r.data.assign(64, fill);
        ASSERT_EQ(Uneven_Analysis(r), -1);
        EXPECT_EQ(r.point_count, 64);
        EXPECT_EQ(r.data, std::vector<float>(64, fill));
        EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
        ASSERT_EQ(popups->ofKind("message").size(), 1u);
        EXPECT_EQ(popups->ofKind("message")[0].title, "USD Error");
    }
}
