// The class filter's controls on the remote petroleum panel.
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/remote_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <gtest/gtest.h>

namespace {

// Reads a control's Dimmed attribute as an int. std::get throws std::bad_variant_access if the
// toolkit hands back any other alternative, so a failed read stops the test instead of passing
// quietly.
int dimmed(int panel, int control) {
    ui::Value v;
    ui::getCtrlAttr(panel, control, ui::Attr::Dimmed, v);
    return std::get<int>(v);
}

TEST(HalvornPanel, PorphyrinSwitchesGovernTheirAllowedClasses) {
    const int panel = ui::loadPanel(0, kRemoteUir, DROVANE);
    ASSERT_GT(panel, 0);
    // Each porphyrin switch is paired with the class control it governs. Switching it off and
    // committing must clear that class and dim it. Switching it back on must only undim it, so the
    // class value is not checked a second time.
    for (auto [porphyrin, allowed] :
         {std::pair{DROVANE_VPORPHORIN, DROVANE_N4V1O4}, std::pair{DROVANE_NIPORPHORIN, DROVANE_N4NI1}}) {
        ui::setCtrlVal(panel, allowed, 1);
        ui::setCtrlVal(panel, porphyrin, 0);
        ui::callCtrlCallback(panel, porphyrin, ui::EVENT_COMMIT);
        EXPECT_EQ(ui::ctrlInt(panel, allowed), 0);
        EXPECT_EQ(dimmed(panel, allowed), 1);
        ui::setCtrlVal(panel, porphyrin, 1);
        ui::callCtrlCallback(panel, porphyrin, ui::EVENT_COMMIT);
        EXPECT_EQ(dimmed(panel, allowed), 0);
    }
    ui::discardPanel(panel);
}

TEST(HalvornPanel, SetupAndTestReadThePanel) {
    // The panel goes into the global handle because HalvornFilterSetup and the test button's
    // callback take no panel argument. The NMIN value set below only reaches the limits through
    // this global.
    DrovanePanelHandle = ui::loadPanel(0, kRemoteUir, DROVANE);
    std::string testClass;
    ui::getCtrlString(DrovanePanelHandle, DROVANE_TESTCLASS, testClass);
    EXPECT_EQ(testClass, "N4V1O4");
    const HalvornControls read = ReadHalvornControls(DrovanePanelHandle);
    EXPECT_EQ(read.nMax, 2);
    EXPECT_EQ(read.oMax, 6);
    EXPECT_EQ(read.sMax, 2);

    ui::setCtrlVal(DrovanePanelHandle, DROVANE_NMIN, 1);
    const std::string reference = "N2 O1 ";
    // A reference string sets the limits from its own counts: "N2 O1 " gives n 2 and o 1. With
    // nullptr, n comes from the panel's NMIN, which was set to 1 above.
    HalvornFilterSetup(&reference);
    EXPECT_EQ(HalvornLimits.n, 2);
    EXPECT_EQ(HalvornLimits.o, 1);
    HalvornFilterSetup(nullptr);
    EXPECT_EQ(HalvornLimits.n, 1);

    // The test button sets the filter up afresh for the test class (the vanadium porphyrin
    // passes with its switch on, which leaves the limits as they were set up).
    ui::setCtrlVal(DrovanePanelHandle, DROVANE_VPORPHORIN, 1);
    // Sentinel values: n 1 and o 0 afterwards show the test button set the limits up again from
    // the panel rather than leaving them untouched.
    HalvornLimits = {9, 9, 9};
    EXPECT_EQ(ui::callCtrlCallback(DrovanePanelHandle, DROVANE_TESTHALVORN, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(HalvornLimits.n, 1);
    EXPECT_EQ(HalvornLimits.o, 0);
    ui::discardPanel(DrovanePanelHandle);
    // Reset so no later test sees the handle of a discarded panel.
    DrovanePanelHandle = -1;
}

} // namespace
