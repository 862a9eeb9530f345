// Wox and Brunto files opened through UPDATECAL: the panel is preset from the file, the reader
// waits for OK while the interface runs, and the answers go into the record being read.
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/calibration_input_panel.h"
#include "analysis/gui/data/converted_binary_open.h"
#include "analysis/panels/vuvarazi/updatecal.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "support/foreign_file_writers.h"
#include "support/quarn_writer.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Answers the panel once the reader shows it: `fill` sets controls, then OK (or close) is used.
void answerPanel(std::function<void(int)> fill, bool ok = true) {
    // A zero-delay single shot runs once the event loop turns, which happens while the reader
    // waits on its panel, so the answer must be queued before the read is called.
    QTimer::singleShot(0, [fill, ok] {
        // The reader has set this handle by the time the event loop runs the callback.
        const int panel = UpdateCalPanelHandle;
        // A failing assertion here returns only from the lambda, not from the test.
        ASSERT_GT(panel, 0);
        fill(panel);
        // OK goes through GO's commit callback; the other path sends the panel a close event as
        // closing the window would.
        if (ok)
            ui::callCtrlCallback(panel, UPDATECAL_GO, ui::EVENT_COMMIT);
        else
            ui::callPanelCallback(panel, ui::EVENT_CLOSE);
    });
}

void setConstants(int panel) {
    ui::setCtrlVal(panel, UPDATECAL_ACOEFF, 1.5e8);
    ui::setCtrlVal(panel, UPDATECAL_BCOEFF, -2.5e9);
    ui::setCtrlVal(panel, UPDATECAL_TRAPV, 0.5);
}

class UpdateCalReaders : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    SpectrumRecord rec;

    // 1000 points (not one of the ring's counts), records of 3 values.
    std::string woxFile(const std::string& name, float add = 0) {
        std::vector<float> v;
        for (int i = 0; i < 1000; ++i)
            v.insert(v.end(), {0.0f, static_cast<float>(i) + add, 0.0f});
        return writeWoxFile(dir / name, {1000, 1e-6f, 3, 0, 0}, v).string();
    }
    // Every test must leave the panel discarded. Slots and the current slot are cleared because
    // tests mark slots in use.
    void TearDown() override {
        EXPECT_EQ(UpdateCalPanelHandle, -1) << "the panel is discarded";
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(-1);
    }
};

TEST_F(UpdateCalReaders, WoxPanelIsPresetFromTheHeaderAndFillsTheRecordBeingRead) {
    // Another slot is current: the answers belong to the record being read, not to it.
    panels[3].in_use = 1;
    SetCurrentSlot(3);
    int presetCount = 0, presetDisplay = -1;
    answerPanel([&](int panel) {
        presetCount = ui::ctrlInt(panel, UPDATECAL_DATACOUNT);
        presetDisplay = ui::ctrlInt(panel, UPDATECAL_DISPLAY);
        setConstants(panel);
    });
    ASSERT_EQ(Get_Wox_Data(woxFile("a.bin"), rec), 0);
    EXPECT_EQ(presetCount, 1000);
    EXPECT_EQ(presetDisplay, DISPLAY_WOX_SAMPLES);
    EXPECT_EQ(rec.point_count, 1000);
    EXPECT_EQ(rec.data[999], 999.0f);
    EXPECT_EQ(rec.cal_a, 1.5e8);
    EXPECT_EQ(rec.cal_b, -2.5e9);
    EXPECT_EQ(rec.trap_voltage, 0.5);
    EXPECT_EQ(rec.bandwidth, 500000.0);
    // A default record gives the values that slot 3 must still hold.
    const SpectrumRecord untouched;
    EXPECT_EQ(panels[3].spectrum.cal_a, untouched.cal_a);
    EXPECT_EQ(panels[3].spectrum.trap_voltage, untouched.trap_voltage);
    EXPECT_TRUE(popups->records.empty());
}

