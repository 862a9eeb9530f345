// The Spectrum menu's commands through the main menu: refusals, the options panel round trip
// and a transform of the current transient.
#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/workbench/process_callback.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/process.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"
#include "platform/signal/transform_scratch.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The workbench is not started here. The test works on the global slot table and
// processingSettings, and loads only the Process panel, whose controls the Options command fills
// and reads back through ProcessPanelHandle.
class SpectrumMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests change the global processing settings, so they are copied here and restored in
        // TearDown.
        saved_ = processingSettings;
        ProcessPanelHandle = ui::loadPanel(0, kVuvaraziUir, PROCESS);
        ASSERT_GT(ProcessPanelHandle, 0);
    }
    void TearDown() override {
        // This also closes slot 1, which the split test opens.
        for (int i = 0; i < kSlotCount; ++i)
            if (panels[i].in_use)
                CloseSlot(i);
        SetCurrentSlot(-1);
        ui::discardPanel(ProcessPanelHandle);
        ProcessPanelHandle = -1;
        processingSettings = saved_;
    }
    // A 1024-point transient of one cosine in slot 0, made current.
    SpectrumRecord& openTransient() {
        SpectrumSlot& slot = panels[0];
        slot.in_use = 1;
        Set_Default_Parameters(slot.spectrum);
        slot.spectrum.point_count = 1024;
        slot.spectrum.data.resize(1024);
        for (int i = 0; i < 1024; ++i)
            slot.spectrum.data[i] = static_cast<float>(std::cos(2 * M_PI * 100 * i / 1024.0));
        slot.x_unit = XUNIT_POINT;
        SetCurrentSlot(0);
        return slot.spectrum;
    }
    void menu(int item) { MenuCallback(1, item, nullptr, 0); }

    ui::ScopedScriptedResponder popups_;
    ProcessingSettings saved_;
};

// With no current slot, both commands refuse with the same message, making two messages.
TEST_F(SpectrumMenu, CommandsRefuseWithoutASuitableSpectrum) {
    menu(PARENTMENU_PROCESS_GO);
    menu(PARENTMENU_PROCESS_ZEROOUT);
    EXPECT_EQ(popups_->ofKind("message").size(), 2u);
    EXPECT_TRUE(popups_->shown("Operator Error", "No Spectrum Chosen"));

    SpectrumRecord& r = openTransient();
    // The record is a time-domain transient but is shown in milliseconds, so Zero Out refuses on
    // the display unit.
    panels[0].x_unit = XUNIT_TIME_MS;
    menu(PARENTMENU_PROCESS_ZEROOUT);
    EXPECT_TRUE(popups_->shown("Operator Error", "Zero Out Only Allowed\n for Data Point Display"));

    // Now both the domain and the unit are wrong. Zero Out reports the domain, and Process refuses
    // before touching the data.
    r.domain = DOMAIN_FREQUENCY;
    const auto before = r.data;
    menu(PARENTMENU_PROCESS_GO);
    EXPECT_TRUE(popups_->shown("Operator Error", "Transform of Frequency Domain\n Spectrum Not Allowed"));
    EXPECT_EQ(r.data, before);
    menu(PARENTMENU_PROCESS_ZEROOUT);
    EXPECT_TRUE(popups_->shown("Operator Error", "Zero Out Only Allowed\n for Time Domain Data"));
}

TEST_F(SpectrumMenu, OptionsPanelShowsTheSettingsAndOkTakesThemBack) {
    processingSettings.ZeroFillCount = 2;
    processingSettings.TruncationCount = 1;
    processingSettings.ApodizationSetting = 0;
    // Choosing Options copies processingSettings into the panel's controls. Apodization is read
    // back as a list index, not a value.
    menu(PARENTMENU_PROCESS_OPTIONS);
    int zerofill = 0, truncate = 0, apodize = -1;
    ui::getCtrlInt(ProcessPanelHandle, PROCESS_ZEROFILL, zerofill);
    ui::getCtrlInt(ProcessPanelHandle, PROCESS_TRUNCATE, truncate);
    ui::getCtrlIndex(ProcessPanelHandle, PROCESS_APODIZE, apodize);
    EXPECT_EQ(zerofill, 2);
    EXPECT_EQ(truncate, 1);
    EXPECT_EQ(apodize, 0);

    ui::setCtrlVal(ProcessPanelHandle, PROCESS_ZEROFILL, 0);
    ui::setCtrlVal(ProcessPanelHandle, PROCESS_TRUNCATE, 0);
    // Committing OK copies the edited controls back into processingSettings.
    ui::callCtrlCallback(ProcessPanelHandle, PROCESS_OK, ui::EVENT_COMMIT);
    EXPECT_EQ(processingSettings.ZeroFillCount, 0);
    EXPECT_EQ(processingSettings.TruncationCount, 0);
}

