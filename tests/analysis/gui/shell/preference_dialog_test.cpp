// The Preference dialog: filled from the preferences, Apply storing them and "preference.ini",
// Cancel restoring what was in effect when it opened.
#include "shell_fixture.h"

#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/preference_dialog.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/preftab.h"
#include "platform/ui/graph.h"

#include <sstream>

namespace {

// Each test starts with the Preference dialog already open, reached through the File menu after
// the workbench has started.
class PreferenceDialog : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        menu(PARENTMENU_FILE_PREFERENCE);
    }
    // Sets the value before firing the commit callback so that the callback reads the new value,
    // as it would after a user's edit.
    void commit(int page, int control, const ui::Value& value) {
        ui::setCtrlVal(page, control, value);
        ui::callCtrlCallback(page, control, ui::EVENT_COMMIT);
    }
    // Presses a button on the tab panel, which holds OK, Apply and Cancel.
    void press(int control) { ui::callCtrlCallback(PreftabPanelHandle, control, ui::EVENT_COMMIT); }
    std::string iniText() {
        std::ifstream in(dir / "preference.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PreferenceDialog, OpensFilledWithApplyDimmed) {
    EXPECT_EQ(intPanelAttr(PreftabPanelHandle, ui::Attr::Visible), 1);
    EXPECT_EQ(intCtrlAttr(PreftabPanelHandle, PREFTAB_APPLY, ui::Attr::Dimmed), 1);
    EXPECT_EQ(ui::ctrlInt(PrefGraphPageHandle, GRAPH_TRACECOLOR), 0xFF0000);
    // GRAPH_SIZE is checked by its list index, not by its value.
    EXPECT_EQ(ui::ctrlIndex(PrefGraphPageHandle, GRAPH_SIZE), 3);
    EXPECT_EQ(ui::ctrlInt(PrefOptionsPageHandle, PREFERENCE_QUARN), 1);
    std::string file;
    ui::getCtrlString(PrefFilesPageHandle, SETTINGS_FILENAME, file);
    EXPECT_EQ(file, (dir / "default.txt").string());
}

TEST_F(PreferenceDialog, CancelRestoresWhatWasInEffect) {
    commit(PrefGraphPageHandle, GRAPH_TRACECOLOR, 0x0000FF);
    commit(PrefOptionsPageHandle, PREFERENCE_MASSRANGE, 1);
    commit(PrefOptionsPageHandle, PREFERENCE_BRUKER, 1);
    EXPECT_EQ(preferences.values.COLOR, 0x0000FF);
    EXPECT_EQ(intCtrlAttr(PreftabPanelHandle, PREFTAB_APPLY, ui::Attr::Dimmed), 0);
    // Choosing the Bruker drop type dims the option for processing Quarn files.
    EXPECT_EQ(intCtrlAttr(PrefOptionsPageHandle, PREFERENCE_PROCESSQUARN, ui::Attr::Dimmed), 1);
    press(PREFTAB_CANCEL);
    EXPECT_EQ(preferences.values.COLOR, 0xFF0000);
    EXPECT_EQ(preferences.values.DOMASSRANGE, 0);
    EXPECT_EQ(programSettings.DragDropFileKind, DROP_QUARN);
    EXPECT_EQ(intPanelAttr(PreftabPanelHandle, ui::Attr::Visible), 0);
}

TEST_F(PreferenceDialog, ApplyStoresTheValuesAndRewritesTheSettings) {
    commit(PrefGraphPageHandle, GRAPH_TRACECOLOR, 0x00FF00);
    commit(PrefOptionsPageHandle, PREFERENCE_ODYSSEY, 1);
    commit(PrefOptionsPageHandle, PREFERENCE_DIS_ZOOM, 1);
    // Unchecking the default-load switch must show up as AUTOLOAD=0 in preference.ini, and the
    // Odyssey choice as DRAGNDROPTYPE=1.
    commit(PrefFilesPageHandle, SETTINGS_DEFAULTLOAD, 0);
    press(PREFTAB_OK);
    EXPECT_EQ(preferences.values.COLOR, 0x00FF00);
    EXPECT_EQ(programSettings.DragDropFileKind, DROP_ODYSSEY);
    // Checking the option to disable zoom clears QuickZoomFlag.
    EXPECT_EQ(programSettings.QuickZoomFlag, 0);
    EXPECT_NE(iniText().find("AUTOLOAD=0\n"), std::string::npos);
    EXPECT_NE(iniText().find("DRAGNDROPTYPE=1\n"), std::string::npos);
    std::ifstream saved(dir / "default.txt");
    PreferenceValues back;
    ASSERT_EQ(ReadPreferenceValues(saved, back), PreferenceRead::Loaded);
    // After Apply, default.txt must read back through ReadPreferenceValues with the applied
    // colour.
    EXPECT_EQ(back.COLOR, 0x00FF00) << "saving automatically writes the preference file";
    press(PREFTAB_CANCEL);
    EXPECT_EQ(preferences.values.COLOR, 0x00FF00) << "Cancel after Apply keeps what was applied";
}

// Apply with "Mass Range" zooms the current plot; a range reaching below the plot is cut to the
// plot's own minimum, and that minimum is what the preferences keep.
TEST_F(PreferenceDialog, ApplyWithMassRangeZoomsTheCurrentPlot) {
    // The dialog that SetUp opened is closed before the file is opened and opened again
    // afterwards, so Apply acts on the plot that is current by then.
    press(PREFTAB_CANCEL);
    OpenDroppedFiles({quarnFile("run.dat", 256)});
    ASSERT_GE(CurrentSlotIndex, 0);
    const int plot = panels[CurrentSlotIndex].plot_panel;
    ui::AxisScaling scaling = ui::AXIS_MANUAL;
    double xMin = 0, xMax = 0;
    ui::getAxisRange(plot, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax);
    // For example, an axis running from 100 to 300 gives a middle of 200, and the left range is
    // then set to 0, below the plot's minimum.
    const double middle = (xMin + xMax) / 2;
    menu(PARENTMENU_FILE_PREFERENCE);
    commit(PrefOptionsPageHandle, PREFERENCE_MASSRANGE, 1);
    ui::setCtrlVal(PrefOptionsPageHandle, PREFERENCE_LEFTRANGE, xMin - 100);
    ui::setCtrlVal(PrefOptionsPageHandle, PREFERENCE_RIGHTRANGE, middle);
    press(PREFTAB_APPLY);
    double zMin = 0, zMax = 0;
    ui::getAxisRange(plot, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, zMin, zMax);
    // The tolerance is 1% of the axis span, which is 2 for a span of 200.
    EXPECT_NEAR(zMin, xMin, (xMax - xMin) * 0.01);
    EXPECT_NEAR(zMax, middle, (xMax - xMin) * 0.01);
    // The preferences keep the plot's minimum, 100 in the example, not the 0 that was entered.
    EXPECT_DOUBLE_EQ(preferences.values.LEFTRANGE, xMin);
    EXPECT_DOUBLE_EQ(preferences.values.RIGHTRANGE, middle);
}

// With the file name emptied, turning on automatic save shows an error and switches the checkbox
// back to 0.
TEST_F(PreferenceDialog, AutomaticSaveNeedsAFileName) {
    ui::setCtrlVal(PrefFilesPageHandle, SETTINGS_FILENAME, std::string());
    commit(PrefFilesPageHandle, SETTINGS_AUTOSAVE, 1);
    EXPECT_TRUE(popups->shown("ERROR!", "Please load or save preference first."));
    EXPECT_EQ(ui::ctrlInt(PrefFilesPageHandle, SETTINGS_AUTOSAVE), 0);
}

} // namespace
