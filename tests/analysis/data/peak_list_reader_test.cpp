// Peak lists read back as stick spectra: the layout the peak-list panel writes (also through
// the writer itself), the batch runs' and the older layout, packed-file names, and bad files.
#include "analysis/data/peak_list_reader.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "support/peak_list_writer.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;

namespace {

// read() resets the report first, so message checks see only the last read.
class PeakListReader : public ::testing::Test {
protected:
    ScratchDir dir;

    int read(std::string path, SpectrumRecord& r) {
        report = ReadReport{};
        return Get_Quarn_Peak_List(path, r, report);
    }
    ReadReport report;
};

// Two peaks at m/z 500 and 600 in a 400 to 700 range. The third number of each peak is the
// resolving power, and the fourth is read back into spare.
PksSpec twoPeaks(PksLayout layout = PksLayout::Panel) {
    PksSpec s;
    s.lowMz = 400;
    s.highMz = 700;
    s.layout = layout;
    s.peaks = {{500, 12.5, 50000, 200000}, {600, 100, 40000, 166666.666667}};
    return s;
}

TEST_F(PeakListReader, TwoPeaksMakeTwelveSticksAndTwoEntriesInEveryLayout) {
    for (PksLayout layout : {PksLayout::Panel, PksLayout::Batch, PksLayout::Plain}) {
        SCOPED_TRACE(static_cast<int>(layout));
        SpectrumRecord r;
        const std::string path = writePks(dir / "two.pks", twoPeaks(layout));
        ASSERT_EQ(read(path, r), 0);
        EXPECT_EQ(r.domain, DOMAIN_EXPLICIT_X);
        EXPECT_EQ(r.path, path);
        ASSERT_EQ(r.point_count, 12);
        // Traced: the range start 399 (low m/z minus 1), then two points that split the gap to
        // each apex into thirds (399 + 101/3, 399 + 202/3), then three points at the apex with the
        // height on the middle one, and finally 701 (high m/z plus 1). That gives 1 + 2 × 5 + 1 =
        // 12.
        const double x[12] = {399,
                              399 + 101.0 / 3,
                              399 + 202.0 / 3,
                              500,
                              500,
                              500,
                              500 + 100.0 / 3,
                              500 + 200.0 / 3,
                              600,
                              600,
                              600,
                              701};
        for (int i = 0; i < 12; ++i) {
            EXPECT_DOUBLE_EQ(r.x_data[i], x[i]) << i;
            EXPECT_EQ(r.data[i], i == 4 ? 12.5f : i == 9 ? 100.0f : 0.0f) << i;
        }
        ASSERT_EQ(r.peak_count, 2);
        ASSERT_EQ(r.peaks.size(), 2u);
        // The array runs from high to low m/z, as a peak search leaves it.
        EXPECT_EQ(r.peaks[0].apex, 600);
        EXPECT_EQ(r.peaks[0].height, 100);
        // fwhm is derived as m/z over resolving power: 600 / 40000 = 0.015.
        EXPECT_DOUBLE_EQ(r.peaks[0].fwhm, 600.0 / 40000);
        EXPECT_DOUBLE_EQ(r.peaks[0].spare, 166666.666667);
        EXPECT_EQ(r.peaks[1].apex, 500);
        EXPECT_DOUBLE_EQ(r.peaks[1].fwhm, 500.0 / 50000);
        EXPECT_EQ(r.peaks[1].origin, -1);
    }
}

// A peak list printed by the peak-list panel's writer reads back to the peaks it printed.
TEST_F(PeakListReader, WriterOutputReadsBackToTheSamePeaks) {
    SpectrumRecord source; // one point per hertz and m/z = 1e8 / f
    source.point_count = 1000000;
    source.bandwidth = 1000000;
    source.cal_a = 1e8;
    source.cal_b = 0;
    source.detection_delay = 12.5;
    const double apexes[3] = {125000, 200000, 250000}; // m/z 800, 500, 400, as a search leaves them
    const double heights[3] = {50, 1000, 300};
    for (int i = 0; i < 3; ++i) {
        PeakEntry p;
        p.apex = apexes[i];
        p.height = heights[i];
        p.fwhm = 0.01 * (i + 1);
        source.peaks.push_back(p);
    }
    source.peak_count = 3;
    PeakListFileSettings settings;
    settings.searchLowMz = 300;
    settings.searchHighMz = 900;
    // With percentBase 10, heights read back as a tenth of the source heights, e.g. 1000 becomes
    // 100.
    settings.percentBase = 10;
    for (bool withSn : {false, true}) {
        const std::string path = (dir / "run.pks").string();
        std::ofstream(path, std::ios::binary) << FormatPeakListFile(source, settings, withSn);
        SpectrumRecord r;
        ASSERT_EQ(read(path, r), 0) << withSn;
        ASSERT_EQ(r.peak_count, 3);
        // The stick range is the search range widened by 1 on each side: 299 and 901.
        EXPECT_DOUBLE_EQ(r.x_data.front(), 299);
        EXPECT_DOUBLE_EQ(r.x_data.back(), 901);
        const double mz[3] = {1e8 / 125000, 1e8 / 200000, 1e8 / 250000};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.peaks[i].apex, mz[i], 5e-5);
            EXPECT_NEAR(r.peaks[i].height, heights[i] / 10, 5e-5);
            // The read-back fwhm is m/z over the resolving power the writer derives from the
            // source FWHM. spare holds the source apex.
            EXPECT_NEAR(r.peaks[i].fwhm, mz[i] / PeakResolvingPower(mz[i], source.peaks[i].fwhm), 1e-9);
            EXPECT_NEAR(r.peaks[i].spare, apexes[i], 5e-7);
            // Peak i is the (2 - i)th peak in ascending m/z, and the height point of the kth
            // ascending peak is at 1 + 5k + 3 = 5k + 4. So m/z 800 (i = 0) lands at index 14.
            EXPECT_EQ(r.data[5 * (2 - i) + 4], static_cast<float>(r.peaks[i].height));
        }
    }
}

