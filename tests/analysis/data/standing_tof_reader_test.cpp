// Standing TOF files as they stand and binned, the bin width from the prompt's answer, and
// files the reader refuses.
#include "analysis/data/standing_tof_reader.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;

namespace {

// file() always writes tof.txt, in binary mode so that "\r\n" reaches the reader unchanged. Each
// call overwrites the previous text.
class StandingTof : public ::testing::Test {
protected:
    ScratchDir dir;
    ReadReport report;

    std::string file(const std::string& text) {
        const auto path = dir / "tof.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

TEST_F(StandingTof, LinesAsTheyStand) {
    SpectrumRecord r;
    // Space or tab separates the columns, and CRLF endings and blank lines are accepted. With no
    // width the points stay explicit x/intensity pairs.
    ASSERT_EQ(Get_Standing_TOF(file("100.2 5\n100.7 3.9\r\n\n102.1\t4\n"), std::nullopt, r, report), 0);
    EXPECT_EQ(r.domain, DOMAIN_EXPLICIT_X);
    EXPECT_EQ(r.point_count, 3);
    EXPECT_EQ(r.x_data, (std::vector<double>{100.2, 100.7, 102.1}));
    EXPECT_EQ(r.data, (std::vector<float>{5, 3, 4})) << "the integer part of each intensity";
}

TEST_F(StandingTof, BinnedIntoBinsOfTheChosenWidth) {
    SpectrumRecord r;
    // With width 1, 100.2 and 100.7 both land in bin 101 and 102.1 lands in bin 103. That gives
    // 104 bins, 0 through 103. Bin centres follow (i - 0.5) * width: bin 101 is at 100.5 and bin
    // 103 at 102.5, and bin 0 shares bin 1's centre of 0.5.
    ASSERT_EQ(Get_Standing_TOF(file("100.2 5\n100.7 3\n102.1 4\n"), 1.0, r, report), 0);
    ASSERT_EQ(r.point_count, 104);
    ASSERT_EQ(r.data.size(), 104u);
    EXPECT_EQ(r.data[101], 8);
    EXPECT_DOUBLE_EQ(r.x_data[101], 100.5);
    EXPECT_EQ(r.data[103], 4);
    EXPECT_DOUBLE_EQ(r.x_data[103], 102.5);
    EXPECT_DOUBLE_EQ(r.x_data[0], 0.5);
    EXPECT_DOUBLE_EQ(r.x_data[1], 0.5);
    EXPECT_DOUBLE_EQ(r.x_data[2], 1.5);
    float total = 0;
    // Binning only moves intensity between bins: 5 + 3 + 4 = 12 survives.
    for (float v : r.data)
        total += v;
    EXPECT_EQ(total, 12);

    // With width 0.1, 0.05 and 0.1 fall in bin 0 and 0.15 falls in bin 2. The centre of bin 2 is
    // (2 - 0.5) * 0.1 = 0.15.
    ASSERT_EQ(Get_Standing_TOF(file("0.05 2\n0.1 1\n0.15 6\n"), 0.1, r, report), 0);
    EXPECT_EQ(r.data, (std::vector<float>{3, 0, 6})) << "bin 0 takes all up to the width; bin 1 stays empty";
    EXPECT_FLOAT_EQ(static_cast<float>(r.x_data[2]), 0.15f);
}

// The prompt's answer counts only when confirmed. It must parse as a number strictly above 0 and
// below 100; a leading space is allowed.
TEST(StandingTofBinWidth, NumberAboveZeroAndBelowHundredWhenConfirmed) {
    EXPECT_EQ(StandingTofBinWidth(true, "2.5"), 2.5);
    EXPECT_EQ(StandingTofBinWidth(true, " 0.1"), 0.1);
    EXPECT_EQ(StandingTofBinWidth(true, "0"), std::nullopt);
    EXPECT_EQ(StandingTofBinWidth(true, "100"), std::nullopt);
    EXPECT_EQ(StandingTofBinWidth(true, "-1"), std::nullopt);
    EXPECT_EQ(StandingTofBinWidth(true, "wide"), std::nullopt);
    EXPECT_EQ(StandingTofBinWidth(false, "2.5"), std::nullopt);
    EXPECT_EQ(StandingTofBinWidth(true, "1e-50"), 1e-50) << "the reader refuses what it cannot bin";
}

TEST_F(StandingTof, BadFilesAreRefusedAndTheRecordStays) {
    const struct {
        const char* text;
        std::optional<double> width;
    } cases[] = {
        {"", std::nullopt},             // no line
        {"\n  \n", std::nullopt},       // blank lines only
        {"100.2\n", std::nullopt},      // no intensity
        {"100.2 five\n", std::nullopt}, // not a number
        {"100.2 1e39\n", std::nullopt}, // beyond a sample
        {"101 1\n100 2\n", 1.0},        // binned, not ascending
        {"1000 1\n", 1e-9},             // binned into more bins than a spectrum holds
        {"0 1\n", 1e-50},               // a width that is 0 in single precision: 0/0 bins
        {"5 1\n", 1e-50},               // ... and x/0 bins
        {"\xff 100 1\n", std::nullopt}, // the end mark before any line
    };
    // Every record starts with one sample 7. A refusal must return -1, add exactly one "File Input
    // Error" naming the path, and leave the sample and count alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SpectrumRecord r;
        r.data = {7};
        r.point_count = 1;
        // The report is reset for each case so that the single-message check sees only this case.
        report = ReadReport{};
        const std::string path = file(c.text);
        EXPECT_EQ(Get_Standing_TOF(path, c.width, r, report), -1);
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_EQ(report.messages[0].title, "File Input Error");
        EXPECT_NE(report.messages[0].text.find(path), std::string::npos);
        EXPECT_EQ(r.data, std::vector<float>{7});
        EXPECT_EQ(r.point_count, 1);
    }
    SpectrumRecord r;
    // A file that does not exist is refused too.
    EXPECT_EQ(Get_Standing_TOF((dir / "none.txt").string(), std::nullopt, r, report), -1);
}

} // namespace

namespace {

TEST(StandingTofFixture, ReadsAsItStandsAndBinned) {
    // The fixture file holds the same three lines as the literal used above, so the results match
    // those tests.
    const std::string path = VANTORIX_FIXTURES "/standing_tof.txt";
    SpectrumRecord r;
    ReadReport report;
    ASSERT_EQ(Get_Standing_TOF(path, std::nullopt, r, report), 0);
    EXPECT_EQ(r.x_data, (std::vector<double>{100.2, 100.7, 102.1}));
    EXPECT_EQ(r.data, (std::vector<float>{5, 3, 4}));
    ASSERT_EQ(Get_Standing_TOF(path, 1.0, r, report), 0);
    EXPECT_EQ(r.point_count, 104);
    EXPECT_EQ(r.data[101], 8);
    EXPECT_EQ(r.data[103], 4);
}

} // namespace
