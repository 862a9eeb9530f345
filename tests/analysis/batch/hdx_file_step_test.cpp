#include "analysis/batch/hdx_file_step.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

TEST(HdxFileStep, PeakListBesideTheDataFileNamedFromTheFileName) {
    EXPECT_EQ(HdxPeakListPath("/d.x/run_scan3.Z"), "/d.x/run_scan3_Z.pks");
    EXPECT_EQ(HdxPeakListPath("/d/run.dat.Z"), "/d/run.dat_Z.pks");
    EXPECT_EQ(HdxPeakListPath("/d.x/noext"), "/d.x/noext.pks");
}

TEST(HdxFileStep, TransientPickedAndUnreadableFilesSkippedWithTheirReason) {
    ScratchDir dir;
    QuarnFileSpec spec;
    spec.header = dataParameterLines(4096, "float", 2000000.0);
    for (int i = 0; i < 4096; ++i)
        spec.samples.push_back(100 * std::sin(2 * M_PI * 200000.0 * i / 4000000.0) * std::exp(-i / 3000.0));
    writeQuarnFile(dir / "a_scan1.dat", spec);
    HdxStepSettings s;
    s.search.SearchLowMz = 200;
    s.search.SearchHighMz = 300;
    s.search.PeakThreshold = 5;
    s.search.NoiseThreshold = 1;
    s.search.RelativeThresholdFlag = 1;
    const HdxStepResult r = ProcessHDFile((dir / "a_scan1.dat").string(), s);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.peaks, 1);
    EXPECT_EQ(r.peakListPath, (dir / "a_scan1_dat.pks").string());
    EXPECT_TRUE(fs::exists(r.peakListPath));

    std::ofstream(dir / "bad.dat") << "not a data file";
    const HdxStepResult bad = ProcessHDFile((dir / "bad.dat").string(), s);
    EXPECT_EQ(bad.status, -1);
    EXPECT_NE(bad.message.find("bad.dat"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "bad_dat.pks"));

    s.sourceKind = 4;
    const HdxStepResult raw = ProcessHDFile((dir / "x.RAW").string(), s);
    EXPECT_EQ(raw.status, -1);
    EXPECT_NE(raw.message.find("Xcalibur raw files cannot be read"), std::string::npos);

    // Without picking, nothing is written.
    s.sourceKind = 0;
    s.pick = false;
    fs::remove(r.peakListPath);
    EXPECT_EQ(ProcessHDFile((dir / "a_scan1.dat").string(), s).status, 0);
    EXPECT_FALSE(fs::exists(r.peakListPath));
}

} // namespace