TEST_F(PeakListReader, PackedDataFileOpensItsPeakList) {
    const std::string pks = writePks(dir / "run.dat_Z.pks", twoPeaks());
    std::string path = (dir / "run.dat.Z").string();
    SpectrumRecord r;
    report = ReadReport{};
    ASSERT_EQ(Get_Quarn_Peak_List(path, r, report), 0);
    // The path is passed by reference, and Get_Quarn_Peak_List rewrites it to the peak list it
    // actually opened.
    EXPECT_EQ(path, pks);
    EXPECT_EQ(r.path, pks);
    // ".Z" is matched in any case, and the case found is kept in the new name.
    EXPECT_EQ(PeakListPathOf("/data/run7.DAT.z"), "/data/run7.DAT_Z.pks");
    EXPECT_EQ(PeakListPathOf("/data.Zeta/run7.pks"), "/data.Zeta/run7.pks") << "folders are not names";
    EXPECT_EQ(PeakListPathOf("run7_Z.pks"), "run7_Z.pks");
}

TEST_F(PeakListReader, CountEndsTheRowsAndAnEndMarkEndsTheFile) {
    PksSpec s = twoPeaks();
    // Count 1 reads only the first row, giving 1 + 5 + 1 = 7 points. Count 0 leaves only the two
    // range ends.
    s.count = 1;
    SpectrumRecord r;
    ASSERT_EQ(read(writePks(dir / "one.pks", s), r), 0);
    EXPECT_EQ(r.peak_count, 1);
    EXPECT_EQ(r.point_count, 7);

    s.count = 0;
    ASSERT_EQ(read(writePks(dir / "none.pks", s), r), 0);
    EXPECT_EQ(r.point_count, 2);
    EXPECT_EQ(r.x_data, (std::vector<double>{399, 701}));
}

struct BadPeakList {
    const char* name;
    std::string text; // empty with `missing`: no file at all
    bool missing = false;
};

