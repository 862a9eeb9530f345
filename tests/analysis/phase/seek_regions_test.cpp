// The m/z region store of the phase seekers, its reference files, and the import of excitation
// settings from a Thermo method text.
#include "analysis/phase/seek_regions.h"
#include "analysis/phase/thermo_method.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;

namespace {

// Each store replaces the shared PsRegion globals: centres above 1 are kept in order, and the
// count returned is also placed in PsRegionCount.
TEST(SeekRegions, CentresAndPairsAreStoredAsTheTableSays) {
    EXPECT_EQ(StoreRegionCentres({622.029, 1.0, 0.5, 922.01}), 2);
    EXPECT_EQ(PsRegionCount, 2);
    ASSERT_EQ(PsRegionCentres.size(), 2u);
    EXPECT_FLOAT_EQ(PsRegionCentres[0], 622.029f);
    EXPECT_FLOAT_EQ(PsRegionCentres[1], 922.01f);
    EXPECT_EQ(StoreRegionCentres({1.0, 0.0}), 0) << "values of 1 or less store nothing";
    // A call that keeps nothing empties the earlier centres.
    EXPECT_TRUE(PsRegionCentres.empty());

    // Each pair is stored with its smaller bound first, so {900, 400} becomes {400, 900}. The
    // equal pair {500, 500} and the pair with a bound of 1 are dropped.
    EXPECT_EQ(StoreRegionPairs({{900, 400}, {500, 500}, {1, 600}, {300, 350}}), 2);
    ASSERT_EQ(PsRegionPairs.size(), 2u);
    EXPECT_EQ(PsRegionPairs[0], std::make_pair(400.0f, 900.0f));
    EXPECT_EQ(PsRegionPairs[1], std::make_pair(300.0f, 350.0f));
    // The pair store overwrites the same count the centre store sets.
    EXPECT_EQ(PsRegionCount, 2);

    // Bounds that differ only below single precision are one value once stored: no region.
    EXPECT_EQ(StoreRegionPairs({{30300.125, 30300.1253}, {1.00000001, 5}}), 0);
    // 1.00000001 becomes 1.0 as a float, so it is not above 1.
    EXPECT_EQ(StoreRegionCentres({1.00000001}), 0);
}

TEST(SeekRegions, ReferenceFilesAreReadAndWrittenBack) {
    ScratchDir dir;
    const std::string ref = (dir / "cal.ref").string();
    // Only the line starting with 622.0290 yields a value. Comment, section, non-numeric and blank
    // lines are skipped, as are the 0.0 line and "xyz 5". The CRLF ending and the trailing formula
    // are ignored.
    std::ofstream(ref) << "; comment\n[Section]\n0.0\nab\n622.0290 C12H24O6\r\n  \nxyz 5\n";
    std::vector<double> values;
    ReadReport report;
    ASSERT_TRUE(ReadRegionReferenceFile(ref, values, report));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_DOUBLE_EQ(values[0], 622.029);

    const std::vector<double> table = {118.086255, 622.028960, 1221.990637, 2121.933934, 5, -7, 25};
    const std::string saved = (dir / "regions.ref").string();
    // The written table includes 5, -7 and 25, and all of them read back.
    ASSERT_TRUE(WriteRegionReferenceFile(saved, table, report));
    ASSERT_TRUE(ReadRegionReferenceFile(saved, values, report));
    EXPECT_EQ(values, table) << "full precision back";
    EXPECT_TRUE(report.messages.empty());

    EXPECT_FALSE(ReadRegionReferenceFile((dir / "missing.ref").string(), values, report));
    // The report was empty until the missing file, so it now holds exactly one message.
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Calibration error");
    EXPECT_EQ(report.messages[0].text, "Could not open calibration data file");
}

TEST(ThermoImport, KeysFillTheirRanges) {
    ScratchDir dir;
    const std::string path = (dir / "method.txt").string();
    std::ofstream(path) << "Method\nFTDDelay = 0.5\nFTWFHIF = 627.151\nFTWFLOF = 96.16\n"
                           "FTWFLOF = 96.1613 kHz\nftexwflength[ftcmodemsr] = \n3.5\nother = 1\n";
    ReadReport report;
    const auto s = ReadThermoPhaseSettings(path, report);
    ASSERT_TRUE(s) << (report.messages.empty() ? "" : report.messages[0].text);
    // A delay of 0.5 becomes the range 0.499 to 0.501; the other time key, below, is widened the
    // same way.
    EXPECT_DOUBLE_EQ(*s->lower_delay, 0.499);
    EXPECT_DOUBLE_EQ(*s->upper_delay, 0.501);
    EXPECT_DOUBLE_EQ(*s->initial_freq, 627.151);
    // FTWFLOF appears twice, and the later line, with its unit text, sets the value.
    EXPECT_DOUBLE_EQ(*s->final_freq, 96.1613) << "the last line of a key wins";
    // The ftexwflength key has an empty value, which is taken from the next line, 3.5.
    EXPECT_DOUBLE_EQ(*s->short_time, 3.499) << "a short line joins the line before it";
    EXPECT_DOUBLE_EQ(*s->long_time, 3.501);
}

TEST(ThermoImport, BadLinesAreReportedWithTheirNumberAndNothingIsFilled) {
    ScratchDir dir;
    struct Case {
        const char* text;
        const char* line;
    };
    // Each case names the line the message must cite: a non-numeric value, an empty value on the
    // last line, and a value that overflows a double.
    const Case cases[] = {
        {"FTDDelay = 0.5\nFTWFHIF = abc\n", "Line 2"},
        {"x\ny\nz\nFTWFLOF = \n", "Line 4"},
        {"FTDDelay = 1e999\n", "Line 1"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "bad.txt").string();
        std::ofstream(path) << c.text;
        ReadReport report;
        EXPECT_FALSE(ReadThermoPhaseSettings(path, report)) << c.text;
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_NE(report.messages[0].text.find(c.line), std::string::npos) << report.messages[0].text;
    }
    ReadReport report;
    // A missing method file fails with one message.
    EXPECT_FALSE(ReadThermoPhaseSettings((dir / "none.txt").string(), report));
    EXPECT_EQ(report.messages.size(), 1u);
}

} // namespace
