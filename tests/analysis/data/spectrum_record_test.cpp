/*
 * Tests that Set_Default_Parameters overwrites the per-file header values with fixed defaults but
 * keeps the sample arrays and the path. Also tests that TransferParametersfromSpectrum copies
 * values and the path but sets the calibration law to CAL_STANDARD.
 */
#include "analysis/data/spectrum_record.h"

#include <gtest/gtest.h>

TEST(SpectrumRecord, DefaultBlockOverwritesFileValuesButKeepsArraysAndPath) {
    SpectrumRecord r;
    r.point_count = 7;
    r.bandwidth = 5;
    r.cal_law = CAL_THREE_TERM;
    r.cal_a = 1;
    r.trap_voltage = 3;
    r.exp_count = 9;
    r.collected_by = "someone";
    r.data = {1.0f, 2.0f};
    r.path = "/x.dat";
    Set_Default_Parameters(r);
    EXPECT_EQ(r.point_count, 16384);
    EXPECT_EQ(r.bandwidth, 1000000.0);
    EXPECT_EQ(r.cal_law, CAL_STANDARD);
    EXPECT_EQ(r.cal_a, 47536770.867829);
    EXPECT_EQ(r.cal_b, -3379711463.376564);
    EXPECT_EQ(r.trap_voltage, 1.0);
    EXPECT_EQ(r.exp_count, 1);
    EXPECT_EQ(r.collected_by, "Unknown");
    EXPECT_EQ(r.relative_x, -1.0);
    EXPECT_EQ(r.data.size(), 2u);
    EXPECT_EQ(r.path, "/x.dat");
}

// Even a CAL_THREE_TERM source gives CAL_STANDARD in the target.
TEST(SpectrumRecord, TransferResetsTheLawToStandard) {
    SpectrumRecord from, to;
    from.cal_law = CAL_THREE_TERM;
    from.cal_a = 123;
    from.point_count = 64;
    from.path = "a.dat";
    to.cal_law = CAL_NONE;
    TransferParametersfromSpectrum(from, to);
    EXPECT_EQ(to.cal_law, CAL_STANDARD);
    EXPECT_EQ(to.cal_a, 123);
    EXPECT_EQ(to.point_count, 64);
    EXPECT_EQ(to.path, "a.dat");
}