TEST_F(SpectrumMenu, ATransformWithoutMemoryIsReportedAndChangesNothing) {
    // Chosen from the main menu: the run time reports the failure and the command's status.
    SpectrumRecord& r = openTransient();
    processingSettings.ZeroFillCount = 4; // a 16384-point buffer, above a limit of 16 KB
    processingSettings.TruncationCount = 0;
    const auto before = r.data;
    // A separately loaded main panel lets the call go through the run time's menu dispatch. That
    // dispatch reports the failure as UIE_CALLBACK_FAILED and shows the out-of-memory popup.
    const int main = ui::loadPanel(0, kVuvaraziUir, PARENT);
    // setLimit returns the previous limit. The previous limit is put back before the later Process
    // command so that one has room to run.
    const std::size_t limit = TransformScratch::setLimit(16 * 1024);
    EXPECT_EQ(ui::callMenuCallback(ui::getPanelMenuBar(main), PARENTMENU_PROCESS_GO, main),
              ui::UIE_CALLBACK_FAILED);
    TransformScratch::setLimit(limit);
    EXPECT_TRUE(
        popups_->shown("Out of Memory", "There is not enough memory for this command. It was stopped."));
    // The failed transform leaves the data, the point count and the domain exactly as they were.
    EXPECT_EQ(r.data, before);
    EXPECT_EQ(r.point_count, 1024);
    EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
    ui::discardPanel(main);
    // The program goes on: the same command with memory enough transforms.
    menu(PARENTMENU_PROCESS_GO);
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
}

TEST_F(SpectrumMenu, ProcessTurnsTheCurrentTransientIntoAMagnitudeSpectrum) {
    SpectrumRecord& r = openTransient();
    processingSettings.ZeroFillCount = 0;
    processingSettings.TruncationCount = 0;
    // Without zero fill or truncation, the transformed data keeps as many values as point_count
    // says.
    menu(PARENTMENU_PROCESS_GO);
    EXPECT_TRUE(popups_->ofKind("message").empty());
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
    ASSERT_EQ(static_cast<int>(r.data.size()), r.point_count);
    // This is the index of the largest magnitude, which should be bin 100 from openTransient's
    // cosine.
    const auto peak = std::max_element(r.data.begin(), r.data.end()) - r.data.begin();
    EXPECT_EQ(peak, 100); // the cosine's bin
}

TEST_F(SpectrumMenu, CentredDataWithoutReferenceSplitIntoPositiveAndNegativeIonSlots) {
    SpectrumRecord& r = openTransient();
    // Centred heterodyne data with reference frequency 0 makes Process split the spectrum into a
    // second slot.
    r.detect_mode = DETECT_CENTRED_HETERODYNE; // 512 complex pairs
    r.reference_frequency = 0;
    processingSettings.ZeroFillCount = 0;
    menu(PARENTMENU_PROCESS_GO);
    // The new slot 1 becomes current and records slot 0 as its parent with the same point count.
    // Meanwhile the original's detect mode turns to direct.
    ASSERT_EQ(CurrentSlotIndex, 1);
    EXPECT_EQ(panels[1].in_use, 1);
    EXPECT_EQ(panels[1].spectrum.parent_slot, 0);
    EXPECT_EQ(panels[1].spectrum.point_count, r.point_count);
    EXPECT_EQ(r.detect_mode, DETECT_DIRECT);

    // With every slot taken the split is refused and nothing new opens.
    for (int i = 0; i < kSlotCount; ++i)
        panels[i].in_use = 1;
    SetCurrentSlot(0);
    EXPECT_EQ(Split_Panels(), -1);
    EXPECT_TRUE(popups_->shown("Warning", "Too many files open, close some files and reload."));
}

} // namespace
