/*
 * Tests the transient-splitting helpers: the menus of segment lengths and counts, the plan that
 * checks whether the asked-for segments fit in the points there are, the four-digit names of
 * segment files, and the copying of one segment out of a source record. The centre-of-frequency
 * and sweep-rate helpers are also checked.
 */
#include "analysis/batch/transient_split.h"

#include <gtest/gtest.h>

TEST(TransientSplit, ChoicesForAMillionPoints) {
    // Lengths double from 1024 up to half the points, so 1024·2^9 = 524288 is the tenth and last
    // for 1048576.
    const auto lengths = SplitLengthChoices(1048576);
    ASSERT_EQ(lengths.size(), 10u);
    EXPECT_EQ(lengths.front().label, "1 KSample");
    EXPECT_EQ(lengths.back().label, "512 KSample");
    EXPECT_EQ(lengths.back().value, 524288);
    EXPECT_EQ(SplitLengthChoices(4194304).back().label, "2 MSample");
    const auto counts = SplitCountChoices(2 * (1048576 / 1024));
    EXPECT_EQ(counts.front().value, 2);
    EXPECT_EQ(counts.back().value, 2048);
    EXPECT_TRUE(SplitCountChoices(1).empty());
}

TEST(TransientSplit, PlansTheLargestCountThatFitsAndWarnsWhenTooMany) {
    // With the last flag set, the count is the largest whose need, length + (count − 1)·step,
    // still fits. Here 65536 + 12·16384 = 262144 fills the points exactly, and a 14th would need
    // 278528.
    const SplitPlan max = PlanSplit(262144, 0, 65536, 16384, 2, true);
    EXPECT_EQ(max.count, 13);
    EXPECT_EQ(max.required, 65536 + 12 * 16384);
    EXPECT_TRUE(max.fits());
    const SplitPlan over = PlanSplit(262144, 1000, 65536, 16384, 13, false);
    // The second argument is taken off the points: 262144 − 1000 = 261144, which is below the
    // 262144 that 13 segments need.
    EXPECT_EQ(over.available, 261144);
    EXPECT_FALSE(over.fits());
}

TEST(TransientSplit, SegmentNamesCarryFourDigitsAfterTheBaseName) {
    EXPECT_EQ(SplitSegmentName("/d/run", 0, 1), "/d/run0000.dat");
    EXPECT_EQ(SplitSegmentName("/d/run", 12, 1), "/d/run0012.dat");
    EXPECT_EQ(SplitSegmentName("/d/run.ab", 3, 0), "/d/run0003.csv"); // a two-letter extension goes
    EXPECT_EQ(SplitSegmentName("/d/run.dat", 3, 1), "/d/run.dat0003.dat");
    EXPECT_EQ(SplitSegmentName("/d/run", 12345, 1), "/d/run.dat");
}

TEST(TransientSplit, SegmentsTakeTheirSamplesAtTheStepAndNeverPastTheEnd) {
    SpectrumRecord source;
    source.point_count = 100;
    source.bandwidth = 5000;
    source.cal_a = 123;
    for (int i = 0; i < 100; ++i)
        source.data.push_back(static_cast<float>(i));
    // The segment starts at 10 + 2·20 = 50 and takes 16 points, 50 to 65, keeping the source's
    // bandwidth and cal_a.
    const SpectrumRecord s = MakeSplitSegment(source, 4, 10, 20, 16, 2);
    EXPECT_EQ(s.point_count, 16);
    EXPECT_EQ(s.data.front(), 50.0f);
    EXPECT_EQ(s.data.back(), 65.0f);
    EXPECT_EQ(s.parent_slot, 4);
    EXPECT_EQ(s.bandwidth, 5000);
    EXPECT_EQ(s.cal_a, 123);
    // Index 5 would start at 10 + 5·20 = 110, past the 100 points, so the segment is empty.
    EXPECT_EQ(MakeSplitSegment(source, 4, 10, 20, 16, 5).point_count, 0);
}

TEST(TransientSplit, CentreOfFrequencyAndSweepRates) {
    SpectrumRecord r;
    r.point_count = 4;
    r.bandwidth = 400; // 100 Hz a point
    r.data = SampleArray{1, 3, 1, 0.5f};
    // Points at or above 1: (0·1 + 100·3 + 200·1) / 5
    EXPECT_DOUBLE_EQ(CentreOfFrequency(r, 1.0), 100.0);
    EXPECT_EQ(SweepRates({100, 104, 112}, 2, 1), (std::vector<double>{1, 2}));
}
