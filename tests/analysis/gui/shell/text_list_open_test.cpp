// Peak lists and standing TOF files opened from the File menu: the plot shows them against
// m/z, the TOF prompt decides the binning, and a bad file opens nothing.
#include "shell_fixture.h"

#include "analysis/gui/shell/recent_menu.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/workbench/plot_spectrum_tools.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/ui/graph.h"
#include "support/peak_list_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Opens peak lists (.pks) and standing TOF text files through the workbench's File menu and its
// recent-files list, then checks the slot table, the plot's x-axis name and the popups the
// scripted responder recorded. Each test queues dialog and prompt answers on popups before the
// menu call that takes them, because a command uses its answers in the order they were queued. The
// fixture's helpers queue a file choice, read a slot's axis name and write a three-row TOF file.
// Every test here runs after StartedWorkbench::SetUp and agree().
class TextListOpen : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
    }
    // Queues one answer for the next file dialog, as an existing file at path; queued answers are
    // used in the order they were pushed.
    void chooseFile(const std::string& path) { popups->fileAnswers.push_back({ui::FILE_EXISTING, path}); }
    // The name under the x axis of a slot's plot.
    std::string xAxisName(int slot) {
        ui::Value v;
        // Reads the XName attribute of the slot's graph control; std::get throws
        // std::bad_variant_access if the value holds anything other than a string.
        ui::getGraphAttr(PlotPanelOf(slot), PLOTPANEL_GRAPH, ui::GraphAttr::XName, v);
        return std::get<std::string>(v);
    }
    std::string tofFile() {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned; each call rewrites the same three rows, at x
        // 100.2, 100.7 and 102.1.
        std::ofstream(dir / "tof.txt") << "100.2 5\n100.7 3\n102.1 4\n";
        return (dir / "tof.txt").string();
    }
};

TEST_F(TextListOpen, PackedFileNameOpensItsPeakListAsSticks) {
    testsupport::PksSpec s;
    s.peaks = {{500, 50, 1000, 1}};
    // The list is written as run.dat_Z.pks, but the dialog answer is run.dat.Z: the open must find
    // the peak list beside the chosen name, and the slot's path is that of the .pks file.
    const std::string pks = testsupport::writePks(dir / "run.dat_Z.pks", s);
    chooseFile((dir / "run.dat.Z").string());
    menu(PARENTMENU_FILE_OPEN_QUARN_PEAK);
    ASSERT_EQ(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[0].x_unit, XUNIT_PEAK_LIST);
    EXPECT_EQ(panels[0].spectrum.domain, DOMAIN_EXPLICIT_X);
    EXPECT_EQ(panels[0].spectrum.source_kind, SOURCE_PEAK_LIST);
    EXPECT_EQ(panels[0].spectrum.point_count, 7);
    EXPECT_EQ(panels[0].spectrum.path, pks);
    EXPECT_EQ(xAxisName(0), "m/z");
    // No message popup means the open raised no error or warning.
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST_F(TextListOpen, StandingTofAsksForABinWidth) {
    // Two prompt answers for two opens of the same file. The first bins at width 1 and gives 104
    // points. The second leaves the read unbinned, one point per row, so 3.
    popups->promptAnswers = {"1", "\x18"};
    chooseFile(tofFile());
    menu(PARENTMENU_FILE_OPEN_STANDING);
    chooseFile(tofFile());
    menu(PARENTMENU_FILE_OPEN_STANDING);
    // Each open asks once, so exactly two prompts were recorded.
    const auto prompts = popups->ofKind("prompt");
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].title, "Bin data for greater signal to noise");
    EXPECT_EQ(prompts[0].text, "Please enter m/z size (between 0.1 and 100 m/z) for each bin");
    EXPECT_EQ(panels[0].spectrum.point_count, 104);
    EXPECT_EQ(panels[1].spectrum.point_count, 3) << "a cancelled prompt reads without bins";
    EXPECT_EQ(panels[1].x_unit, XUNIT_PEAK_LIST);
    EXPECT_EQ(xAxisName(1), "m/z");
    EXPECT_EQ(panels[1].spectrum.path, (dir / "tof.txt").string());
}