TEST_F(UpdateCalReaders, CoaddAveragesTheChosenFiles) {
    answerPanel(setConstants);
    // File b holds i + 2 where a holds i, so the average is i + 1: 1 at index 0 and 11 at index
    // 10. Only one answer is queued for both files.
    ASSERT_EQ(Coadd_Wox_Data({woxFile("a.bin"), woxFile("b.bin", 2.0f)}, 2, rec), 0);
    EXPECT_EQ(rec.data[0], 1.0f);
    EXPECT_EQ(rec.data[10], 11.0f);
    EXPECT_EQ(rec.cal_a, 1.5e8);
}

TEST_F(UpdateCalReaders, ClosingThePanelEndsTheReadWithNothingFilled) {
    rec.data = {7.0f};
    answerPanel(setConstants, false);
    EXPECT_EQ(Get_Wox_Data(woxFile("a.bin"), rec), -1);
    // Closing the panel leaves the record's earlier data and its default constants in place.
    EXPECT_EQ(rec.data, std::vector<float>{7.0f});
    EXPECT_EQ(rec.cal_a, SpectrumRecord{}.cal_a);
    EXPECT_TRUE(popups->records.empty());
}

TEST_F(UpdateCalReaders, ChoiceThatFillsNoDataIsRefusedWithAMessage) {
    // A display choice that gives no data for the format is refused with an Operator Error
    // message: the real part for this Wox file, and the Wox samples for the Brunto file below.
    answerPanel([](int panel) { ui::setCtrlVal(panel, UPDATECAL_DISPLAY, DISPLAY_REAL); });
    EXPECT_EQ(Get_Wox_Data(woxFile("a.bin"), rec), -1);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "Operator Error");
    EXPECT_TRUE(rec.data.empty());

    const std::string brunto =
        writeBruntoFile(dir / "b.bin", {{100, 0, 1, 1, 2}, {200, 0, 2, 0, 3}}).string();
    answerPanel([](int panel) { ui::setCtrlVal(panel, UPDATECAL_DISPLAY, DISPLAY_WOX_SAMPLES); });
    EXPECT_EQ(Get_Brunto_Data(brunto, rec), -1);
    EXPECT_EQ(popups->ofKind("message").size(), 2u);
    EXPECT_TRUE(rec.data.empty());
}

TEST_F(UpdateCalReaders, BruntoReadsTheChosenColumnAndPointCount) {
    std::vector<std::array<float, 5>> records;
    // Column 0 rises by 100 per record and column 3 holds the index, so the imaginary choice, read
    // from column 3, ends at 1023.
    for (int i = 0; i < 1024; ++i)
        records.push_back({static_cast<float>(100 * i), 0, 1, static_cast<float>(i), 5});
    const std::string brunto = writeBruntoFile(dir / "b.bin", records).string();
    answerPanel([](int panel) {
        setConstants(panel);
        ui::setCtrlVal(panel, UPDATECAL_DISPLAY, DISPLAY_IMAGINARY);
        ui::setCtrlVal(panel, UPDATECAL_DATACOUNT, 1024);
    });
    ASSERT_EQ(Get_Brunto_Data(brunto, rec), 0);
    EXPECT_EQ(rec.point_count, 1024);
    EXPECT_EQ(rec.data[1023], 1023.0f);
    // The expected bandwidth equals the first column of the last record, 100 × 1023.
    EXPECT_EQ(rec.bandwidth, 102300.0);
    EXPECT_EQ(rec.domain, DOMAIN_FREQUENCY);
    EXPECT_EQ(rec.trap_voltage, 0.5);
}

TEST_F(UpdateCalReaders, UnreadableFilesAreRefusedBeforeThePanelShows) {
    // No answer is queued: each unreadable file ends in a message without the panel being
    // answered.
    EXPECT_EQ(Get_Wox_Data((dir / "none.bin").string(), rec), -1);
    EXPECT_EQ(Get_Brunto_Data(writeBytes(dir / "short.bin", std::vector<char>(10, 0)).string(), rec), -1);
    EXPECT_EQ(popups->ofKind("message").size(), 2u);
}

} // namespace
