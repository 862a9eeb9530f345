/*
 * Tests the calibration-rewrite panel. GO checks the two coefficients before any file dialog and
 * asks for confirmation when B is zero. It then writes each chosen file again as name.new with the
 * new constants, going on past a file that cannot be read. The second test checks that the panel
 * opens with the current slot's constants and puts the slot table back afterwards.
 */
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/change_calibration_commands.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/panels/vuvarazi/changecal.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// std::get throws std::bad_variant_access if the attribute comes back as anything but an int.
int visible(int panel, int control) {
    ui::Value v;
    ui::getCtrlAttr(panel, control, ui::Attr::Visible, v);
    return std::get<int>(v);
}

TEST(ChangeCalibration, GoRewritesEveryChosenFileAndGoesOnAfterAFailure) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    QuarnFileSpec spec;
    spec.header = {"Data Points: 1", "Storage Type: float", "Source Coeff0: 1", "Source Coeff1: 2"};
    spec.samples = {1};
    writeQuarnFile(dir / "a.dat", spec);
    writeQuarnFile(dir / "c.dat", spec);

    const int panel = Change_QUARN_Calibration();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(visible(panel, CHANGECAL_PROGRESS), 0);

    // An A of zero is refused with a message, and no file dialog is opened.
    ui::setCtrlVal(panel, CHANGECAL_A, 0.0);
    ui::setCtrlVal(panel, CHANGECAL_B, -3.3e9);
    ui::callCtrlCallback(panel, CHANGECAL_GO, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Wrong Parameters", "Please specify the paremeters before picking files"));
    EXPECT_TRUE(popups->ofKind("multifile").empty());

    // A law without its B term is questioned before any file is chosen: No writes nothing.
    ui::setCtrlVal(panel, CHANGECAL_A, 4.7e7);
    ui::setCtrlVal(panel, CHANGECAL_B, 0.0);
    // The first confirm is answered No. The queued Yes is left for the next GO, which still has B
    // at zero.
    popups->confirmAnswers = {false, true};
    ui::callCtrlCallback(panel, CHANGECAL_GO, ui::EVENT_COMMIT);
    ASSERT_EQ(popups->ofKind("confirm").size(), 1u);
    EXPECT_NE(popups->ofKind("confirm").at(0).text.find("Coefficient B is 0"), std::string::npos);
    EXPECT_TRUE(popups->ofKind("multifile").empty());

    // A missing file sits between two good ones to show that the run goes on after a failure.
    popups->multiFileAnswers.push_back(
        {(dir / "a.dat").string(), (dir / "missing.dat").string(), (dir / "c.dat").string()});
    ui::callCtrlCallback(panel, CHANGECAL_GO, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("multifile").at(0).title, "Files to Change Calibration");
    for (const char* name : {"a.dat.new", "c.dat.new"}) {
        SpectrumRecord back;
        ASSERT_EQ(Get_Quarn_Data((dir / name).string(), back), 0) << name;
        EXPECT_EQ(back.cal_a, 4.7e7);
        EXPECT_EQ(back.cal_b, 0);
    }
    EXPECT_FALSE(fs::exists(dir / "missing.dat.new"));
    EXPECT_EQ(visible(panel, CHANGECAL_PROGRESS), 0);
    EXPECT_EQ(visible(panel, CHANGECAL_GO), 1);
    // The progress value counts all three picked files, the missing one included, and the bar is
    // hidden again once the run is done.
    EXPECT_EQ(ui::ctrlDouble(panel, CHANGECAL_PROGRESS), 3.0);

    ui::callCtrlCallback(panel, CHANGECAL_CANCEL, ui::EVENT_COMMIT);
    EXPECT_FALSE(ui::isValidPanel(panel));
}

TEST(ChangeCalibration, PanelStartsFromTheCurrentSpectrumsConstants) {
    ui::ScopedScriptedResponder popups;
    const int before = CurrentSlotIndex;
    panels[0].in_use = 1;
    panels[0].spectrum.cal_a = 1.0749e8;
    panels[0].spectrum.cal_b = -3.25e9;
    SetCurrentSlot(0);
    const int panel = Change_QUARN_Calibration();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(ui::ctrlDouble(panel, CHANGECAL_A), 1.0749e8);
    EXPECT_EQ(ui::ctrlDouble(panel, CHANGECAL_B), -3.25e9);
    ui::callCtrlCallback(panel, CHANGECAL_CANCEL, ui::EVENT_COMMIT);
    // Slot 0 and the current slot are put back so later tests find the table as before.
    panels[0] = SpectrumSlot{};
    SetCurrentSlot(before);
}

} // namespace
