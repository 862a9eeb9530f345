// An LC-MS series opened from the File menu as a chromatogram, and its graph pop-up menu:
// Open Spectrum on the point under the cross cursor, Show SIC and Show TIC from the spectrum
// opened, and Time on that spectrum loading the raw transient behind its peak list.
#include "analysis/gui/shell/shell_fixture.h"

#include "analysis/data/zip_archive.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/float.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/ui/graph.h"
#include "support/peak_list_writer.h"
#include "support/unpack_settings.h"

namespace {

using testsupport::PksSpec;

// Fixture that starts the workbench, writes four packed transients with a peak list beside each,
// answers the multi-file dialog with those peak lists, and opens them from the File menu as an
// LC-MS series in slot 0. Each test begins with the chromatogram current and its four points at
// 12, 24, 36 and 48 s.
class Chromatogram : public StartedWorkbench {
protected:
    // Declared as a member so it lives for the whole test; SetUp changes UnzipToolFlag and
    // TempFolderPath after it is built.
    testsupport::UnpackSettingsReset unpackReset;

    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        UnzipToolFlag = 1;
        TempFolderPath = folder;
        // Four packed transients of 64 to 67 points, each with its peak list beside it.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "run" + std::to_string(i + 1) + ".dat";
            ASSERT_EQ(zip1(quarnFile(name, 64 + i), folder), 0);
            // Only the packed copy stays, so any read of a transient must go through unpacking;
            // the paths the tests check end in .Z.
            std::filesystem::remove(dir / name);
            PksSpec s;
            // These times become the chromatogram's x values, 12, 24, 36 and 48 s for files 1 to
            // 4.
            s.detectedAt = 12.0 * (i + 1);
            // For file i the peaks at 400 and 500 carry 1+i and 10(i+1), so the TIC point is their
            // sum (file 1: 1 + 10 = 11) and a SIC around 500 alone gives 10, 20, 30, 40.
            s.peaks = {{400, 1.0 + i, 1000, 250000}, {500, 10.0 * (i + 1), 1000, 200000}};
            peakLists.push_back(testsupport::writePks(dir / (name + "_Z.pks"), s));
        }
        // The answer is queued before the menu command runs, because the command's multi-file
        // dialog takes it from this queue.
        popups->multiFileAnswers.push_back(peakLists);
        menu(PARENTMENU_FILE_OPEN_QUARN_LCMS);
    }
    // Runs a float menu item as if the user had chosen it on the current window.
    void floatMenu(int item) { FloatMenuCallback(0, item, nullptr, 0); }
    // Cursor 3 is the one the tests place on a chromatogram point before Open Spectrum; cursors 1
    // and 2 bound the m/z window for Show SIC.
    void cursor(int slot, int which, double x) {
        ui::setGraphCursor(PlotPanelOf(slot), PLOTPANEL_GRAPH, which, x, 0);
    }
    std::vector<std::string> peakLists;
};

