/*
 * Checks the per-file HDX step. HdxPeakListPath names the peak list written beside a data file.
 * ProcessHDFile runs one file with peak-picking settings and reports status, message, peak count
 * and list path. HdxRunFiles runs an ordered set of files and refuses a file whose peak list would
 * overwrite one an earlier file already wrote. Input files are made with writeQuarnFile from a
 * decaying sine, and results are checked both in the returned HdxStepResult and on disk.
 */
#include "analysis/batch/hdx_file_step.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

TEST(HdxFileStep, PeakListBesideTheDataFileNamedFromTheFileName) {
    // The last dot of the file name becomes an underscore before ".pks" is added; a dot in a
    // directory name is left alone, and a name without a dot just gets ".pks".
    EXPECT_EQ(HdxPeakListPath("/d.x/run_scan3.Z"), "/d.x/run_scan3_Z.pks");
    EXPECT_EQ(HdxPeakListPath("/d/run.dat.Z"), "/d/run.dat_Z.pks");
    EXPECT_EQ(HdxPeakListPath("/d.x/noext"), "/d.x/noext.pks");
}

// One decaying sine at `hz` (samples at twice the bandwidth): 200 kHz lies near m/z 237.6
// under the default calibration.
QuarnFileSpec transient(double hz) {
    QuarnFileSpec spec;
    spec.header = dataParameterLines(4096, "float", 2000000.0);
    for (int i = 0; i < 4096; ++i)
        spec.samples.push_back(100 * std::sin(2 * M_PI * hz * i / 4000000.0) * std::exp(-i / 3000.0));
    return spec;
}

// Picks only between low and high m/z; with these thresholds the tests expect a single peak from
// transient(200000.0).
HdxStepSettings pickOver(double low, double high) {
    HdxStepSettings s;
    s.search.SearchLowMz = low;
    s.search.SearchHighMz = high;
    s.search.PeakThreshold = 5;
    s.search.NoiseThreshold = 1;
    s.search.RelativeThresholdFlag = 1;
    return s;
}

TEST(HdxFileStep, TransientPickedAndUnreadableFilesSkippedWithTheirReason) {
    ScratchDir dir;
    writeQuarnFile(dir / "a_scan1.dat", transient(200000.0));
    HdxStepSettings s = pickOver(200, 300);
    const HdxStepResult r = ProcessHDFile((dir / "a_scan1.dat").string(), s);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.peaks, 1);
    EXPECT_EQ(r.peakListPath, (dir / "a_scan1_dat.pks").string());
    EXPECT_TRUE(fs::exists(r.peakListPath));

    // A text file that is not a data file fails with -1, its message names the file, and no peak
    // list is left behind.
    std::ofstream(dir / "bad.dat") << "not a data file";
    const HdxStepResult bad = ProcessHDFile((dir / "bad.dat").string(), s);
    EXPECT_EQ(bad.status, -1);
    EXPECT_NE(bad.message.find("bad.dat"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "bad_dat.pks"));

    // No x.RAW file exists in the folder, yet the expected message is about the kind of file, so
    // sourceKind 4 alone decides the refusal.
    s.sourceKind = 4;
    const HdxStepResult raw = ProcessHDFile((dir / "x.RAW").string(), s);
    EXPECT_EQ(raw.status, -1);
    EXPECT_NE(raw.message.find("Xcalibur raw files cannot be read"), std::string::npos);

    // Without picking, nothing is written.
    s.sourceKind = 0;
    s.pick = false;
    // The list is removed first, so the check below shows that a run with pick false does not
    // write it again.
    fs::remove(r.peakListPath);
    EXPECT_EQ(ProcessHDFile((dir / "a_scan1.dat").string(), s).status, 0);
    EXPECT_FALSE(fs::exists(r.peakListPath));
}

TEST(HdxFileStep, AFileWhoseListWouldReplaceAnEarlierFilesListIsSkippedWithItsReason) {
    ScratchDir dir;
    // "e.dat" and "e_dat" both give "e_dat.pks"; their lines lie at m/z 237.6 and 297.
    writeQuarnFile(dir / "e.dat", transient(200000.0));
    writeQuarnFile(dir / "e_dat", transient(160000.0));
    // process(i) handles the i-th path in the order given, and path(i) returns it for messages.
    const HdxRunFiles run({(dir / "e.dat").string(), (dir / "e_dat").string()});
    const HdxStepSettings s = pickOver(200, 400);
    ASSERT_EQ(run.process(0, s).status, 0);
    // The second file is refused with -1, naming the first file's path; the list on disk keeps the
    // first file's line at 237 and lacks the second's at 297.
    const HdxStepResult second = run.process(1, s);
    EXPECT_EQ(second.status, -1);
    EXPECT_NE(second.message.find("outputs of " + run.path(0)), std::string::npos) << second.message;
    const std::string list = fileBytes(dir / "e_dat.pks");
    EXPECT_NE(list.find("237."), std::string::npos) << list;
    EXPECT_EQ(list.find("297."), std::string::npos) << list;
}

} // namespace