// Each bad file runs as its own named test, with the name taken from BadPeakList::name by the
// generator passed to INSTANTIATE_TEST_SUITE_P.
class PeakListFailure : public PeakListReader, public ::testing::WithParamInterface<BadPeakList> {};

TEST_P(PeakListFailure, RefusedWithAMessageAndTheRecordUntouched) {
    const BadPeakList& c = GetParam();
    const auto path = dir / "bad.pks";
    if (!c.missing)
        std::ofstream(path, std::ios::binary) << c.text;
    SpectrumRecord r;
    // Filled beforehand so that any partial write by a failed read would show.
    r.data = {1, 2, 3};
    r.point_count = 3;
    r.domain = DOMAIN_FREQUENCY;
    r.path = "before";
    EXPECT_EQ(read(path.string(), r), -1);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "File Input Error");
    EXPECT_NE(report.messages[0].text.find(path.string()), std::string::npos) << report.messages[0].text;
    EXPECT_EQ(r.data, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(r.point_count, 3);
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
    EXPECT_EQ(r.path, "before");
}

// Lets the header count differ from the rows actually given, for cases where the two disagree.
std::string withPeaks(int count, const std::vector<PksPeak>& peaks) {
    PksSpec s;
    s.count = count;
    s.peaks = peaks;
    return pksText(s);
}

// The cases cover a missing or empty file, other text, a negative count, a header without a range,
// fewer rows than the count, a huge count, an end mark before the count is reached, bad or short
// rows, a height beyond float range, and binary bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeakListFailure,
    ::testing::Values(
        BadPeakList{"Missing", "", true}, BadPeakList{"Empty", ""},
        BadPeakList{"OtherText", "QUARN Data File v3.0\nData Points: 4\n"},
        BadPeakList{"NegativeCount", "There were -3 Peaks found from m/z= 1.00    to m/z= 2.00.\n"},
        BadPeakList{"NoRange", "There were 0 Peaks found\n"},
        BadPeakList{"FewerRowsThanCount", withPeaks(3, {{500, 1, 1, 1}, {600, 1, 1, 1}})},
        BadPeakList{"HugeCount", withPeaks(2000000000, {{500, 1, 1, 1}})},
        BadPeakList{"EndMarkBeforeCount", withPeaks(2, {{500, 1, 1, 1}}) + "\xff\n   600 1 1 1 1\n"},
        BadPeakList{"RowNotAPeak", withPeaks(2, {{500, 1, 1, 1}}) + "   600.0  abc  1 1 1\n"},
        BadPeakList{"ShortRow", withPeaks(1, {}) + "   600.0  12.5\n"},
        BadPeakList{"HeightBeyondFloat", withPeaks(1, {}) + " 600 1e39 1 1 1\n"},
        BadPeakList{"Binary", std::string("There were 2\0\xff\x01", 15)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The hand-made peak list of tests/fixtures, in the layout the peak-list panel prints.
TEST(PeakListFixture, ReadsAsThePanelPrintedIt) {
    // Not const, since Get_Quarn_Peak_List may rewrite the path it is given.
    std::string path = VANTORIX_FIXTURES "/peaks_panel.pks";
    SpectrumRecord r;
    ReadReport report;
    ASSERT_EQ(Get_Quarn_Peak_List(path, r, report), 0);
    ASSERT_EQ(r.point_count, 12);
    // Range ends of 299 and 601 place this fixture's search range at 300 to 600. Its two peaks
    // come high m/z first.
    EXPECT_EQ(r.x_data.front(), 299);
    EXPECT_EQ(r.x_data.back(), 601);
    EXPECT_EQ(r.data[4], 25);
    EXPECT_EQ(r.data[9], 100);
    ASSERT_EQ(r.peak_count, 2);
    EXPECT_EQ(r.peaks[0].apex, 500);
    EXPECT_EQ(r.peaks[1].apex, 400.1234);
    // fwhm is m/z over resolving power: 400.1234 / 100000.
    EXPECT_DOUBLE_EQ(r.peaks[1].fwhm, 400.1234 / 100000);
    EXPECT_EQ(r.peaks[1].spare, 250000);
}

} // namespace