TEST_F(TextListOpen, AWidthTooSmallToBinIsRefusedAndTheProgramGoesOn) {
    // A single row at x 0 with a width of 1e-50 is refused before any slot is taken: the message
    // quotes the width, no slot becomes current and slot 0 stays unused.
    std::ofstream(dir / "zero.txt") << "0 1\n";
    popups->promptAnswers = {"1e-50"};
    chooseFile((dir / "zero.txt").string());
    menu(PARENTMENU_FILE_OPEN_STANDING);
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "File Input Error");
    EXPECT_NE(messages[0].text.find("A bin width of 1e-50 m/z makes too many bins"), std::string::npos)
        << messages[0].text;
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(panels[0].in_use, 0);
    // No prompt answer is left queued for this open, yet it reads the three rows into slot 0, so
    // the refusal left nothing behind.
    chooseFile(tofFile());
    menu(PARENTMENU_FILE_OPEN_STANDING);
    EXPECT_EQ(panels[0].spectrum.point_count, 3) << "the next open works";
}

// Chosen in the File menu's recent list, a peak list and a standing-TOF file open as they opened
// from their own commands: in this run, after a restart, and from a list written before the list
// kept each file's kind.
TEST_F(TextListOpen, RecentPeakListAndStandingTofReopenWithTheirOwnReaders) {
    testsupport::PksSpec spec;
    spec.peaks = {{500, 50, 1000, 1}, {600, 20, 1000, 1}};
    const std::string pks = testsupport::writePks(dir / "list.pks", spec);
    const std::string tof = tofFile();
    // Four answers: one for the first TOF open and one for the TOF reopen in each of the three
    // reopenBoth calls.
    popups->promptAnswers = {"\x18", "\x18", "\x18", "\x18"};
    chooseFile(pks);
    menu(PARENTMENU_FILE_OPEN_QUARN_PEAK);
    chooseFile(tof);
    menu(PARENTMENU_FILE_OPEN_STANDING);
    // Each open adds its file to the recent list, giving two entries.
    ASSERT_EQ(RecentMenuItemCount, 2);
    // The peak list's point count is kept so each reopen can be checked against the plot the first
    // open built.
    const int listPoints = panels[0].spectrum.point_count;
    // Closing twice empties both slots, so every reopen starts again at slot 0.
    menu(PARENTMENU_FILE_CLOSE);
    menu(PARENTMENU_FILE_CLOSE);
    ASSERT_EQ(CurrentSlotIndex, -1);

    auto reopenBoth = [&](const char* when) {
        ASSERT_EQ(RecentMenuItemCount, 2) << when;
        // The TOF, opened last, heads the list.
        ASSERT_EQ(RecentFilePaths[0], tof) << when;
        // Item 1 is the older entry, the peak list. Once opened it moves to the head, so the same
        // id then names the TOF.
        ui::callMenuCallback(ParentMenuBarHandle, RecentMenuItemIds[1], ParentPanelHandle); // the list
        ui::callMenuCallback(ParentMenuBarHandle, RecentMenuItemIds[1], ParentPanelHandle); // the TOF
        // gtest evaluates the streamed message only when the check fails, so [0] is read only when
        // a message exists.
        EXPECT_TRUE(popups->ofKind("message").empty()) << when << ": " << popups->ofKind("message")[0].text;
        ASSERT_EQ(panels[0].in_use, 1) << when;
        EXPECT_EQ(panels[0].spectrum.path, pks) << when;
        EXPECT_EQ(panels[0].x_unit, XUNIT_PEAK_LIST) << when;
        EXPECT_EQ(panels[0].spectrum.point_count, listPoints) << when;
        ASSERT_EQ(panels[1].in_use, 1) << when;
        EXPECT_EQ(panels[1].spectrum.path, tof) << when;
        EXPECT_EQ(panels[1].spectrum.point_count, 3) << when;
        EXPECT_EQ(panels[1].x_unit, XUNIT_PEAK_LIST) << when;
        menu(PARENTMENU_FILE_CLOSE);
        menu(PARENTMENU_FILE_CLOSE);
    };
    reopenBoth("this run");
    ShowRecentFiles(FileList(ProjectDirPath)); // as a restart reads the list
    reopenBoth("after a restart");
    // Rewrites the recent-list file in the form that has no kind per entry: the count, the two
    // paths newest first, and the three unused FILE keys left empty. Reloading it must still pick
    // each file's reader.
    std::ofstream(RecentListPath(ProjectDirPath))
        << "NUMFILE=2\nFILE1=" << tof << "\nFILE2=" << pks << "\nFILE3=\nFILE4=\nFILE5=\n";
    ShowRecentFiles(FileList(ProjectDirPath));
    reopenBoth("a list without kinds");
}

