// The Wox and Brunto readers against float32 files written to their layouts: the header, the
// records, the chosen column and the user's constants; short and corrupt files refused.
#include "analysis/data/brunto_reader.h"
#include "analysis/data/wox_reader.h"
#include "support/foreign_file_writers.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace testsupport;

namespace {

// Every test reads with these constants, so a, b and the trap voltage can be checked to arrive
// unchanged as cal_a, cal_b and trap_voltage; only the point count and the display column vary.
CalibrationInput choice(int points, int display) {
    CalibrationInput in;
    in.a = 1.25e8;
    in.b = -3.5e9;
    in.trapVoltage = 0.8;
    in.pointCount = points;
    in.display = display;
    return in;
}

// Records of `length` values; the sample (value 1) of record i is i + 0.5, the others -9.
std::vector<float> woxRecords(int records, int length, float offset = 0) {
    // For example woxRecords(2, 3) gives {-9, 0.5, -9, -9, 1.5, -9}, and an offset of 2 turns the
    // samples into 2.5 and 3.5 while the fillers stay -9.
    std::vector<float> v;
    for (int i = 0; i < records; ++i)
        for (int k = 0; k < length; ++k)
            v.push_back(k == 1 ? static_cast<float>(i) + 0.5f + offset : -9.0f);
    return v;
}

// Holds the scratch folder the files go to, plus a record and report for tests that make a single
// read; the loops over refused cases make their own for each case.
class ConvertedFiles : public ::testing::Test {
protected:
    ScratchDir dir;
    SpectrumRecord rec;
    ReadReport report;

