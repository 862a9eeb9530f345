// The batch study's grid, test masses, frequencies and its summary "finaloutput.csv".
#include "analysis/tools/transient/batch_study.h"

#include "tests/support/file_bytes.h"
#include "tests/support/quarn_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchStudy, GridNamesJoinTheDimensionsOutermostFirst) {
    GridChoice c;
    c.magnets = {0, 3};
    c.dampings = {2};
    c.modes = {0};
    c.samples = {0};
    c.spacings = {0};
    c.charges = {0, 2};
    c.ratios = {0};
    const std::vector<Experiment> e = ExpandGrid(c);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].name, "7T_damp50_Magnitude_256KP_space01_charge0_ratio01");
    EXPECT_EQ(e[1].name, "7T_damp50_Magnitude_256KP_space01_charge2_ratio01");
    EXPECT_EQ(e[2].name, "21T_damp50_Magnitude_256KP_space01_charge0_ratio01");
    EXPECT_EQ(e[3].samples, 1 << 18);
    EXPECT_EQ(e[3].charge, 2);
    EXPECT_DOUBLE_EQ(e[3].magnet, 21);
    GridChoice none = c;
    none.ratios.clear();
    EXPECT_TRUE(ExpandGrid(none).empty());
}

TEST(BatchStudy, TestMassesAndFrequencies) {
    EXPECT_EQ(TestMasses(410, 400, 5), (std::vector<double>{400, 405}));
    EXPECT_TRUE(TestMasses(400, 403, 5).empty());
    EXPECT_TRUE(TestMasses(400, 410, 0).empty());
    const double a = MagnetCoefficient(7);
    EXPECT_DOUBLE_EQ(a, 7 / 6.512114795548e-8);
    const double f1 = BatchFrequency(a, 1, 400), f2 = BatchFrequency(a, 1, 400.001);
    EXPECT_GT(f1, f2); // the heavier ion turns slower
    // The law inverted: m/z = A/f + B·V/f².
    EXPECT_NEAR(a / f1 + kBatchCoefficientB / (f1 * f1), 400, 1e-9);
    EXPECT_DOUBLE_EQ(IonMz(1000, 2), (1000 + 2 * 1.007825032) / 2);
    EXPECT_DOUBLE_EQ(IonMz(400, 0), 400);
    EXPECT_EQ(CheckBatchFrequencies(1.0, 1.5e6, 0, 0, false, 1.0e6),
              "The m/z 1.0000 (1500000.0 Hz) lies outside the bandwidth (0 to 1000000.0 Hz).");
    EXPECT_EQ(CheckBatchFrequencies(400, f1, 400.001, f2, true, 1.0e6), "");
}

TEST(BatchStudy, PeakColumnsByPeakCount) {
    BatchResultRow two, one, none;
    FillBatchPeaks(two, {{400, 10, 1000.5, 0.002}, {400.001, 5, 1001.5, 0.004}});
    EXPECT_DOUBLE_EQ(two.figure1, 1000.5 / 0.002);
    EXPECT_DOUBLE_EQ(two.abundanceRatio, 2);
    FillBatchPeaks(one, {{400, 10, 1000, 0.002}});
    EXPECT_EQ(one.mass2, -1);
    EXPECT_EQ(one.abundanceRatio, 0);
    FillBatchPeaks(none, {});
    EXPECT_EQ(none.mass1, -2);
    EXPECT_EQ(none.abundanceRatio, -2);
}

TEST(BatchStudy, SummaryHasTheHeadingAndOneLinePerTestMass) {
    BatchResultRow r;
    r.testMass = 400;
    r.spacing = 0.001;
    r.ratio = 0;
    r.magnet = 7;
    r.damping = 0.5;
    r.mode = 0;
    r.samples = 262144;
    FillBatchPeaks(r, {{400.0001, 12.5, 1000.25, 0.0025}});
    testsupport::ScratchDir dir;
    ASSERT_TRUE(WriteBatchSummary(dir.path().string(), {r, r}).ok());
    const std::string line = "400.000000, 0.001000, 0.000000, 7.000000, 0.500000, 0, 262144, 400.000100, "
                             "12.500000, 400100.000000, -1.000000 , -1.000000, -1.000000, 0.000000\n";
    EXPECT_EQ(
        testsupport::fileBytes(dir / "finaloutput.csv"),
        "Testmass  Testspacing  Testratio  Magnet  Damping  Mode  Points  Mass1  Abun1  RP1  Mass2  Abun2  "
        "RP2 Exratio\n" +
            line + line);
}

} // namespace
