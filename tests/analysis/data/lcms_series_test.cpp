// LC-MS series read as chromatograms and recomputed as selected-ion and total-ion
// chromatograms from the peak lists behind their points.
#include "analysis/data/lcms_series.h"
#include "analysis/data/slot_table.h"
#include "support/peak_list_writer.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// panels outlives each test, so TearDown closes any slot a test left in use.
class LcmsSeries : public ::testing::Test {
protected:
    ScratchDir dir;
    ReadReport report;

    // run1 at 30 s (peaks 400: 10, 500: 20), run2 without a detection time (400: 1, 600: 2.5),
    // run3 at 90 s in the batch layout (500: 7).
    std::vector<std::string> series() {
        PksSpec a;
        a.detectedAt = 30;
        a.peaks = {{400, 10, 1000, 1}, {500, 20, 1000, 1}};
        PksSpec b;
        b.layout = PksLayout::Plain;
        b.peaks = {{400, 1, 1000, 1}, {600, 2.5, 1000, 1}};
        PksSpec c;
        c.detectedAt = 90;
        c.layout = PksLayout::Batch;
        c.peaks = {{500, 7, 1000, 1}};
        // The names end in "_Z.pks", the peak-list name of a ".dat.Z" data file, and file_list
        // reports those data-file names.
        return {writePks(dir / "run1.dat_Z.pks", a), writePks(dir / "run2.dat_Z.pks", b),
                writePks(dir / "run3.dat_Z.pks", c)};
    }
    void TearDown() override {
        for (int i = 0; i < kSlotCount; ++i)
            if (panels[i].in_use)
                CloseSlot(i);
    }
};

TEST_F(LcmsSeries, OnePointPerFileAtItsDetectionTime) {
    SpectrumRecord r;
    ASSERT_EQ(Get_Quarn_Lcms_Data(series(), r, report), 0);
    EXPECT_EQ(r.domain, DOMAIN_CHROMATOGRAM);
    EXPECT_EQ(r.point_count, 3);
    EXPECT_EQ(r.file_count, 3);
    EXPECT_EQ(r.x_data, (std::vector<double>{30, 1, 90})) << "a file without a time takes its index";
    // Each point is the sum of its file's peak heights: 10 + 20 = 30, 1 + 2.5 = 3.5, and 7.
    EXPECT_EQ(r.data, (std::vector<float>{30, 3.5f, 7}));
    EXPECT_EQ(r.file_list,
              (std::vector<std::string>{(dir / "run1.dat.Z").string(), (dir / "run2.dat.Z").string(),
                                        (dir / "run3.dat.Z").string()}));
}

TEST_F(LcmsSeries, SelectedIonsThenTotalIonsAgain) {
    SpectrumRecord r;
    ASSERT_EQ(Get_Quarn_Lcms_Data(series(), r, report), 0);
    // Kept to show that a later total-ion recalculation restores the first read exactly.
    const auto total = r.data;
    // The window {550, 450} takes in only m/z 500: 20 from run1, nothing from run2 and 7 from
    // run3.
    ASSERT_EQ(RecalculateChromatogram(r, MzWindow{550, 450}, report), 0);
    EXPECT_EQ(r.data, (std::vector<float>{20, 0, 7})) << "a window without a peak of the file gives 0";
    EXPECT_EQ(r.x_data, (std::vector<double>{30, 1, 90}));
    ASSERT_EQ(RecalculateChromatogram(r, MzWindow{400, 400}, report), 0);
    EXPECT_EQ(r.data, (std::vector<float>{10, 1, 0})) << "the window's ends count";
    // std::nullopt means no window, so every peak counts again, as in the first read.
    ASSERT_EQ(RecalculateChromatogram(r, std::nullopt, report), 0);
    EXPECT_EQ(r.data, total);
    EXPECT_TRUE(report.messages.empty());
}

TEST_F(LcmsSeries, MissingOrBadMemberRefusesTheSeriesAndLeavesTheRecord) {
    std::vector<std::string> paths = series();
    SpectrumRecord r;
    ASSERT_EQ(Get_Quarn_Lcms_Data(paths, r, report), 0);
    const SpectrumRecord before = r;

    // With the second peak list deleted, recalculation fails with one message naming that path,
    // and the data stay as they were.
    std::filesystem::remove(paths[1]);
    EXPECT_EQ(RecalculateChromatogram(r, MzWindow{0, 1000}, report), -1);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "File Input Error");
    EXPECT_NE(report.messages[0].text.find(paths[1]), std::string::npos);
    EXPECT_EQ(r.data, before.data);

    // A fresh record with only path set shows that a failed read writes nothing into it. An empty
    // path list is refused as well.
    SpectrumRecord fresh;
    fresh.path = "untouched";
    EXPECT_EQ(Get_Quarn_Lcms_Data(paths, fresh, report), -1);
    EXPECT_TRUE(fresh.data.empty());
    EXPECT_TRUE(fresh.file_list.empty());
    EXPECT_EQ(fresh.path, "untouched");
    EXPECT_EQ(Get_Quarn_Lcms_Data({}, fresh, report), -1);
}

TEST_F(LcmsSeries, SicOnAClosedChromatogramIsRefused) {
    // Reads straight into slot 3 and marks it in use, since SIC and TIC work on a slot by its
    // index.
    ASSERT_EQ(Get_Quarn_Lcms_Data(series(), panels[3].spectrum, report), 0);
    panels[3].in_use = 1;
    EXPECT_EQ(Calculate_SIC(3, 450, 550, report), 0);
    EXPECT_EQ(panels[3].spectrum.data, (std::vector<float>{20, 0, 7}));
    EXPECT_EQ(Calculate_TIC(3, report), 0);
    EXPECT_EQ(panels[3].spectrum.data, (std::vector<float>{30, 3.5f, 7}));
    // Once closed, the slot is refused with a Warning. A negative index is refused too.
    CloseSlot(3);
    EXPECT_EQ(Calculate_TIC(3, report), -1);
    EXPECT_EQ(report.messages.back().title, "Warning");
    EXPECT_EQ(Calculate_SIC(-1, 0, 1, report), -1);
}

TEST(LcmsNames, DataFilesAndTheirPeakLists) {
    // Only a "_Z.pks" ending of the file name maps back to ".Z". Other endings, and matches inside
    // folder names, leave the path as it is.
    EXPECT_EQ(LcmsDataFileName("/d/run1.dat_Z.pks"), "/d/run1.dat.Z");
    EXPECT_EQ(LcmsDataFileName("/d/run1.pks"), "/d/run1.pks");
    EXPECT_EQ(LcmsDataFileName("/x_Z.pks/run1.pks"), "/x_Z.pks/run1.pks");
    // The other direction cuts whatever follows ".Z" in the file name, so "run1.dat.Z.new" also
    // gives "run1.dat_Z.pks".
    EXPECT_EQ(LcmsPeakListName("/d/run1.dat.Z"), "/d/run1.dat_Z.pks");
    EXPECT_EQ(LcmsPeakListName("/d/run1.dat.Z.new"), "/d/run1.dat_Z.pks");
    EXPECT_EQ(LcmsPeakListName("/d.Z/run1.pks"), "/d.Z/run1.pks");
}

} // namespace