TEST_F(Chromatogram, SeriesOpensAsAChromatogramOfItsFiles) {
    ASSERT_EQ(CurrentSlotIndex, 0);
    const SpectrumSlot& s = panels[0];
    EXPECT_EQ(s.x_unit, XUNIT_CHROMATOGRAM);
    EXPECT_EQ(s.spectrum.domain, DOMAIN_CHROMATOGRAM);
    EXPECT_EQ(s.spectrum.x_data, (std::vector<double>{12, 24, 36, 48}));
    // Each point sums one file's two peak values: 1+10, 2+20, 3+30, 4+40.
    EXPECT_EQ(s.spectrum.data, (std::vector<float>{11, 22, 33, 44}));
    EXPECT_EQ(s.spectrum.path, (dir / "run1.dat.Z").string());
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST_F(Chromatogram, OpenSpectrumShowSicAndShowTic) {
    // A new window draws every entry of the chromatogram: the point under the cross cursor at
    // 36 s is the third file.
    ASSERT_EQ(panels[0].shown_first, 0);
    floatMenu(FLOAT_MENU_SET_CURSOR_DEFAULT); // the cross cursor snaps to the trace's points
    // Placed at 35, off the point; the snapping set just before moves it to 36, so run3's peak
    // list is the one opened.
    cursor(0, 3, 35);
    floatMenu(FLOAT_MENU_OPEN_SPECTRUM);
    ASSERT_EQ(CurrentSlotIndex, 1);
    const SpectrumSlot& spectrum = panels[1];
    EXPECT_EQ(spectrum.in_use, 1);
    EXPECT_EQ(spectrum.x_unit, XUNIT_PEAK_LIST);
    EXPECT_EQ(spectrum.spectrum.domain, DOMAIN_EXPLICIT_X);
    EXPECT_EQ(spectrum.spectrum.parent_slot, 0);
    EXPECT_EQ(spectrum.spectrum.source_kind, SOURCE_QUARN);
    EXPECT_EQ(spectrum.spectrum.path, peakLists[2]);
    EXPECT_EQ(spectrum.spectrum.peak_count, 2);
    EXPECT_EQ(spectrum.spectrum.point_count, 12);

    // The window 450 to 650 holds only the peak at 500, so the SIC written into slot 0 is 10, 20,
    // 30, 40 while the spectrum in slot 1 stays current.
    cursor(1, 1, 450);
    cursor(1, 2, 650);
    floatMenu(FLOAT_MENU_SHOW_SIC);
    EXPECT_EQ(panels[0].spectrum.data, (std::vector<float>{10, 20, 30, 40}));
    // The window 300 to 350 holds neither peak, so every file contributes 0.
    cursor(1, 1, 300);
    cursor(1, 2, 350);
    floatMenu(FLOAT_MENU_SHOW_SIC);
    EXPECT_EQ(panels[0].spectrum.data, (std::vector<float>{0, 0, 0, 0})) << "no peak in the window";
    floatMenu(FLOAT_MENU_SHOW_TIC);
    EXPECT_EQ(panels[0].spectrum.data, (std::vector<float>{11, 22, 33, 44}));
    EXPECT_EQ(CurrentSlotIndex, 1);
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST_F(Chromatogram, CommandsRefusedOnTheWrongWindow) {
    floatMenu(FLOAT_MENU_SHOW_SIC);
    EXPECT_TRUE(popups->shown("Warning", "SIC not allowed for current data type"));
    floatMenu(FLOAT_MENU_SHOW_TIC);
    EXPECT_TRUE(popups->shown("Warning", "TIC not allowed for current data type"));
    EXPECT_EQ(panels[0].spectrum.data, (std::vector<float>{11, 22, 33, 44}));

    // 12 s is the first file's point.
    cursor(0, 3, 12);
    floatMenu(FLOAT_MENU_OPEN_SPECTRUM);
    ASSERT_EQ(CurrentSlotIndex, 1);
    // Slot 1, the spectrum just opened, is now current, so this second Open Spectrum is refused
    // and no third slot is filled.
    floatMenu(FLOAT_MENU_OPEN_SPECTRUM);
    EXPECT_TRUE(popups->shown("Warning", "Must Open Spectrum from CHROMATOGRAM window"));
    EXPECT_EQ(panels[2].in_use, 0);
}

TEST_F(Chromatogram, TimeOnTheSpectrumLoadsItsRawTransient) {
    // 24 s picks run2, whose transient was written with 65 points (64 + 1).
    cursor(0, 3, 24);
    floatMenu(FLOAT_MENU_OPEN_SPECTRUM);
    ASSERT_EQ(CurrentSlotIndex, 1);
    const int plot = PlotPanelOf(1);
    PlotMenuCallback(ui::getPanelMenuBar(plot), PLOTMENU_ATTRIB_XUNITS_TIME, nullptr, plot);
    const SpectrumSlot& s = panels[1];
    EXPECT_EQ(s.spectrum.domain, DOMAIN_TRANSIENT);
    EXPECT_EQ(s.x_unit, XUNIT_TIME_MS);
    EXPECT_EQ(s.spectrum.point_count, 65);
    ASSERT_EQ(s.spectrum.data.size(), 65u);
    EXPECT_EQ(s.spectrum.data[3], 3);
    EXPECT_EQ(s.spectrum.path, (dir / "run2.dat.Z").string());
    EXPECT_EQ(s.shown_first, 1);
    EXPECT_EQ(s.home_last, 64);
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST_F(Chromatogram, MissingFilesLeaveWhatIsShown) {
    // run3 is the file the cursor at 36 picks; its peak list still opens, but Time has no
    // transient to load.
    std::filesystem::remove(dir / "run3.dat.Z");
    cursor(0, 3, 36);
    floatMenu(FLOAT_MENU_OPEN_SPECTRUM);
    ASSERT_EQ(CurrentSlotIndex, 1);
    const int plot = PlotPanelOf(1);
    PlotMenuCallback(ui::getPanelMenuBar(plot), PLOTMENU_ATTRIB_XUNITS_TIME, nullptr, plot);
    EXPECT_FALSE(popups->ofKind("message").empty());
    EXPECT_EQ(panels[1].spectrum.domain, DOMAIN_EXPLICIT_X) << "the peak list stays";
    EXPECT_EQ(panels[1].x_unit, XUNIT_PEAK_LIST);
    EXPECT_EQ(panels[1].spectrum.point_count, 12);

    // Slot 1 keeps run3's spectrum; run2's peak list is gone, so Open Spectrum at 24 s fails and
    // slot 2 stays unused.
    std::filesystem::remove(peakLists[1]);
    SetCurrentSlot(0);
    cursor(0, 3, 24);
    const std::size_t before = popups->ofKind("message").size();
    floatMenu(FLOAT_MENU_OPEN_SPECTRUM);
    EXPECT_EQ(popups->ofKind("message").size(), before + 1);
    EXPECT_EQ(popups->ofKind("message").back().title, "File Input Error");
    EXPECT_EQ(CurrentSlotIndex, 0) << "the chromatogram stays current";
    EXPECT_EQ(panels[2].in_use, 0);

    floatMenu(FLOAT_MENU_SHOW_TIC); // from the chromatogram: refused before any file is read
    SetCurrentSlot(1);
    // From the spectrum window the TIC must read each peak list again; the missing run2 list
    // raises the error and the chromatogram keeps its sums.
    floatMenu(FLOAT_MENU_SHOW_TIC);
    EXPECT_EQ(popups->ofKind("message").back().title, "File Input Error");
    EXPECT_EQ(panels[0].spectrum.data, (std::vector<float>{11, 22, 33, 44}));
}

} // namespace
