/*
 * Drives the batch Wox splitting panel the way a user would. A scripted file answer opens a Quarn
 * transient and the parent menu opens the panel. Each choice is set on a control and then
 * committed, so the panel recomputes what depends on it. One test checks the segment lists and the
 * used-point count, then saves seven files and keeps two as panels. The other checks the warning
 * light, the too-few-points message and the refusal of a blank file name.
 */
#include "analysis/gui/batch/wox_special.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/panels/batch/wox.h"
#include "analysis/panels/vuvarazi/parentmenu.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class WoxSpecial : public StartedWorkbench {
protected:
    // The second test leaves the panel open, so it is discarded here before the workbench shuts
    // down, and the handle goes back to -1 so the next test starts with none.
    void TearDown() override {
        if (ui::isValidPanel(WoxPanelHandle))
            ui::discardPanel(WoxPanelHandle);
        WoxPanelHandle = -1;
        StartedWorkbench::TearDown();
    }
    // Choices are made by value: the list index holding that value is looked up (the assertion
    // ends the helper if the value is absent), set, and committed like a user's pick.
    void select(int control, int value) {
        int index = -1;
        ASSERT_EQ(ui::getIndexFromValue(WoxPanelHandle, control, index, value), ui::UIE_OK);
        ui::setCtrlIndex(WoxPanelHandle, control, index);
        ui::callCtrlCallback(WoxPanelHandle, control, ui::EVENT_COMMIT);
    }
    int items(int control) {
        int n = 0;
        ui::getNumListItems(WoxPanelHandle, control, n);
        return n;
    }
};

} // namespace

TEST_F(WoxSpecial, SplitsTheCurrentTransientIntoSavedSegmentsAndKeepsThoseAskedFor) {
    agree();
    popups->fileAnswers.push_back({1, quarnFile("source.dat", 8192)});
    menu(PARENTMENU_FILE_OPEN_QUARN);
    ASSERT_GE(CurrentSlotIndex, 0);
    const int source = CurrentSlotIndex;
    menu(PARENTMENU_FILE_BATCH_WOX);
    ASSERT_TRUE(ui::isValidPanel(WoxPanelHandle));
    const int panel = WoxPanelHandle;
    EXPECT_EQ(items(WOX_PROCESSPTS), 3); // 1, 2 and 4 KSample below 8192 points
    EXPECT_EQ(items(WOX_NUMBER), 15);    // 2 .. 16
    select(WOX_PROCESSPTS, 2048);
    select(WOX_STEP, 1024);
    ui::setCtrlVal(panel, WOX_MAXFILES, 1);
    ui::callCtrlCallback(panel, WOX_MAXFILES, ui::EVENT_COMMIT);
    // With 2048 points per segment and a step of 1024, segments start at 0, 1024, … 6144; the
    // seventh ends at 8192 and an eighth would end at 9216, past the transient.
    EXPECT_EQ(ui::ctrlInt(panel, WOX_USED), 2048 + 6 * 1024); // seven segments fit
    EXPECT_EQ(ui::ctrlInt(panel, WOX_WARN), 0);
    ui::setCtrlVal(panel, WOX_SAVE, 1);
    ui::setCtrlVal(panel, WOX_NAME, (dir / "run").string());
    ui::setCtrlVal(panel, WOX_PANELS, 2);
    // The saved names are the prefix plus a four-digit index from 0, so run0000.dat to run0006.dat
    // are expected.
    ui::callCtrlCallback(panel, WOX_OK, ui::EVENT_COMMIT);

    for (int j = 0; j < 7; ++j) {
        char name[32];
        std::snprintf(name, sizeof name, "run%04d.dat", j);
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "run0007.dat"));
    int open = 0;
    for (const auto& s : panels)
        open += s.in_use ? 1 : 0;
    EXPECT_EQ(open, 3); // the source and the two segments kept
    EXPECT_EQ(panels[source].spectrum.point_count, 8192);
    EXPECT_FALSE(ui::isValidPanel(panel));
}

TEST_F(WoxSpecial, TooManySegmentsLightTheWarningAndABlankNameIsRefused) {
    agree();
    popups->fileAnswers.push_back({1, quarnFile("source.dat", 4096)});
    menu(PARENTMENU_FILE_OPEN_QUARN);
    menu(PARENTMENU_FILE_BATCH_WOX);
    const int panel = WoxPanelHandle;
    select(WOX_PROCESSPTS, 2048);
    select(WOX_STEP, 1024);
    // In 4096 points, segments of 2048 stepped by 1024 start at 0, 1024 and 2048, so at most three
    // fit.
    EXPECT_EQ(items(WOX_NUMBER), 2); // the counts that fit: 2 and 3
    select(WOX_NUMBER, 3);
    EXPECT_EQ(ui::ctrlInt(panel, WOX_WARN), 0);
    // Skipping 3000 points leaves room for no segment of 2048.
    ui::setCtrlVal(panel, WOX_SKIP, 3000);
    ui::callCtrlCallback(panel, WOX_SKIP, ui::EVENT_COMMIT);
    EXPECT_EQ(items(WOX_NUMBER), 0);
    EXPECT_EQ(ui::ctrlInt(panel, WOX_WARN), 1);
    EXPECT_TRUE(popups->shown("Not Enough Datapoints in Spectrum to Perform Operation.", "Aborting."));
    // Putting the skip back to 0 makes room again and turns the warning off.
    ui::setCtrlVal(panel, WOX_SKIP, 0);
    ui::callCtrlCallback(panel, WOX_SKIP, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlInt(panel, WOX_WARN), 0);
    ui::setCtrlVal(panel, WOX_SAVE, 1);
    ui::callCtrlCallback(panel, WOX_OK, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Aborting - Filename is blank.",
                              "please select filename or deselect Save file option."));
}