    // Writes the five header floats and then the values to the scratch folder, and returns the
    // path string the readers take.
    std::string wox(const std::string& name, std::array<float, 5> header, const std::vector<float>& values) {
        return writeWoxFile(dir / name, header, values).string();
    }
    // Pairs with sentinel(): a refused read must leave the data, point count and cal_a exactly as
    // sentinel() set them.
    void expectUnchanged(const SpectrumRecord& r) {
        EXPECT_EQ(r.data, std::vector<float>{7.0f});
        EXPECT_EQ(r.point_count, 1);
        EXPECT_EQ(r.cal_a, 5.0);
    }
    SpectrumRecord sentinel() {
        SpectrumRecord r;
        r.data = {7.0f};
        r.point_count = 1;
        r.cal_a = 5.0;
        return r;
    }
};

// Header float 0 gives the point count cut to a whole number (1000.4 to 1000, -3 to none) and
// float 2 the record length (3.9 to 3); the bandwidth is half the inverse of the interval in float
// 1, 0.5 / 0.0000005 = 1,000,000.
TEST_F(ConvertedFiles, WoxHeaderGivesBandwidthRecordLengthAndPointCount) {
    WoxHeader h;
    ASSERT_EQ(ReadWoxHeader(wox("a.bin", {1000.4f, 0.0000005f, 0, 0, 0}, woxRecords(2, 5)), h, report), 0);
    EXPECT_EQ(h.bandwidth, 1000000.0f);
    EXPECT_EQ(h.recordLength, 5) << "h2 of 0 means records of 5 values";
    EXPECT_EQ(h.pointCount(), 1000);
    ASSERT_EQ(ReadWoxHeader(wox("b.bin", {-3, 1e-6f, 3.9f, 0, 0}, woxRecords(2, 3)), h, report), 0);
    EXPECT_EQ(h.recordLength, 3);
    EXPECT_EQ(h.pointCount(), 0) << "no usable count to preset";
}

TEST_F(ConvertedFiles, WoxSamplesAreTheSecondValueOfEachRecord) {
    // Set to 1 so the read is seen to reset it to 0.
    rec.y_from_zero = 1;
    // Six records of three values, the length header float 2 gives; the four points asked take
    // samples 0.5 to 3.5, and the bandwidth is 0.5 / 0.00025 = 2000.
    const std::string path = wox("a.bin", {4, 0.00025f, 3, 11, 12}, woxRecords(6, 3));
    ASSERT_EQ(ReadWoxFiles({path}, choice(4, DISPLAY_WOX_SAMPLES), rec, report), 0);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(rec.data, (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(rec.point_count, 4);
    EXPECT_EQ(rec.domain, DOMAIN_TRANSIENT);
    EXPECT_EQ(rec.bandwidth, static_cast<double>(0.5f / 0.00025f));
    EXPECT_EQ(rec.cal_a, 1.25e8);
    EXPECT_EQ(rec.cal_b, -3.5e9);
    EXPECT_EQ(rec.trap_voltage, 0.8);
    EXPECT_EQ(rec.y_from_zero, 0);
}

TEST_F(ConvertedFiles, WoxCoaddAveragesTheFilesLaidOutAsTheFirst) {
    // Samples 0.5, 1.5, 2.5 here and 2.5, 3.5, 4.5 in b average to 1.5, 2.5, 3.5; the bandwidth
    // 0.5 / 1e-6 = 500000 comes from this first header.
    const std::string a = wox("a.bin", {3, 1e-6f, 0, 0, 0}, woxRecords(3, 5));
    // The second file's own header is skipped, whatever it says.
    const std::string b = wox("b.bin", {99, 1, 2, 0, 0}, woxRecords(3, 5, 2.0f));
    ASSERT_EQ(ReadWoxFiles({a, b}, choice(3, DISPLAY_WOX_SAMPLES), rec, report), 0);
    EXPECT_EQ(rec.data, (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(rec.bandwidth, 500000.0);
}

TEST_F(ConvertedFiles, RefusedWoxReadsLeaveTheRecordAlone) {
    // Three records of five values, read by the cases that need a sound file next to the one
    // setting they change.
    const std::string good = wox("good.bin", {3, 1e-6f, 0, 0, 0}, woxRecords(3, 5));
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        CalibrationInput input;
        std::string title, text; // text: a part of the message
    };
    // Used as a record length, which must be refused just as zero, one and negative lengths are.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The header-cut file has 19 bytes, one short of five 4-byte floats; the last case asks for
    // records of 3e9 values from a file of fifteen; with zero points the message still quotes the
    // count, "fewer than the 0".
    const Case cases[] = {
        {"another column", {good}, choice(3, DISPLAY_REAL), "Operator Error", "Wox samples"},
        {"more points than records",
         {good},
         choice(4, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "fewer than the 4"},
        {"no points", {good}, choice(0, DISPLAY_WOX_SAMPLES), "File Input Error", "fewer than the 0"},
        {"second file short",
         {good, wox("short.bin", {3, 1e-6f, 0, 0, 0}, woxRecords(2, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "short.bin"},
        {"second file missing",
         {good, (dir / "none.bin").string()},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "Can not open"},
        {"missing",
         {(dir / "none.bin").string()},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "Can not open"},
        {"header cut",
         {writeBytes(dir / "cut.bin", std::vector<char>(19, 0)).string()},
         choice(1, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "shorter than its header"},
        {"zero interval",
         {wox("z.bin", {3, 0, 0, 0, 0}, woxRecords(3, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "sampling interval"},
        {"negative interval",
         {wox("n.bin", {3, -1e-6f, 0, 0, 0}, woxRecords(3, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "sampling interval"},
        {"records of one value",
         {wox("one.bin", {3, 1e-6f, 1, 0, 0}, woxRecords(3, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "no sample"},
        {"negative record length",
         {wox("neg.bin", {3, 1e-6f, -4, 0, 0}, woxRecords(3, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "no sample"},
        {"record length NaN",
         {wox("nan.bin", {3, 1e-6f, nan, 0, 0}, woxRecords(3, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "no sample"},
        {"record longer than the file",
         {wox("huge.bin", {3, 1e-6f, 3e9f, 0, 0}, woxRecords(3, 5))},
         choice(3, DISPLAY_WOX_SAMPLES),
         "File Input Error",
         "no sample"},
    };
    // A fresh sentinel and report for each case, so every refusal must add exactly one message and
    // alter nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumRecord r = sentinel();
        ReadReport rep;
        EXPECT_EQ(ReadWoxFiles(c.paths, c.input, r, rep), -1);
        ASSERT_EQ(rep.messages.size(), 1u);
        EXPECT_EQ(rep.messages[0].title, c.title);
        EXPECT_NE(rep.messages[0].text.find(c.text), std::string::npos) << rep.messages[0].text;
        expectUnchanged(r);
    }
}

TEST_F(ConvertedFiles, BruntoColumnsPhaseAndBandwidth) {
    // Records of five floats: the first is the frequency, the third and fourth the real and
    // imaginary parts, the fifth its own column; only three of the four records are read.
    const std::string path =
        writeBruntoFile(dir / "b.bin",
                        {{1000, 0, 1, 1, 5}, {2000, 0, 2, -4, 6}, {3000, 0, 0, 3, 7}, {4000, 0, 9, 9, 9}})
            .string();
    struct Case {
        int display;
        std::vector<float> data;
    };
    // Phase is the angle of imaginary over real: (1, 1) gives pi/4, (2, -4) gives atan(-2), and
    // real 0 with imaginary 3 gives pi/2.
    const Case cases[] = {
        {DISPLAY_REAL, {1, 2, 0}},
        {DISPLAY_PHASE,
         {static_cast<float>(std::numbers::pi / 4), static_cast<float>(std::atan(-2.0)),
          static_cast<float>(std::numbers::pi / 2)}},
        {DISPLAY_FIFTH, {5, 6, 7}},
        {DISPLAY_IMAGINARY, {1, -4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        SpectrumRecord r;
        ReadReport rep;
        ASSERT_EQ(ReadBruntoRecords(path, choice(3, c.display), r, rep), 0);
        EXPECT_EQ(r.data, c.data);
        EXPECT_EQ(r.point_count, 3);
        EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
        // The fourth record's 4000 never counts, as only three points are read.
        EXPECT_EQ(r.bandwidth, 3000.0) << "the frequency of the last record read";
        EXPECT_EQ(r.cal_b, -3.5e9);
        EXPECT_EQ(r.trap_voltage, 0.8);
        EXPECT_EQ(r.y_from_zero, 0);
    }
}

TEST_F(ConvertedFiles, RefusedBruntoReadsLeaveTheRecordAlone) {
    const std::string path =
        writeBruntoFile(dir / "b.bin", {{1000, 0, 1, 1, 5}, {2000, 0, 2, -4, 6}}).string();
    // 39 bytes, one short of two 20-byte records, so only one record is whole and two points
    // cannot be read.
    const std::string cut = writeBytes(dir / "cut.bin", std::vector<char>(39, 0)).string();
    struct Case {
        const char* name;
        std::string path;
        CalibrationInput input;
        std::string text;
    };
    // Display value 2 is unknown and is refused like the Wox samples column; a count of -1 is
    // reported as "fewer than the -1".
    const Case cases[] = {
        {"Wox column", path, choice(2, DISPLAY_WOX_SAMPLES), "choose one under Display"},
        {"unknown column", path, choice(2, 2), "choose one under Display"},
        {"more points than records", path, choice(3, DISPLAY_REAL), "fewer than the 3"},
        {"second record cut", cut, choice(2, DISPLAY_REAL), "fewer than the 2"},
        {"negative count", path, choice(-1, DISPLAY_REAL), "fewer than the -1"},
        {"missing", (dir / "none.bin").string(), choice(2, DISPLAY_REAL), "Can not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumRecord r = sentinel();
        ReadReport rep;
        EXPECT_EQ(ReadBruntoRecords(c.path, c.input, r, rep), -1);
        ASSERT_EQ(rep.messages.size(), 1u);
        EXPECT_NE(rep.messages[0].text.find(c.text), std::string::npos) << rep.messages[0].text;
        expectUnchanged(r);
    }
    ReadReport rep;
    // CheckBruntoFile refuses an empty file and passes the two-record file the reads above
    // accepted.
    EXPECT_EQ(CheckBruntoFile(writeBytes(dir / "empty.bin", {}).string(), rep), -1);
    EXPECT_EQ(CheckBruntoFile(path, rep), 0);
}

TEST_F(ConvertedFiles, HandMadeFixtures) {
    // Fixture files under VANTORIX_FIXTURES, made by hand as the test's name says, so the readers
    // are also checked against bytes the helpers here did not write.
    ASSERT_EQ(ReadWoxFiles({VANTORIX_FIXTURES "/wox_le.bin"}, choice(3, DISPLAY_WOX_SAMPLES), rec, report),
              0);
    EXPECT_EQ(rec.data, (std::vector<float>{0.25f, -1.5f, 8.0f}));
    EXPECT_EQ(rec.bandwidth, 1000000.0);
    SpectrumRecord b;
    ASSERT_EQ(ReadBruntoRecords(VANTORIX_FIXTURES "/brunto_le.bin", choice(2, DISPLAY_PHASE), b, report), 0);
    // The second record's phase is 0, and 20000 is its frequency, the last of the two read.
    EXPECT_EQ(b.data, (std::vector<float>{static_cast<float>(std::numbers::pi / 4), 0.0f}));
    EXPECT_EQ(b.bandwidth, 20000.0);
}

} // namespace