// Save Displayed Spectrum on a peak list writes the peaks the plot shows, m/z and abundance.
TEST_F(TextListOpen, PeakListPlotSavesTheShownPeaks) {
    testsupport::PksSpec spec;
    spec.peaks = {{500, 50, 1000, 1}, {600, 20, 1000, 1}};
    chooseFile(testsupport::writePks(dir / "list.pks", spec));
    menu(PARENTMENU_FILE_OPEN_QUARN_PEAK);
    ASSERT_EQ(CurrentSlotIndex, 0);
    const std::string saved = (dir / "shown.txt").string();
    popups->fileAnswers.push_back({ui::FILE_NEW, saved});
    // Calls the plot menu's save handler directly, with a new-file answer queued for its dialog.
    PlotSpectrumSaveCallback(0, PLOTMENU_SPECTRUM_SAVE, nullptr, PlotPanelOf(0));
    EXPECT_TRUE(popups->ofKind("message").empty()) << popups->ofKind("message")[0].text;
    std::ifstream in(saved);
    std::vector<std::pair<double, double>> rows;
    // Reads whitespace-separated pairs until an extraction fails, so a trailing half row is
    // dropped.
    for (double x = 0, y = 0; in >> x >> y;)
        rows.emplace_back(x, y);
    const SpectrumRecord& r = panels[0].spectrum;
    // The pairs of the shown range, as the plot draws them.
    const auto first = static_cast<std::size_t>(panels[0].shown_first);
    ASSERT_FALSE(rows.empty());
    // The saved rows must fit inside both arrays starting at shown_first, or the indexed
    // comparisons below would run past their ends.
    ASSERT_LE(first + rows.size(), std::min(r.x_data.size(), r.data.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i].first, r.x_data[first + i], 1e-6) << i;
        EXPECT_NEAR(rows[i].second, r.data[first + i], 1e-6) << i;
    }
    // The exact pair (500, 50) must appear: the first peak saved at its m/z and its height.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::pair<double, double>{500, 50}), rows.end())
        << "the first peak, at its height";
    // The tools that need a spectrum of data points say what this plot is.
    PlotSpectrumZdetCallback(0, PLOTMENU_SPECTRUM_ZDETERMINE, nullptr, PlotPanelOf(0));
    const auto messages = popups->ofKind("message");
    // Z determination is refused with exactly one message, which names the plot as a list of
    // peaks.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("This plot is a list of peaks"), std::string::npos) << messages[0].text;
}

TEST_F(TextListOpen, BadFilesOpenNothing) {
    // An empty file is fed to each of the three open commands; the LC-MS open takes its answer
    // from the multi-file queue. Each refusal gives one File Input Error, and no slot is opened.
    std::ofstream(dir / "empty.txt") << "";
    chooseFile((dir / "empty.txt").string());
    menu(PARENTMENU_FILE_OPEN_STANDING);
    chooseFile((dir / "empty.txt").string());
    menu(PARENTMENU_FILE_OPEN_QUARN_PEAK);
    popups->multiFileAnswers.push_back({(dir / "empty.txt").string()});
    menu(PARENTMENU_FILE_OPEN_QUARN_LCMS);
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 3u);
    for (const auto& m : messages)
        EXPECT_EQ(m.title, "File Input Error");
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(panels[0].in_use, 0);
}

} // namespace
